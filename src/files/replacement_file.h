#pragma once
// A file written in full beside the one it replaces and put in its place only when every write
// and the close have succeeded, so a failed write never costs the old file.

#include <cstdio>
#include <string>

#include "interp/workspace.h"

namespace vexa {

/// A new version of a file, written to a temporary file of the same directory.
class ReplacementFile {
 public:
  /// Creates the temporary file for name; check is_open().
  explicit ReplacementFile(const std::string& name);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  /// Removes the temporary file unless it was committed.
  ~ReplacementFile();

  /// Whether the temporary file was created.
  bool is_open() const { return file_ != nullptr; }
  /// Writes text; false when the write fails.
  bool write(const char* text, std::size_t length);
  /// Flushes and closes the temporary file and renames it over the file; false on any failure
  /// (the old file is then as it was).
  bool commit();

 private:
  std::string name_;
  std::string temporary_;
  FileHandle file_;
  bool created_ = false;    ///< the temporary file exists
  bool committed_ = false;  ///< it has become the file
};

}  // namespace vexa
