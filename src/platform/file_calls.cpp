#include "platform/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// open is variadic; the table holds a plain function.
int open_file(const char* name, int flags, mode_t mode) {
  return ::open(name, flags, mode);
}

int rename_without_replacing(const char* from, const char* to) {
#if defined(__EMSCRIPTEN__)
  // The browser's folder is the program's alone (one tab owns it): no name can appear between
  // this look and the rename.
  if (::access(to, F_OK) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
#else
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A link never replaces a name either.
  if (::link(from, to) != 0) return -1;
  ::unlink(from);
  return 0;
#endif
}

const FileCalls* calls_in_use = &kSystemFileCalls;

}  // namespace

const FileCalls kSystemFileCalls{
    ::write, ::fsync, ::close, ::rename, ::mkstemp, open_file, rename_without_replacing};

const FileCalls& file_calls() {
  return *calls_in_use;
}

FileCallsOverride::FileCallsOverride(const FileCalls& calls)
    : previous_(calls_in_use), calls_(calls) {
  calls_in_use = &calls_;
}

FileCallsOverride::~FileCallsOverride() {
  calls_in_use = previous_;
}

}  // namespace platform
