#pragma once
// A file written in full beside the one it replaces and put in its place only when every write,
// the sync and the close have succeeded, so a failed write never costs the old file: SAVE's
// arrays and the snapshot. The new file is synced before the rename and its directory after it,
// so that after a power cut the name holds the old bytes or the new ones, never an empty file.
// An ending signal removes the temporary file (platform/ending_signals.h). Every call goes
// through file_calls(), so tests can make any of them fail.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ending_signals.h"

namespace platform {

/// A new version of a file, written to a temporary file of the same directory.
class ReplacementFile {
 public:
  /// Creates the temporary file for name; check is_open().
  explicit ReplacementFile(std::string name);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  /// Removes the temporary file unless it was committed.
  ~ReplacementFile();

  /// Whether the temporary file was created.
  bool is_open() const { return fd_ >= 0; }
  /// Writes bytes (held in a buffer and written in blocks); false when a write fails.
  bool write(std::string_view bytes);
  /// Writes what is held, syncs and closes the temporary file, renames it over the file and
  /// syncs the directory. False on any failure: before the rename the old file is as it was;
  /// a failed sync of the directory leaves the new file in place, but not sure to last.
  bool commit();
  /// The errno of the first failure, 0 while there was none.
  int error() const { return error_; }

 private:
  bool fail();
  void remove_temporary() noexcept;
  bool write_out(std::string_view bytes);
  bool sync_directory();

  std::string name_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
  bool created_ = false;  ///< the temporary file exists and is ours to remove
  RemovedOnSignal removed_on_signal_;
  std::size_t held_ = 0;
  std::array<char, 4096> buffer_;
};

}  // namespace platform
