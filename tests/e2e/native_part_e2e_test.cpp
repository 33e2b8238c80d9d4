// The native part (lib/vexa/libvexa-native.so) is loaded only when a run needs it: a headless
// or terminal run maps neither it nor cairo nor SDL2, and only a terminal run maps ncurses, which
// the dynamic loader's own log (LD_DEBUG=files) shows; and a native part that cannot be loaded ends
// the window with "ERROR LOADING GSX" and fails a snapshot or a hard copy as an unwritable file
// does.

#include <gtest/gtest.h>

#include <filesystem>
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

// A copy of vexa whose lib/vexa/ holds a native part that is no library.
class BrokenNativePart : public ::testing::Test {
 protected:
  BrokenNativePart() {
    fs::create_directories(install_.file("lib/vexa"));
    fs::copy_file(build_path("vexa"), program());
    write_file(install_.file("lib/vexa/libvexa-native.so"), "not a library");
  }
  std::string program() const { return install_.file("vexa"); }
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

TEST_F(BrokenNativePart, WindowEndsWithErrorLoadingGsxSayingWhy) {
  const ProgramResult result = run("", {{"GSX_SCREEN", "window"}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "\nERROR LOADING GSX");
  EXPECT_EQ(result.err, "vexa: the window cannot open: " +
                            install_.file("lib/vexa/libvexa-native.so") + ": file too short\n");
}

TEST_F(BrokenNativePart, SnapshotAndHardCopiesFailAsUnwritableFilesDo) {
  const ProgramResult result =
      run(kPastStartUp + "A=SINX\nPRINT\nPLOT\nEXIT\n",
          {{"GSX_SCREEN", "headless"}, {"GSX_SNAPSHOT", session_.path("screen.png")}});
  EXPECT_EQ(result.status, 0);
  const std::string reason = install_.file("lib/vexa/libvexa-native.so") + ": file too short";
  // The snapshot is written at each close of the screen: before each hard copy and at the end.
  const std::string snapshot =
      "vexa: GSX_SNAPSHOT: cannot write " + session_.path("screen.png") + ": " + reason + "\n";
  EXPECT_EQ(result.err, snapshot + "vexa: line 5: PRINT: ERROR WRITING PRINTER FILE\n" + snapshot +
                            "vexa: line 6: PLOT: ERROR WRITING PLOTTER FILE\n" + snapshot);
  EXPECT_EQ(names_in(session_.directory()),
            (std::vector<std::string>{"ASSIGN.SYS", "trace.txt", "vexa.dat"}));
}

// A script's figure that the missing native part cannot draw is a failed run.
TEST_F(BrokenNativePart, AScriptsSnapshotOrHardCopyNotWrittenEndsWithStatusOne) {
  const std::string reason = install_.file("lib/vexa/libvexa-native.so") + ": file too short";
  const ProgramResult snapshot = run("", {}, {"--snapshot=f.png", "-e", "A=SINX"});
  EXPECT_EQ(snapshot.status, 1);
  EXPECT_EQ(snapshot.err, "vexa: --snapshot: cannot write f.png: " + reason + "\n");
  const ProgramResult print = run("", {}, {"-e", "A=SINX", "-e", "PRINT"});
  EXPECT_EQ(print.status, 1);
  EXPECT_EQ(print.err, "vexa: -e:2: PRINT: ERROR WRITING PRINTER FILE\n");
  EXPECT_EQ(print.out, "");
}

}  // namespace
}  // namespace vexa::test
