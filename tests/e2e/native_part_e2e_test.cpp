// The native part (lib/vexa/libvexa-native.so) is loaded only when a run needs it: a headless
// or terminal run maps neither it nor cairo nor SDL2, and only a terminal run maps ncurses, which
// the dynamic loader's own log (LD_DEBUG=files) shows; and a native part that is missing, not a
// library, cut short or another build's is never loaded (nor the build tree's in its place): it
// ends the window with "ERROR LOADING GSX" and fails a snapshot or a hard copy as an unwritable
// file does, naming the file and why on standard error.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/vexa_session.h"

namespace vexa::test {
namespace {

namespace fs = std::filesystem;

// The libraries named in the loader's logs in a folder: every line that loads a file.
std::string loaded_files(const std::string& folder) {
  std::string lines;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string log = read_file(entry.path().string());
    for (std::size_t at = log.find("file="); at != std::string::npos;
         at = log.find("file=", at + 1)) {
      lines += log.substr(at, log.find('\n', at) - at) + "\n";
    }
  }
  return lines;
}

bool names(const std::string& lines, const std::string& library) {
  return lines.find(library) != std::string::npos;
}

struct MapCase {
  std::string name;
  std::string command;  // run by the shell in the session directory, keys on its input
  std::vector<std::pair<std::string, std::string>> env;
  bool loads_native;
  bool loads_curses;
};

// The terminal run is in a pseudo-terminal of script(1), which passes the keys on.
const std::vector<MapCase> kMapCases = {
    {"headless", "exec \"$VEXA\"", {}, false, false},
    {"terminal",
     "TERM=xterm GSX_SCREEN=terminal exec script -qec \"$VEXA\" /dev/null > screen.txt",
     {},
     false,
     true},
    {"headless with a snapshot", "exec \"$VEXA\"", {{"GSX_SNAPSHOT", "screen.png"}}, true, false},
};

TEST(NativePart, LoadedOnlyWhenARunNeedsIt) {
  for (const MapCase& c : kMapCases) {
    SCOPED_TRACE(c.name);
    VexaSession session;
    TempDir logs("vexa-ld");
    std::string env;
    for (const auto& [name, value] : c.env) env += name + "=" + value + " ";
    const SessionResult result = session.run_shell(
        "LD_DEBUG=files LD_DEBUG_OUTPUT=" + logs.file("ld") + " " + env + c.command,
        kPastStartUp + "A=SINX\nEXIT\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(only(result.trace, {"open", "close"}),
              (std::vector<std::string>{"open 1 719", "close"}));
    const std::string files = loaded_files(logs.path());
    ASSERT_TRUE(names(files, "libc.so")) << files;  // the log is there
    EXPECT_EQ(names(files, "libvexa-native.so"), c.loads_native) << files;
    EXPECT_EQ(names(files, "libcairo"), c.loads_native) << files;
    // The native part holds the window too: loaded, it brings SDL2 with it.
    EXPECT_EQ(names(files, "libSDL2"), c.loads_native) << files;
    EXPECT_EQ(names(files, "libncursesw"), c.loads_curses) << files;
  }
}

/// The native part of the build with the id of its build note changed: another build's.
std::string other_builds_part() {
  std::string bytes = read_file(build_path("lib/vexa/libvexa-native.so"));
  const std::string owner("VEXA\0\0\0\0", 8);
  for (std::size_t at = bytes.find(owner); at != std::string::npos;
       at = bytes.find(owner, at + 1)) {
    if (at >= 12 && bytes.compare(at - 12, 4, std::string("\5\0\0\0", 4)) == 0) {
      bytes[at + 8] = static_cast<char>(bytes[at + 8] ^ 0xFF);
    }
  }
  return bytes;
}

// A copy of vexa installed in a folder of its own, whose lib/vexa/ holds what a case puts there.
class BrokenNativePart : public ::testing::Test {
 protected:
  BrokenNativePart() {
    fs::create_directories(install_.file("lib/vexa"));
    fs::copy_file(build_path("vexa"), program());
  }
  std::string program() const { return install_.file("vexa"); }
  std::string part() const { return install_.file("lib/vexa/libvexa-native.so"); }
  ProgramResult run(const std::string& keys, std::vector<std::pair<std::string, std::string>> env,
                    std::vector<std::string> args = {}) const {
    RunOptions options;
    options.input = keys;
    options.args = std::move(args);
    options.directory = session_.directory();
    options.env = std::move(env);
    options.env.emplace_back("GSX_TRACE", session_.path("trace.txt"));
    options.timeout_seconds = 30;  // only a guard: every run ends at once
    return run_program(program(), options);
  }

  TempDir install_{"vexa-install"};
  VexaSession session_;
};

/// The line is expected whole, or for a missing part (expected not ending in a line end) up to
/// the triplet, and then its folder.
void expect_reason(const std::string& line, const std::string& expected) {
  if (expected.ends_with("\n")) {
    EXPECT_EQ(line, expected);
    return;
  }
  EXPECT_EQ(line.substr(0, expected.size()), expected);
  EXPECT_TRUE(line.ends_with("/vexa/libvexa-native.so\n")) << line;
  EXPECT_EQ(line.find(build_path("")), std::string::npos) << line;
}

/// The lines of a text, without their line ends.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

struct BrokenCase {
  const char* what;
  std::function<void(const std::string& part)> make;  ///< given the path of the part
  std::string reason;                                 ///< after "PATH: "; "" for a missing part
};

const std::vector<BrokenCase> kBrokenCases = {
    {"no library", [](const std::string& part) { write_file(part, "not a library"); },
     "it is not a shared library"},
    {"cut short",
     [](const std::string& part) {
       write_file(part, read_file(build_path("lib/vexa/libvexa-native.so")).substr(0, 1000));
     },
     "it is cut short"},
    {"another build's", [](const std::string& part) { write_file(part, other_builds_part()); },
     "it is from another build of vexa"},
    {"a directory", [](const std::string& part) { fs::create_directory(part); },
     "it is not a regular file"},
    {"missing", [](const std::string&) {}, ""},
};

TEST_F(BrokenNativePart, WindowAndHardCopiesSayWhichFileAndWhyAndTheBuildTreeIsNeverLoaded) {
  for (const BrokenCase& c : kBrokenCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(part());
    c.make(part());
    // A missing part is looked for beside the program's bin folder too: in the installation's
    // lib/<triplet>/vexa, the triplet that of the build.
    const std::string why = c.reason.empty()
                                ? "no libvexa-native.so at " + part() + " " +
                                      fs::path(install_.path()).parent_path().string() + "/lib/"
                                : part() + ": " + c.reason + "\n";
    TempDir logs("vexa-ld");
    const ProgramResult window = run(
        "",
        {{"GSX_SCREEN", "window"}, {"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", logs.file("ld")}});
    EXPECT_EQ(window.status, 1);
    EXPECT_EQ(window.out, "\nERROR LOADING GSX");
    expect_reason(window.err, "vexa: the window cannot open: " + why);
    const std::string files = loaded_files(logs.path());
    ASSERT_TRUE(names(files, "libc.so")) << files;  // the log is there
    EXPECT_FALSE(names(files, "libvexa-native.so")) << files;
    EXPECT_FALSE(names(files, build_path("lib"))) << files;

    const ProgramResult copies =
        run(kPastStartUp + "A=SINX\nPRINT\nPLOT\nEXIT\n", {{"GSX_SCREEN", "headless"}});
    EXPECT_EQ(copies.status, 0);
    const std::vector<std::string> lines = split_lines(copies.err);
    ASSERT_EQ(lines.size(), 4u) << copies.err;
    expect_reason(lines[0] + "\n", "vexa: the hard copy cannot be drawn: " + why);
    EXPECT_EQ(lines[1], "vexa: line 5: PRINT: ERROR WRITING PRINTER FILE");
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(lines[3], "vexa: line 6: PLOT: ERROR WRITING PLOTTER FILE");
  }
}

TEST_F(BrokenNativePart, SnapshotFailsAsAnUnwritableFileDoes) {
  write_file(part(), "not a library");
  const ProgramResult result =
      run(kPastStartUp + "A=SINX\nEXIT\n",
          {{"GSX_SCREEN", "headless"}, {"GSX_SNAPSHOT", session_.path("screen.png")}});
  EXPECT_EQ(result.status, 0);
  // The snapshot is written at each close of the screen, here once, at the end.
  EXPECT_EQ(result.err, "vexa: GSX_SNAPSHOT: cannot write " + session_.path("screen.png") + ": " +
                            part() + ": it is not a shared library\n");
  EXPECT_EQ(names_in(session_.directory()),
            (std::vector<std::string>{"ASSIGN.SYS", "trace.txt", "vexa.dat"}));
}

// A script's figure that the missing native part cannot draw is a failed run.
TEST_F(BrokenNativePart, AScriptsSnapshotOrHardCopyNotWrittenEndsWithStatusOne) {
  write_file(part(), "not a library");
  const std::string reason = part() + ": it is not a shared library";
  const ProgramResult snapshot = run("", {}, {"--snapshot=f.png", "-e", "A=SINX"});
  EXPECT_EQ(snapshot.status, 1);
  EXPECT_EQ(snapshot.err, "vexa: --snapshot: cannot write f.png: " + reason + "\n");
  const ProgramResult print = run("", {}, {"-e", "A=SINX", "-e", "PRINT"});
  EXPECT_EQ(print.status, 1);
  EXPECT_EQ(print.err, "vexa: the hard copy cannot be drawn: " + reason +
                           "\nvexa: -e:2: PRINT: ERROR WRITING PRINTER FILE\n");
  EXPECT_EQ(print.out, "");
}

}  // namespace
}  // namespace vexa::test
