#pragma once
// Makes every write to a file fail, for root too (whom no permission stops): while one of these
// lives, the process's file size limit is 0 and the signal of going past it is ignored, so a
// write(2) to a regular file fails with EFBIG. Pipes and terminals are not touched.
//
//   { NoFileWrites no_writes;  ... code whose output must fail ... }

#include <signal.h>
#include <sys/resource.h>

namespace vexa::test {

/// While alive, writes to regular files fail.
class NoFileWrites {
 public:
  NoFileWrites() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old_action_);
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    rlimit none = old_limit_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoFileWrites() {
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    sigaction(SIGXFSZ, &old_action_, nullptr);
  }
  NoFileWrites(const NoFileWrites&) = delete;
  NoFileWrites& operator=(const NoFileWrites&) = delete;

 private:
  struct sigaction old_action_ {};
  rlimit old_limit_{};
};

}  // namespace vexa::test
