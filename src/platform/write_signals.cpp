#include "platform/write_signals.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace platform {
namespace {

bool closed = false;

// A stream's error flag says only that a write failed; the pipe's poll says whether it failed
// because nothing reads it any more (a full disk under a redirected stderr does not end the run).
// The flag is read without the stream's lock, which ferror takes: this is asked before every
// key, and the one thread that writes these streams is the one asking.
bool pipe_without_reader(std::FILE* stream, int fd) {
  if (ferror_unlocked(stream) == 0) return false;
  pollfd watched{fd, POLLOUT, 0};
  return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLERR) != 0;
}

}  // namespace

void ignore_write_signals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void note_broken_pipe(int fd) {
  if (fd == STDOUT_FILENO || fd == STDERR_FILENO) closed = true;
}

bool standard_output_closed() {
  if (!closed) {
    closed =
        pipe_without_reader(stdout, STDOUT_FILENO) || pipe_without_reader(stderr, STDERR_FILENO);
  }
  return closed;
}

}  // namespace platform
