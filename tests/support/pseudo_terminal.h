#pragma once
// A pseudo-terminal for a child process to run the terminal back end on, while the test holds
// the other end: it reads what the child draws (so the child never waits on a full terminal) and
// compares the terminal's mode before and after, as stty -g would.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace vexa::test {

/// A pseudo-terminal whose other end the test holds, read as the child draws on it.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    name_ = ptsname(master_);
    slave_ = open(name_.c_str(), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return slave_ >= 0; }
  /// The test's end, for a test that plays the terminal's side.
  int master_fd() const { return master_; }
  /// The terminal's mode, as stty -g shows it.
  termios mode() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  /// In the child: makes the terminal its controlling terminal and returns it as a stream.
  std::FILE* take_in_child() const {
    setsid();
    int fd = open(name_.c_str(), O_RDWR);
    return fdopen(fd, "r+");
  }
  /// Reads what the child draws until it ends; its wait status.
  int drain_until_exit(pid_t child) const {
    int status = 0;
    char buffer[4096];
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < end;) {
      if (waitpid(child, &status, WNOHANG) == child) return status;
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 20) > 0 && read(master_, buffer, sizeof buffer) < 0) usleep(1000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return status;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string name_;
};

/// Whether two modes of a terminal are the same.
inline bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

}  // namespace vexa::test
