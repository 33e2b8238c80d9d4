#include "platform/write_all.h"

#include <cerrno>

#include "platform/write_signals.h"

namespace platform {

bool write_all(int fd, std::string_view bytes, WriteCall write_call) {
  while (!bytes.empty()) {
    ssize_t written = write_call(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE) note_broken_pipe(fd);
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace platform
