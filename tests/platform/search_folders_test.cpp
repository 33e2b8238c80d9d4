// Where vexa.dat and ASSIGN.SYS are looked for: the folders in order, the user's configuration
// folder, and the first folder that holds a file.

#include "platform/pc/search_folders.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/gsx/assign_file.h"
#include "platform_fixture.h"
#include "support/scoped_settings.h"

namespace platform::test {
namespace {

class SearchFoldersTest : public PlatformTest {
 protected:
  /// Makes a folder inside the working directory; its full path.
  std::string folder(const std::string& name) {
    std::filesystem::create_directories(path(name));
    return std::filesystem::canonical(path(name)).string();
  }
};

TEST_F(SearchFoldersTest, ConfigurationFolderFollowsXdgConfigHomeElseHome) {
  // An unset variable is "" in the settings, as an empty one is.
  struct Case {
    std::string xdg;
    std::string home;
    std::string folder;
  };
  const Case cases[] = {
      {"/x/config", "/home/u", "/x/config/vexa"},
      {"", "/home/u", "/home/u/.config/vexa"},
      {"relative/config", "/home/u", "/home/u/.config/vexa"},  // only an absolute one counts
      {"", "", ""},
      {"/x/config", "", "/x/config/vexa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg + " " + c.home);
    const vexa::test::ScopedSettings settings([&](Settings& s) {
      s.config_home = c.xdg;
      s.home = c.home;
    });
    EXPECT_EQ(configuration_folder(), c.folder);
  }
}

TEST_F(SearchFoldersTest, AssignSysFromTheWorkingDirectoryElseTheConfigurationFolder) {
  const std::string work = folder("work");
  const std::string config = folder("config/vexa");
  const vexa::test::ScopedSettings settings(
      [&](Settings& s) { s.config_home = std::filesystem::canonical(path("config")).string(); });
  ASSERT_EQ(::chdir(work.c_str()), 0);
  EXPECT_EQ(assign_file_folders(), (std::vector<std::string>{work, config}));
  EXPECT_EQ(find_assign_file(), std::nullopt);
  vexa::test::write_file(config + "/assign.sys", "from the configuration folder");
  EXPECT_EQ(find_assign_file(), config + "/assign.sys");
  EXPECT_EQ(read_assign_file(), "from the configuration folder");
  // The working directory's comes first, read-only or not: the first found is the one used.
  vexa::test::write_file(work + "/Assign.Sys", "from the working directory");
  ASSERT_EQ(::chmod((work + "/Assign.Sys").c_str(), 0444), 0);
  EXPECT_EQ(find_assign_file(), work + "/Assign.Sys");
  ASSERT_EQ(::chdir(directory_.c_str()), 0);
}

TEST_F(SearchFoldersTest, FindInFoldersTakesTheFirstThatHoldsTheName) {
  const std::string a = folder("a");
  const std::string b = folder("b");
  const std::string c = folder("c");
  vexa::test::write_file(b + "/vexa.dat", "b");
  vexa::test::write_file(c + "/vexa.dat", "c");
  vexa::test::write_file(a + "/VEXA.DAT", "a");
  EXPECT_EQ(find_in_folders({a, b, c}, "vexa.dat", false), b + "/vexa.dat");
  EXPECT_EQ(find_in_folders({a, b, c}, "vexa.dat", true), a + "/VEXA.DAT");
  EXPECT_EQ(find_in_folders({c, b}, "vexa.dat", false), c + "/vexa.dat");
  EXPECT_EQ(find_in_folders({a}, "vexa.dat", false), std::nullopt);
  EXPECT_EQ(find_in_folders({}, "vexa.dat", false), std::nullopt);
  EXPECT_EQ(folder_list({a, b}), a + ", " + b);
}

TEST_F(SearchFoldersTest, ProgramDataFoldersStartWithTheWorkingDirectoryEachOnce) {
  const std::vector<std::string> folders = program_data_folders();
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.front(), std::filesystem::canonical(directory_).string());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    for (std::size_t j = i + 1; j < folders.size(); ++j) EXPECT_NE(folders[i], folders[j]);
  }
  // The test program is not vexa in the build tree, so the build tree is not among them.
  EXPECT_EQ(std::count(folders.begin(), folders.end(),
                       std::filesystem::canonical(VEXA_BUILD_DIR).string()),
            0);
}

}  // namespace
}  // namespace platform::test
