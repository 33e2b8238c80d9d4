// SAVE over what a user keeps at one of its names: the new version keeps the old one's mode, owner
// and group, a symbolic link leads to the file replaced, and what cannot be replaced without
// losing what its owner meant (read-only, hard-linked, not a regular file, a link to nothing) is
// refused with all six old files kept. Checked with stat and the bytes on disk.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "files/array_files.h"
#include "files_fixture.h"
#include "support/output_capture.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

struct stat lstat_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path << ": " << std::strerror(errno);
  return info;
}

/// One thing at b.dat: how it is made, whether SAVE may replace it, what standard error says,
/// what else the directory holds, and what must hold of b.dat afterwards.
struct Case {
  const char* what;
  std::function<void()> make;
  const char* reason;  ///< nullptr: replaced
  std::vector<std::string> names;
  std::function<void()> check;
};

class SaveReplacementTest : public FilesTest {
 protected:
  /// SAVE run as a statement runs it, and what it wrote on standard error.
  std::pair<CommandOutcome, std::string> save_capturing_errors() {
    CommandOutcome outcome;
    std::string errors;
    {
      OutputCapture capture(2, path("stderr.txt"));
      outcome = run_command(save_arrays);
      errors = capture.text();
    }
    std::filesystem::remove(path("stderr.txt"));
    return {outcome, errors};
  }
};

TEST_F(SaveReplacementTest, KeepsTheOwnersIntentOrRefusesAndKeepsAllSix) {
  const std::vector<std::string> kSix = {"ASSIGN.SYS", "a.dat",  "b.dat", "c.dat",
                                         "ia.dat",     "ib.dat", "ic.dat"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> names = kSix;
    names.insert(names.end(), more.begin(), more.end());
    std::sort(names.begin(), names.end());
    return names;
  };
  const bool root = ::geteuid() == 0;
  const std::vector<Case> cases = {
      {"mode 0600", [] { ::chmod("b.dat", 0600); }, nullptr, kSix,
       [] { EXPECT_EQ(lstat_of("b.dat").st_mode & 07777, 0600u); }},
      {"mode 0640", [] { ::chmod("b.dat", 0640); }, nullptr, kSix,
       [] { EXPECT_EQ(lstat_of("b.dat").st_mode & 07777, 0640u); }},
      {"owner and group of another user (root only)",
       [root] {
         if (root) {
           ASSERT_EQ(::chown("b.dat", 4321, 8765), 0);
         }
       },
       nullptr, kSix,
       [root] {
         if (!root) return;
         EXPECT_EQ(lstat_of("b.dat").st_uid, 4321u);
         EXPECT_EQ(lstat_of("b.dat").st_gid, 8765u);
       }},
      {"mode 0444", [] { ::chmod("b.dat", 0444); }, "it is read-only", kSix,
       [] { EXPECT_EQ(lstat_of("b.dat").st_mode & 07777, 0444u); }},
      {"a symbolic link to a file in another folder",
       [] {
         std::filesystem::create_directory("kept");
         write_file("kept/b.dat", old_text(1));
         ::chmod("kept/b.dat", 0600);
         std::filesystem::remove("b.dat");
         std::filesystem::create_symlink("kept/b.dat", "b.dat");
       },
       nullptr, with({"kept"}),
       [] {
         EXPECT_TRUE(S_ISLNK(lstat_of("b.dat").st_mode));
         EXPECT_EQ(std::filesystem::read_symlink("b.dat"), "kept/b.dat");
         EXPECT_EQ(read_file("kept/b.dat"), new_text(1));
         EXPECT_EQ(lstat_of("kept/b.dat").st_mode & 07777, 0600u);
         EXPECT_EQ(std::distance(std::filesystem::directory_iterator("kept"),
                                 std::filesystem::directory_iterator()),
                   1);
       }},
      {"a symbolic link to nothing",
       [] {
         std::filesystem::remove("b.dat");
         std::filesystem::create_symlink("nowhere.dat", "b.dat");
       },
       "it is a symbolic link to nothing", kSix,
       [] { EXPECT_EQ(std::filesystem::read_symlink("b.dat"), "nowhere.dat"); }},
      {"a file with a second hard link", [] { ASSERT_EQ(::link("b.dat", "b.keep"), 0); },
       "it has more than one hard link", with({"b.keep"}),
       [] {
         EXPECT_EQ(lstat_of("b.dat").st_nlink, 2u);
         EXPECT_EQ(lstat_of("b.dat").st_ino, lstat_of("b.keep").st_ino);
       }},
      {"a directory",
       [] {
         std::filesystem::remove("b.dat");
         std::filesystem::create_directory("b.dat");
       },
       "it is a directory", kSix,
       [] {
         EXPECT_TRUE(std::filesystem::is_directory("b.dat"));
         EXPECT_TRUE(std::filesystem::is_empty("b.dat"));
       }},
      {"a FIFO",
       [] {
         std::filesystem::remove("b.dat");
         ASSERT_EQ(::mkfifo("b.dat", 0644), 0);
       },
       "it is not a regular file", kSix, [] { EXPECT_TRUE(S_ISFIFO(lstat_of("b.dat").st_mode)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    for (const std::string& name : directory_names()) {
      if (name != "ASSIGN.SYS") std::filesystem::remove_all(name);
    }
    for (int k = 0; k < 6; ++k) write_file(kSaveNames[k], old_text(k));
    c.make();
    std::array<std::array<double, kPoints>*, 6> parts = {&workspace.a.re, &workspace.b.re,
                                                         &workspace.c.re, &workspace.a.im,
                                                         &workspace.b.im, &workspace.c.im};
    for (int k = 0; k < 6; ++k) parts[k]->fill(k + 1.0);
    start_screen();
    const auto [outcome, errors] = save_capturing_errors();
    const bool replaced = c.reason == nullptr;
    EXPECT_EQ(outcome.message, replaced ? "" : "ERROR WRITING DATA FILE");
    EXPECT_EQ(errors, replaced ? "" : std::string("vexa: cannot write b.dat: ") + c.reason + "\n");
    for (int k = 0; k < 6; ++k) {
      if (k == 1 && (!replaced || S_ISLNK(lstat_of("b.dat").st_mode))) continue;
      EXPECT_EQ(read_file(kSaveNames[k]), replaced ? new_text(k) : old_text(k)) << kSaveNames[k];
    }
    if (!replaced && S_ISREG(lstat_of("b.dat").st_mode)) {
      EXPECT_EQ(read_file("b.dat"), old_text(1));
    }
    c.check();
    EXPECT_EQ(directory_names(), c.names);
  }
}

// A device made in the test's folder is never replaced by a regular file, for root neither.
TEST_F(SaveReplacementTest, RefusesADevice) {
  for (int k = 0; k < 6; ++k) write_file(kSaveNames[k], old_text(k));
  std::filesystem::remove("b.dat");
  if (::mknod("b.dat", S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "mknod needs root: " << std::strerror(errno);
  }
  start_screen();
  const auto [outcome, errors] = save_capturing_errors();
  EXPECT_EQ(outcome.message, "ERROR WRITING DATA FILE");
  EXPECT_EQ(errors, "vexa: cannot write b.dat: it is not a regular file\n");
  EXPECT_TRUE(S_ISCHR(lstat_of("b.dat").st_mode));
  EXPECT_EQ(lstat_of("b.dat").st_rdev, makedev(1, 3));
  for (int k : {0, 2, 3, 4, 5}) EXPECT_EQ(read_file(kSaveNames[k]), old_text(k));
}

}  // namespace
}  // namespace vexa::test
