// File checks and looking names up ignoring case.

#include "platform/pc/file_checks.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/path_exists.h"
#include "platform/pc/search_folders.h"
#include "platform_fixture.h"

namespace platform::test {
namespace {

class FileChecksTest : public PlatformTest {};

TEST_F(FileChecksTest, CanReadWrite) {
  write("normal.sys", "x");
  write("readonly.sys", "x");
  ASSERT_EQ(::chmod("readonly.sys", 0444), 0);
  write("ownerwrite.sys", "x");
  ASSERT_EQ(::chmod("ownerwrite.sys", 0600), 0);
  std::filesystem::create_directory("dir.sys");
  EXPECT_TRUE(can_read_write("normal.sys"));
  EXPECT_TRUE(can_read_write("ownerwrite.sys"));
  EXPECT_TRUE(can_read_write(directory_ + "/normal.sys"));
  EXPECT_FALSE(can_read_write("readonly.sys"));  // no write bit: read-only for root as well
  EXPECT_FALSE(can_read_write("missing.sys"));
  EXPECT_FALSE(can_read_write("dir.sys"));
  EXPECT_FALSE(can_read_write(""));
}

TEST_F(FileChecksTest, NameInTheCurrentDirectoryIgnoringCase) {
  write("assign.sys", "");
  write("Two.dat", "");
  write("TWO.DAT", "");
  EXPECT_EQ(resolve_path_ignoring_case("ASSIGN.SYS"), "assign.sys");
  EXPECT_EQ(resolve_path_ignoring_case("assign.sys"), "assign.sys");
  EXPECT_EQ(resolve_path_ignoring_case("two.dat"), "two.dat");  // two matches: unchanged
  EXPECT_EQ(resolve_path_ignoring_case("Two.dat"), "Two.dat");  // the exact name first
  EXPECT_EQ(resolve_path_ignoring_case("MISSING"), "MISSING");
}

TEST_F(FileChecksTest, ResolvePathComponentByComponent) {
  std::filesystem::create_directories("data/sub");
  write("data/sub/wave.dat", "");
  write("data/a.dat", "");
  write("data/A.DAT", "");
  const std::pair<std::string, std::string> cases[] = {
      {"DATA/SUB/WAVE.DAT", "data/sub/wave.dat"},
      {"./Data//Sub/Wave.Dat", "./data//sub/wave.dat"},
      {"DATA/../DATA/SUB/WAVE.DAT", "data/../data/sub/wave.dat"},
      {"data/sub/", "data/sub/"},
      {"DATA/a.Dat", "DATA/a.Dat"},      // two matches: unchanged
      {"DATA/a.dat", "data/a.dat"},      // the exact name first
      {"DATA/NEW.DAT", "DATA/NEW.DAT"},  // not there: unchanged
      {"", ""},
      {directory_ + "/DATA/SUB/WAVE.DAT", directory_ + "/data/sub/wave.dat"},
  };
  for (const auto& [path, resolved] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(resolve_path_ignoring_case(path), resolved);
  }
}

TEST_F(FileChecksTest, ATypedPathTakesTheLowerCaseFormBeforeOtherCases) {
  std::filesystem::create_directories("data/Sub");
  std::filesystem::create_directories("DATA");
  write("data.txt", "");
  write("Data.txt", "");
  write("data/Sub/wave.dat", "");
  write("data/Sub/Wave.dat", "");
  write("Mixed.Dat", "");
  write("one.DAT", "");
  write("ONE.dat", "");
  const std::pair<std::string, std::string> cases[] = {
      {"DATA.TXT", "data.txt"},                    // lower case before the other match
      {"Data.txt", "Data.txt"},                    // the exact name first
      {"DATA", "DATA"},                            // exact, though data exists too
      {"DATA/SUB/WAVE.DAT", "DATA/SUB/WAVE.DAT"},  // DATA holds no SUB: unchanged
      {"data/SUB/WAVE.DAT", "data/Sub/wave.dat"},  // per component: one match, then lower
      {"MIXED.DAT", "Mixed.Dat"},                  // neither exact nor lower: the one match
      {"ONE.DAT", "ONE.DAT"},                      // two matches and no lower form: unchanged
  };
  for (const auto& [path, resolved] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(resolve_typed_path(path), resolved);
  }
  // ASSIGN.SYS keeps its lookup: the exact name, else the one match.
  EXPECT_EQ(resolve_path_ignoring_case("DATA.TXT"), "DATA.TXT");
}

TEST_F(FileChecksTest, ASymbolicLinkIsAFileToWhatItPointsAtAndANameToItsDirectory) {
  write("wave.dat", "");
  std::filesystem::create_directory("dir");
  std::filesystem::create_symlink("wave.dat", "link.dat");
  std::filesystem::create_symlink("missing.dat", "Dangling.dat");
  const struct {
    const char* path;
    bool followed;
    bool itself;
  } cases[] = {
      {"wave.dat", true, true},      {"dir", true, true},           {"link.dat", true, true},
      {"Dangling.dat", false, true}, {"missing.dat", false, false}, {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(path_exists(c.path), c.followed);
    EXPECT_EQ(path_exists(c.path, FinalLink::kItself), c.itself);
  }
  // Looking a name up takes the entry, so a dangling link is not passed over for another case;
  // the folders vexa.dat and ASSIGN.SYS are looked for in take what the link points at.
  write("DANGLING.DAT", "");
  EXPECT_EQ(resolve_path_ignoring_case("Dangling.dat"), "Dangling.dat");
  EXPECT_EQ(find_in_folders({directory_}, "Dangling.dat", false), std::nullopt);
  EXPECT_EQ(find_in_folders({directory_}, "link.dat", false), directory_ + "/link.dat");
}

}  // namespace
}  // namespace platform::test
