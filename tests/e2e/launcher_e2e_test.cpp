// The launcher as a user starts it: it makes the working directory, links vexa.dat, writes a
// default assign.sys only where none is, and says so when it cannot find vexa.dat.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "e2e/vexa_session.h"

namespace vexa::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLink = "<link to this build's vexa.dat>";
constexpr const char* kOldLink = "<link to an old build's vexa.dat>";

struct Case {
  const char* name;
  std::map<std::string, std::string> before;  // files in the home before the start
  std::map<std::string, std::string> after;   // what the home holds after the run, name by name
};

std::string describe(const fs::path& path) {
  if (fs::is_symlink(path)) {
    return fs::read_symlink(path) == fs::canonical(build_path("vexa.dat")) ? kLink : kOldLink;
  }
  return read_file(path.string());
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class Launcher : public testing::TestWithParam<Case> {};

TEST_P(Launcher, PreparesTheHomeAndStartsVexa) {
  const Case& c = GetParam();
  const TempDir temp_dir("vexa-launcher");
  const std::string& root = temp_dir.path();
  const std::string home = root + "/home";
  if (!c.before.empty()) fs::create_directory(home);
  for (const auto& [name, content] : c.before) {
    if (content == kOldLink) {
      fs::create_symlink(root + "/an-old-build/vexa.dat", home + "/" + name);
    } else {
      write_file(home + "/" + name, content);
    }
  }
  RunOptions options;
  options.input = kPastStartUp + "EXIT\n";
  options.env = {{"GSX_SCREEN", "headless"}, {"VEXA_HOME", home}};
  const ProgramResult result = run_program(build_path("runvexa"), options);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::map<std::string, std::string> after;
  for (const fs::directory_entry& entry : fs::directory_iterator(home)) {
    after[entry.path().filename().string()] = describe(entry.path());
  }
  EXPECT_EQ(after, c.after);
}

const std::string kCopyOfVexaDat = read_file(build_path("vexa.dat"));

INSTANTIATE_TEST_SUITE_P(
    Homes, Launcher,
    testing::Values(
        Case{"fresh", {}, {{"vexa.dat", kLink}, {"assign.sys", kHerculesAssign}}},
        Case{"own_assign_sys_in_upper_case_kept",
             {{"ASSIGN.SYS", kCgaAssign}},
             {{"vexa.dat", kLink}, {"ASSIGN.SYS", kCgaAssign}}},
        Case{"name_like_assign_sys_is_not_it",
             {{"assignXsys", "x"}},
             {{"vexa.dat", kLink}, {"assign.sys", kHerculesAssign}, {"assignXsys", "x"}}},
        Case{"old_link_follows_this_build",
             {{"vexa.dat", kOldLink}, {"assign.sys", kCgaAssign}},
             {{"vexa.dat", kLink}, {"assign.sys", kCgaAssign}}},
        Case{"own_vexa_dat_file_left_alone",
             {{"vexa.dat", kCopyOfVexaDat}},
             {{"vexa.dat", kCopyOfVexaDat}, {"assign.sys", kHerculesAssign}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Launcher, MissingVexaDatIsReportedWithStatusOne) {
  // The install launcher, kept in the build tree until installed (and not executable there),
  // looks for ../share/vexa/vexa.dat, a folder that is not there.
  const TempDir temp_dir("vexa-launcher");
  const std::string home = temp_dir.file("home");
  RunOptions options;
  options.env = {{"GSX_SCREEN", "headless"}, {"VEXA_HOME", home}};
  options.args = {build_path("install/runvexa")};
  const ProgramResult result = run_program("/bin/sh", options);
  EXPECT_EQ(result.status, 1);
  const std::string missing = fs::weakly_canonical(build_path("share/vexa/vexa.dat")).string();
  EXPECT_EQ(result.err, "runvexa: cannot read " + missing + "\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(home + "/vexa.dat")));
}

}  // namespace
}  // namespace vexa::test
