#include "support/platform_faults.h"

#include <unistd.h>

namespace vexa::test {
namespace {

FaultPlan* active = nullptr;

ssize_t planned_write(int fd, const void* bytes, size_t length) {
  if (active->watches(fd) && active->hit(FileCall::write)) return -1;
  return platform::kSystemFileCalls.write(fd, bytes, length);
}

int planned_fsync(int fd) {
  if (active->watches(fd) && active->hit(FileCall::fsync)) return -1;
  return platform::kSystemFileCalls.fsync(fd);
}

int planned_close(int fd) {
  bool watched = active->watches(fd);
  active->forget_fd(fd);
  // A failed close has closed the descriptor all the same, as Linux's does.
  if (watched && active->hit(FileCall::close)) {
    int error = errno;
    platform::kSystemFileCalls.close(fd);
    errno = error;
    return -1;
  }
  return platform::kSystemFileCalls.close(fd);
}

int planned_rename(const char* from, const char* to) {
  if (active->watches(from) && active->hit(FileCall::rename)) return -1;
  return platform::kSystemFileCalls.rename(from, to);
}

int planned_mkstemp(char* pattern) {
  bool watched = active->watches(pattern);
  if (watched && active->hit(FileCall::mkstemp)) return -1;
  int fd = platform::kSystemFileCalls.mkstemp(pattern);
  if (watched && fd >= 0) active->watch_fd(fd);
  return fd;
}

int planned_open(const char* name, int flags, mode_t mode) {
  bool watched = active->watches(name);
  if (watched && active->hit(FileCall::open)) return -1;
  int fd = platform::kSystemFileCalls.open(name, flags, mode);
  if (watched && fd >= 0) active->watch_fd(fd);
  return fd;
}

int planned_rename_noreplace(const char* from, const char* to) {
  if (active->watches(from) && active->hit(FileCall::rename_noreplace)) return -1;
  return platform::kSystemFileCalls.rename_noreplace(from, to);
}

constexpr platform::FileCalls kPlannedCalls{planned_write,           planned_fsync,   planned_close,
                                            planned_rename,          planned_mkstemp, planned_open,
                                            planned_rename_noreplace};

}  // namespace

PlatformFaults::PlatformFaults(FaultPlan& plan) : override_(kPlannedCalls) {
  active = &plan;
}

PlatformFaults::~PlatformFaults() {
  active = nullptr;
}

}  // namespace vexa::test
