#pragma once
// A scratch directory for one test, or one test suite: made fresh under $TMPDIR (/tmp when unset)
// and removed with everything in it when the TempDir ends, however the test ends (a failed
// ASSERT, an exception, an early return). A test that works inside it enters it; the working
// directory is then put back before the directory is removed.
//
//   vexa::test::TempDir dir("vexa-files");
//   write_file(dir.file("ASSIGN.SYS"), kAssign);
//   dir.enter();

#include <string>

namespace vexa::test {

/// A fresh directory under $TMPDIR, removed with its contents at the end.
class TempDir {
 public:
  /// Makes $TMPDIR/prefix-XXXXXX; throws std::runtime_error when it cannot.
  explicit TempDir(const std::string& prefix);
  /// Takes over the directory; other is left empty and removes nothing.
  TempDir(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  TempDir& operator=(TempDir&&) = delete;
  /// Goes back to the directory enter() left, then removes the directory and all it holds.
  ~TempDir();

  /// The directory's absolute path ("" once moved from).
  const std::string& path() const { return path_; }
  /// The path of name inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  /// Makes the directory the working directory; the one left is restored at the end.
  void enter();

 private:
  std::string path_;
  std::string left_;  // the working directory before enter(), "" when not entered
};

}  // namespace vexa::test
