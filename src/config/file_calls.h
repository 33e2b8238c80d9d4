#pragma once
// The system calls through which CONFIG writes its files, in one table that tests replace to make
// any one of them fail. CONFIG shares no code with VEXA, so it has this small table of its own.

#include <sys/types.h>

namespace vexa::config {

/// The file-writing calls, with the signatures and error reporting (-1 and errno) of the
/// system's own.
struct FileCalls {
  ssize_t (*write)(int fd, const void* bytes, size_t length);
  int (*close)(int fd);
  int (*open)(const char* name, int flags, mode_t mode);
};

/// The system's own calls.
extern const FileCalls kSystemFileCalls;

/// The calls in use: the system's, unless a FileCallsOverride stands.
const FileCalls& file_calls();

/// Puts other calls in place while it lives (tests); the ones before come back at its end.
class FileCallsOverride {
 public:
  /// Puts calls in place.
  explicit FileCallsOverride(const FileCalls& calls);
  /// Puts back the calls in use before.
  ~FileCallsOverride();
  FileCallsOverride(const FileCallsOverride&) = delete;
  FileCallsOverride& operator=(const FileCallsOverride&) = delete;

 private:
  const FileCalls* previous_;
  FileCalls calls_;
};

}  // namespace vexa::config
