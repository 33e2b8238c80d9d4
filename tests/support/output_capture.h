#pragma once
// Standard output or standard error of the test process, caught in a file while one of these
// lives, for code that reports there (the trace, the snapshot, CONFIG's failures).

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/run_program.h"

namespace vexa::test {

/// Sends descriptor fd (1 or 2) to path while alive.
class OutputCapture {
 public:
  OutputCapture(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
    std::fflush(nullptr);
    saved_ = dup(fd_);
    int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, fd_);
    close(file);
  }
  ~OutputCapture() { restore(); }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  /// Puts the descriptor back and returns what was written to it.
  std::string text() {
    restore();
    return read_file(path_);
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(nullptr);
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
  }

  int fd_;
  std::string path_;
  int saved_ = -1;
};

}  // namespace vexa::test
