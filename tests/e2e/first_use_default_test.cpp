// The start command's first-use default (scripts/first-use-default.sh) as a user meets it: an
// assign.sys written into the configuration folder only where neither the starting directory nor
// that folder has one, exactly as vexa-config writes it, with the screen class that fits the
// terminal: in a pseudo-terminal of tmux at several sizes, and with no terminal at all.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vexa::test {
namespace {

namespace fs = std::filesystem;

const std::string kScript = std::string(VEXA_SOURCE_DIR) + "/scripts/first-use-default.sh";
constexpr const char* kDirectory = "<directory>";

/// What vexa-config writes with printer and plotter for the 90-column class (adapter 1,
/// Hercules) or the 80-column class (adapter 2, CGA).
std::string config_assign_sys(bool wide) {
  const TempDir dir("vexa-first-use");
  RunOptions options;
  options.input = wide ? "\ny 1 4 1\n" : "\ny 2 4 1\n";
  options.directory = dir.path();
  run_program(build_path("vexa-config"), options);
  return read_file(dir.file("assign.sys"));
}
const std::string& wide_default() {
  static const std::string text = config_assign_sys(true);
  return text;
}
const std::string& narrow_default() {
  static const std::string text = config_assign_sys(false);
  return text;
}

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
std::string notice(const std::string& folder, const std::string& screen_line) {
  return "VEXA first use: wrote " + folder + "/assign.sys\n  screen: " + screen_line +
         "\n  printer and plotter: DD3EPSNL.SYS and IBMHP743.SYS\n"
         "  vexa-config changes them: run it in " +
         folder + "\n";
}
const std::string kNoTerminal = "the 90-column class (IBMHERP3.SYS), as no terminal is attached";
// In the table: the file vexa-config writes for the 90-column class.
const std::string kWide = "<the 90-column default>";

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
  // The script is given the starting directory as start.sh gives it: the current one.
  options.args = {"-c",
                  "unset XDG_CONFIG_HOME; [ -z \"$1\" ] || export XDG_CONFIG_HOME=\"$1\"; "
                  "exec \"$0\"",
                  kScript, c.xdg_config_home ? expand(c.xdg_config_home, root.path()) : ""};
  const ProgramResult result = run_program("/bin/sh", options);
  EXPECT_EQ(result.status, c.status);
  const std::string folder = expand(c.folder, root.path());
  if (c.status != 0) {
    EXPECT_EQ(result.err, "VEXA first use: cannot write " + folder + "/assign.sys\n");
  } else {
    EXPECT_EQ(result.err, folder.empty() ? "" : notice(folder, kNoTerminal));
  }
  std::map<std::string, std::string> after = c.after;
  for (auto& [name, content] : after) {
    if (content == kWide) content = wide_default();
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
             {{"work/assign.sys", kDirectory}, {"work/assignXsys", kOwn}},
             {{"work", kDirectory},
              {"home", kDirectory},
              {"work/assign.sys", kDirectory},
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

TEST(FirstUseInTerminal, TheScreenClassFitsTheTerminal) {
  const std::string tmux = find_tmux();
  ASSERT_NE(tmux, "") << "tmux is needed";
  struct Size {
    int columns, rows;
    bool wide;
  };
  // The 90-column class wants 89 x 44: one column or one row less is the 80-column class.
  const Size sizes[] = {
      {80, 24, false}, {88, 60, false}, {120, 43, false}, {89, 44, true}, {100, 50, true}};
  for (const Size& size : sizes) {
    const std::string shape = std::to_string(size.columns) + " x " + std::to_string(size.rows);
    SCOPED_TRACE(shape);
    const TempDir root("vexa-first-use");
    fs::create_directory(root.file("work"));
    // The pane runs the script with its standard streams on the terminal but standard error,
    // then notes the exit status. The server's socket lies in the scratch directory.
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
                    "\"$0\" 2> ../err.txt; echo $? > ../status.txt",
                    kScript};
    run_program("/bin/sh", options);
    const std::string status = wait_for_line(root.file("status.txt"));
    RunOptions kill;
    kill.args = {"-S", root.file("tmux.socket"), "kill-server"};
    run_program(tmux, kill);
    EXPECT_EQ(status, "0\n");
    const std::string folder = root.file("config/vexa");
    const std::string screen_class =
        size.wide ? "the 90-column class (IBMHERP3.SYS)" : "the 80-column class (IBMBLMP3.SYS)";
    EXPECT_EQ(read_file(root.file("err.txt")),
              notice(folder, screen_class + ", which fits this " + shape + " terminal"));
    EXPECT_EQ(read_file(folder + "/assign.sys"), size.wide ? wide_default() : narrow_default());
  }
}

}  // namespace
}  // namespace vexa::test
