#pragma once
// A file written in full beside the one it replaces and put in its place only when every write,
// the sync and the close have succeeded, so a failed write never costs the old file: SAVE's
// arrays and the snapshot. The new file is synced before the rename and its directory after it,
// so that after a power cut the name holds the old bytes or the new ones, never an empty file.
// The new version keeps what its owner meant for the old one, and what cannot be replaced so is
// refused before anything is written (platform/replacement_target.h). The temporary is named so
// that it cannot be taken for a user's file (".a.dat.vexa-tmp-XXXXXX"); an ending signal removes
// it (platform/ending_signals.h). Every call goes through file_calls(), so tests can make any of
// them fail.
//
// Several files replaced together (SAVE's six) are each written and finished first, then put in
// place by put_in_place_together() with the ending signals held, so a failure before the renames
// keeps every old file and a signal cannot come between them.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/ending_signals.h"
#include "platform/replacement_target.h"

namespace platform {

/// A new version of a file, written to a temporary file of the same directory.
class ReplacementFile {
 public:
  /// Looks at what name leads to and creates the temporary file beside it; check is_open().
  explicit ReplacementFile(std::string name);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  /// Removes the temporary file unless it was put in place.
  ~ReplacementFile();

  /// Whether the temporary file was created.
  bool is_open() const { return fd_ >= 0; }
  /// Writes bytes (held in a buffer and written in blocks); false when a write fails.
  bool write(std::string_view bytes);
  /// Writes what is held, syncs and closes the temporary file: the new version is whole on disk.
  /// False on any failure (the temporary file is then removed).
  bool finish();
  /// Renames the finished temporary file over the file; false when it fails (then removed).
  bool put_in_place();
  /// Syncs the directory the file was put in, so that the rename lasts; false when it fails
  /// (the new file stays in place, but is not sure to last).
  bool sync_directory();
  /// finish(), put_in_place() with the ending signals held, then sync_directory(). False on any
  /// failure: before the rename the old file is as it was.
  bool commit();
  /// The errno of the first failure, 0 while there was none.
  int error() const { return error_; }
  /// Why it failed, for a message: the refusal ("it is read-only") or the system's text of
  /// error().
  std::string reason() const;
  /// The file replaced: the name, or the file a symbolic link leads to.
  const std::string& target() const { return target_.path; }

 private:
  bool fail();
  void remove_temporary() noexcept;
  bool write_out(std::string_view bytes);
  void keep_owner_intent();

  std::string name_;
  ReplacementTarget target_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
  bool finished_ = false;
  bool created_ = false;  ///< the temporary file exists and is ours to remove
  RemovedOnSignal removed_on_signal_;
  std::size_t held_ = 0;
  std::array<char, 4096> buffer_;
};

/// Puts finished files in place one after another with the ending signals held, then syncs
/// their directories. False when one could not be put in place (the ones before it are, it and
/// the ones after it are not) or a directory could not be synced.
bool put_in_place_together(std::span<ReplacementFile* const> files);

}  // namespace platform
