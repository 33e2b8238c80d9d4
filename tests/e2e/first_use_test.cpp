// The first-use default as a user meets it: vexa writes an assign.sys into the configuration
// folder only where neither the working directory nor that folder has one, naming the screen
// driver that takes the class fitting the screen each run: without a terminal, and in a
// pseudo-terminal of tmux at two sizes.

#include "platform/gsx/first_use.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vexa::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDirectory = "<directory>";

/// Every file and directory under root, by its path from root: a file's text, or kDirectory.
std::map<std::string, std::string> tree(const std::string& root) {
  std::map<std::string, std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    found[name] = entry.is_directory() ? kDirectory : read_file(entry.path().string());
  }
  return found;
}

/// The notice on standard error after the default was written into folder.
std::string notice(const std::string& folder) {
  return "vexa: first use: wrote " + folder +
         "/assign.sys: a printer, a plotter and the screen class that fits; vexa-config "
         "changes them\n";
}
// In the table: the default vexa writes.
const std::string kWide = "<the default>";

// The scratch layout: work/ is where vexa starts, home/ is HOME, config/ the usual
// XDG_CONFIG_HOME. "@" in a value stands for the scratch directory.
struct Case {
  const char* name;
  const char* xdg_config_home;  // nullptr: unset
  std::map<std::string, std::string> before;
  std::map<std::string, std::string> after;  // the whole tree, work/ and home/ included
  const char* folder;                        // where the notice says it wrote; "" no notice
  int status;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

std::string expand(const std::string& text, const std::string& root) {
  const std::size_t at = text.find('@');
  return at == std::string::npos ? text : text.substr(0, at) + root + text.substr(at + 1);
}

class FirstUseWithoutTerminal : public testing::TestWithParam<Case> {};

TEST_P(FirstUseWithoutTerminal, WritesTheDefaultOnlyWhereThereIsNone) {
  const Case& c = GetParam();
  const TempDir root("vexa-first-use");
  fs::create_directory(root.file("work"));
  fs::create_directory(root.file("home"));
  for (const auto& [name, content] : c.before) {
    if (content == kDirectory) {
      fs::create_directories(root.file(name));
    } else {
      fs::create_directories(fs::path(root.file(name)).parent_path());
      write_file(root.file(name), content);
    }
  }
  RunOptions options;
  options.directory = root.file("work");
  options.env = {{"HOME", root.file("home")}};
  options.args = {"-c",
                  "unset XDG_CONFIG_HOME; [ -z \"$1\" ] || export XDG_CONFIG_HOME=\"$1\"; "
                  "exec \"$0\" -e EXIT",
                  build_path("vexa"),
                  c.xdg_config_home ? expand(c.xdg_config_home, root.path()) : ""};
  const ProgramResult result = run_program("/bin/sh", options);
  EXPECT_EQ(result.status, c.status);
  const std::string folder = expand(c.folder, root.path());
  if (c.status != 0) {
    // Then the page of the missing file, as before, said to the script.
    EXPECT_EQ(result.err, "vexa: first use: cannot write " + folder +
                              "/assign.sys: Not a directory\n"
                              "vexa: ASSIGN.SYS not found in " +
                              root.file("work") + ", " + folder + "\n");
  } else {
    EXPECT_EQ(result.err, folder.empty() ? "" : notice(folder));
  }
  std::map<std::string, std::string> after = c.after;
  for (auto& [name, content] : after) {
    if (content == kWide) content = std::string(platform::kFirstUseAssignment);
  }
  EXPECT_EQ(tree(root.path()), after);
  EXPECT_EQ(result.out, "");
}

const std::string kOwn = "01 IBMBLMP3.SYS\r\n:EOA";

INSTANTIATE_TEST_SUITE_P(
    Folders, FirstUseWithoutTerminal,
    testing::Values(
        Case{"fresh",
             "@/config",
             {},
             {{"work", kDirectory},
              {"home", kDirectory},
              {"config", kDirectory},
              {"config/vexa", kDirectory},
              {"config/vexa/assign.sys", kWide}},
             "@/config/vexa",
             0},
        Case{"starting_directory_has_one_in_any_case",
             "@/config",
             {{"work/Assign.Sys", kOwn}},
             {{"work", kDirectory}, {"home", kDirectory}, {"work/Assign.Sys", kOwn}},
             "",
             0},
        Case{"folder_has_one_in_any_case",
             "@/config",
             {{"config/vexa/ASSIGN.SYS", kOwn}},
             {{"work", kDirectory},
              {"home", kDirectory},
              {"config", kDirectory},
              {"config/vexa", kDirectory},
              {"config/vexa/ASSIGN.SYS", kOwn}},
             "",
             0},
        Case{"names_that_are_not_an_assign_sys",
             "@/config",
             {{"work/assignXsys", kOwn}},
             {{"work", kDirectory},
              {"home", kDirectory},
              {"work/assignXsys", kOwn},
              {"config", kDirectory},
              {"config/vexa", kDirectory},
              {"config/vexa/assign.sys", kWide}},
             "@/config/vexa",
             0},
        Case{"unset_means_home_dot_config",
             nullptr,
             {},
             {{"work", kDirectory},
              {"home", kDirectory},
              {"home/.config", kDirectory},
              {"home/.config/vexa", kDirectory},
              {"home/.config/vexa/assign.sys", kWide}},
             "@/home/.config/vexa",
             0},
        Case{"relative_is_ignored",
             "config",
             {{"work/config/vexa/assign.sys", kOwn}},
             {{"work", kDirectory},
              {"home", kDirectory},
              {"work/config", kDirectory},
              {"work/config/vexa", kDirectory},
              {"work/config/vexa/assign.sys", kOwn},
              {"home/.config", kDirectory},
              {"home/.config/vexa", kDirectory},
              {"home/.config/vexa/assign.sys", kWide}},
             "@/home/.config/vexa",
             0},
        Case{"folder_cannot_be_made",
             "@/config",
             {{"config", "a file, not a folder"}},
             {{"work", kDirectory}, {"home", kDirectory}, {"config", "a file, not a folder"}},
             "@/config/vexa",
             1}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

std::string find_tmux() {
  for (const char* path : {"/usr/bin/tmux", "/usr/local/bin/tmux", "/bin/tmux"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return "";
}

/// Waits up to 10 seconds for a file that ends in a line end; its text, or "".
std::string wait_for_line(const std::string& path) {
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
    const std::string text = read_file(path);
    if (!text.empty() && text.back() == '\n') return text;
  }
  return "";
}

// Keys piped to a headless run keep the page of the missing file: the tests rely on it.
TEST(FirstUseWithoutTerminal, PipedKeysKeepThePageOfTheMissingFile) {
  const TempDir root("vexa-first-use");
  RunOptions options;
  options.input = "\n\n\n";
  options.directory = root.path();
  options.env = {{"XDG_CONFIG_HOME", root.file("config")}, {"GSX_SCREEN", "headless"}};
  const ProgramResult result = run_program(build_path("vexa"), options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(fs::exists(root.file("config")));
}

// One configuration folder, first empty, for two runs in terminals of two sizes: the first
// writes the default, and each opens the class that fits its terminal from the same file.
TEST(FirstUseInTerminal, TheScreenClassFitsEachTerminalItMeets) {
  const std::string tmux = find_tmux();
  ASSERT_NE(tmux, "") << "tmux is needed";
  struct Size {
    int columns, rows;
    const char* opened;
    bool writes;
  };
  // The 90-column class wants 89 x 44: one column or one row less is the 80-column class.
  const Size sizes[] = {{80, 24, "open 1 639", true},
                        {120, 50, "open 1 719", false},
                        {88, 60, "open 1 639", false},
                        {120, 43, "open 1 639", false},
                        {89, 44, "open 1 719", false}};
  const TempDir root("vexa-first-use");
  fs::create_directory(root.file("work"));
  const std::string folder = root.file("config/vexa");
  for (const Size& size : sizes) {
    const std::string shape = std::to_string(size.columns) + " x " + std::to_string(size.rows);
    SCOPED_TRACE(shape);
    fs::remove(root.file("status.txt"));
    // The pane runs vexa on the terminal, standard error and the trace into files, then notes
    // the exit status. The server's socket lies in the scratch directory.
    RunOptions options;
    options.args = {"-c",
                    "exec \"$0\" \"$@\" </dev/null >/dev/null 2>&1",
                    tmux,
                    "-S",
                    root.file("tmux.socket"),
                    "new-session",
                    "-d",
                    "-x",
                    std::to_string(size.columns),
                    "-y",
                    std::to_string(size.rows),
                    "-c",
                    root.file("work"),
                    "env",
                    "XDG_CONFIG_HOME=" + root.file("config"),
                    "sh",
                    "-c",
                    "\"$0\" --screen=terminal --trace=../trace.txt -e EXIT 2> ../err.txt; "
                    "echo $? > ../status.txt",
                    build_path("vexa")};
    run_program("/bin/sh", options);
    const std::string status = wait_for_line(root.file("status.txt"));
    RunOptions kill;
    kill.args = {"-S", root.file("tmux.socket"), "kill-server"};
    run_program(tmux, kill);
    EXPECT_EQ(status, "0\n");
    EXPECT_EQ(read_file(root.file("err.txt")), size.writes ? notice(folder) : "");
    std::vector<std::string> opened;
    std::istringstream trace(read_file(root.file("trace.txt")));
    for (std::string line; std::getline(trace, line);) {
      if (line.rfind("open ", 0) == 0) opened.push_back(line);
    }
    EXPECT_EQ(opened, std::vector<std::string>{size.opened});
    EXPECT_EQ(read_file(folder + "/assign.sys"), platform::kFirstUseAssignment);
  }
}

}  // namespace
}  // namespace vexa::test
