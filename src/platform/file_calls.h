#pragma once
// The system calls through which the program writes its files (SAVE's arrays, the printer's and
// plotter's pages, the trace, the snapshot), in one table that tests replace to make any one of
// them fail. Every writer calls them through file_calls(), never directly.

#include <sys/types.h>

namespace platform {

/// The file-writing calls, with the signatures and error reporting (-1 and errno) of the
/// system's own.
struct FileCalls {
  ssize_t (*write)(int fd, const void* bytes, size_t length);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*mkstemp)(char* name_pattern);
  int (*open)(const char* name, int flags, mode_t mode);
  /// Renames from to to only when nothing has that name (EEXIST otherwise): renameat2 with
  /// RENAME_NOREPLACE, or a hard link and an unlink where the file system has no such rename.
  int (*rename_noreplace)(const char* from, const char* to);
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

}  // namespace platform
