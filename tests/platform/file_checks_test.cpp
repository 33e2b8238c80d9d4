// File checks and looking names up ignoring case.

#include "platform/pc/file_checks.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace platform::test
