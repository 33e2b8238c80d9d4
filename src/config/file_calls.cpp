#include "config/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace vexa::config {
namespace {

// open is variadic; the table holds a plain function.
int open_file(const char* name, int flags, mode_t mode) {
  return ::open(name, flags, mode);
}

const FileCalls* calls_in_use = &kSystemFileCalls;

}  // namespace

const FileCalls kSystemFileCalls{::write, ::close, open_file};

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

}  // namespace vexa::config
