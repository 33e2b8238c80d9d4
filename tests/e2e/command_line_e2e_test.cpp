// vexa as a command: where it works and finds its files, its options, and what a script reads
// on standard error.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/vexa_session.h"
#include "support/paper_image.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vexa::test {
namespace {

using Lines = std::vector<std::string>;

/// The first line of a text.
std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

/// A user's folders: a working directory and a configuration home, both fresh.
struct UserFolders {
  TempDir work{"vexa-work"};
  TempDir config_home{"vexa-config"};

  /// Puts text as ASSIGN.SYS into the configuration folder (config_home/vexa).
  void configure(const std::string& text) const {
    std::filesystem::create_directory(config_home.file("vexa"));
    write_file(config_home.file("vexa/ASSIGN.SYS"), text);
  }

  /// Runs the built vexa headless in the working directory, traced into the configuration home.
  SessionResult run(const std::string& keys) const {
    RunOptions options;
    options.input = keys;
    options.directory = work.path();
    options.env = {{"GSX_SCREEN", "headless"},
                   {"GSX_TRACE", config_home.file("trace.txt")},
                   {"XDG_CONFIG_HOME", config_home.path()}};
    const ProgramResult result = run_program(build_path("vexa"), options);
    std::vector<std::string> trace;
    std::istringstream lines(read_file(config_home.file("trace.txt")));
    for (std::string line; std::getline(lines, line);) trace.push_back(line);
    return {result.out, result.err, result.status, trace, work.path()};
  }
};

TEST(WorkingDirectory, FileAndSaveUseItWithVexaDatFromTheBuildAndAssignSysFromTheConfiguration) {
  UserFolders user;
  user.configure(kHerculesAssign);
  write_file(user.work.file("data.txt"), "1 2 3\n4 5 6\n");
  const SessionResult result = user.run(kPastStartUp + "FILE\ndata.txt\nx\nSAVE\nEXIT\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "\n");  // no error's bell
  // FILE read data.txt: its window and prompt, then the statement after it.
  EXPECT_FALSE(only(result.trace, {message_call_wide("End of file 0-256")}).empty());
  EXPECT_FALSE(only(result.trace, {message_call_wide("saving IC to IC.DAT")}).empty());
  for (const char* name : {"a.dat", "b.dat", "c.dat", "ia.dat", "ib.dat", "ic.dat"}) {
    EXPECT_TRUE(std::filesystem::exists(user.work.file(name))) << name;
  }
  // VEXA writes nothing of its own configuration, in either folder.
  EXPECT_FALSE(std::filesystem::exists(user.work.file("vexa.dat")));
  EXPECT_FALSE(std::filesystem::exists(user.work.file("ASSIGN.SYS")));
}

TEST(WorkingDirectory, AssignSysOfTheWorkingDirectoryComesFirstInAnyCase) {
  struct Case {
    const char* name;
    std::string in_work;  // "" for none
    const char* work_name;
    std::string in_config;
    const char* opened;
  };
  const Case cases[] = {
      {"only the configuration's", "", "", kHerculesAssign, "open 1 719"},
      {"the working directory's first", kCgaAssign, "ASSIGN.SYS", kHerculesAssign, "open 1 639"},
      {"in lower case, as CONFIG writes it", kCgaAssign, "assign.sys", kHerculesAssign,
       "open 1 639"},
      {"only the working directory's", kCgaAssign, "ASSIGN.SYS", "", "open 1 639"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserFolders user;
    if (!c.in_work.empty()) write_file(user.work.file(c.work_name), c.in_work);
    if (!c.in_config.empty()) user.configure(c.in_config);
    const SessionResult result = user.run(kPastStartUp + "EXIT\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(only(result.trace, {"open"}), Lines{c.opened});
  }
}

TEST(WorkingDirectory, WithoutAssignSysAnywhereThePageSaysWhereToRunVexaConfig) {
  UserFolders user;
  const SessionResult result = user.run("\n\n\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  const Lines page = lines_from(result.trace, "vtext 14,0 \"  ASSIGN.SYS is missing");
  ASSERT_FALSE(page.empty());
  std::string text;
  for (const std::string& line : only(page, {"vtext "})) text += line + "\n";
  EXPECT_NE(text.find("vexa-config"), std::string::npos) << text;
  EXPECT_NE(text.find("configuration folder"), std::string::npos) << text;
}

TEST(CommandLine, HelpVersionAndRefusedOptions) {
  struct Case {
    Lines args;
    int status;
    const char* out;  // its first line; "" for none
    const char* err;
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: vexa [OPTION]...", ""},
      {{"--version"}, 0, "vexa 1.5", ""},
      {{"--bogus"}, 2, "", "vexa: unrecognized option '--bogus'"},
      {{"--trace"}, 2, "", "vexa: option '--trace' requires an argument"},
      {{"--screen=tv"},
       2,
       "",
       "vexa: option '--screen' takes terminal, window or headless, not 'tv'"},
      {{"--strict=yes"}, 2, "", "vexa: option '--strict' doesn't allow an argument"},
      {{"data.txt"}, 2, "", "vexa: unexpected argument 'data.txt'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    RunOptions options;
    options.args = c.args;
    const ProgramResult result = run_program(build_path("vexa"), options);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(first_line(result.out), c.out);
    EXPECT_EQ(first_line(result.err), c.err);
    // A refused line is followed by the usage, on standard error.
    if (c.status == 2) {
      EXPECT_NE(result.err.find("\nUsage: vexa [OPTION]...\n"), std::string::npos);
    }
  }
  // --help lists every option and where to read more, within 80 columns.
  RunOptions help_options;
  help_options.args = {"--help"};
  const std::string help = run_program(build_path("vexa"), help_options).out;
  for (const char* option :
       {"--help", "--version", "--screen=terminal|window|headless", "--trace=FILE",
        "--snapshot=FILE", "--run=FILE", "--strict", "HELP", "vexa(1)"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(CommandLine, RunFileMakesAFigure) {
  VexaSession session;
  write_file(session.path("figure.keys"), "A=SINX\nB=GAUSS\nC=A*COS2X\n");
  // The options win over the variables they stand for.
  const SessionResult result =
      session.run("", {{"GSX_SCREEN", "terminal"}, {"GSX_SNAPSHOT", session.path("other.png")}},
                  {"--run=figure.keys", "--snapshot=figure.png"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");  // a script's run writes nothing there of its own
  EXPECT_EQ(result.err, "");
  // The pages and the summary pass without keys; the keys are the script's.
  EXPECT_EQ(only(result.trace, {"key 13"}).size(), 3u);
  EXPECT_FALSE(only(result.trace, {"text 0,900 \"C=A*COS2X\""}).empty());
  EXPECT_FALSE(std::filesystem::exists(session.path("other.png")));
  const GreyImage figure = read_png(session.path("figure.png"));
  EXPECT_EQ(figure.width, 720);
  EXPECT_EQ(figure.height, 540);
}

TEST(CommandLine, RunFileThatCannotBeReadEndsAtOnce) {
  VexaSession session;
  const SessionResult result = session.run("", {}, {"--run=missing.keys"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "vexa: cannot read missing.keys: No such file or directory\n");
  EXPECT_TRUE(result.trace.empty());
}

// Errors, the empty statement's notice, and nothing of the progress texts; lines counted from
// the first, the start-up keys among them. FILE's error comes after the line of its file name.
const std::string kFailingScript = "A=SIN\nB=SINX\nB=1/0\n \nSAVE\nFILE\nnone.txt\nC=1/0\nEXIT\n";
const std::string kFailingScriptErrors =
    "vexa: line 4: A=SIN: FUNCTION NOT FOUND\n"
    "vexa: line 6: B=1/0: DIVIDE BY ZERO\n"
    "vexa: line 7:  : EMPTY string\n"
    "vexa: line 10: FILE: ERROR READING DATA FILE\n"
    "vexa: line 11: C=1/0: DIVIDE BY ZERO\n";

TEST(ScriptMessages, EachErrorAndNoticeIsALineOfStandardErrorWithItsInputLine) {
  VexaSession session;
  const SessionResult piped = session.run(kPastStartUp + kFailingScript);
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, kFailingScriptErrors);
  EXPECT_EQ(piped.out, "\n\a\a\a\a");  // standard output as before: the bells

  // Piped, the 40th character ends a line with a message and runs it; the rest of the line is
  // the next.
  const SessionResult long_line =
      session.run(kPastStartUp + "A=SINX+SINX+SINX+SINX+SINX+SINX+SINX+SINX\nEXIT\n");
  EXPECT_EQ(long_line.err,
            "vexa: line 4: A=SINX+SINX+SINX+SINX+SINX+SINX+SINX+SIN: LINE TOO LONG\n"
            "vexa: line 4: A=SINX+SINX+SINX+SINX+SINX+SINX+SINX+SIN: FUNCTION NOT FOUND\n");

  // Lower-case input is reported as it was taken; a key script's lines count from its first,
  // after its name.
  write_file(session.path("failing.keys"), "a=sin\nb=sinx\nb=1/0\n \nsave\nexit\n");
  const SessionResult scripted = session.run("", {}, {"--run=failing.keys"});
  EXPECT_EQ(scripted.status, 0);
  EXPECT_EQ(scripted.err,
            "vexa: failing.keys:1: A=SIN: FUNCTION NOT FOUND\n"
            "vexa: failing.keys:3: B=1/0: DIVIDE BY ZERO\n"
            "vexa: failing.keys:4:  : EMPTY string\n");
  EXPECT_EQ(scripted.out, "");  // no bells
}

TEST(ScriptMessages, StrictEndsAtTheFirstFailedStatementWithStatusOne) {
  VexaSession session;
  const SessionResult result =
      session.run("\n\n\nB=SINX\n \nB=1/0\nC=COSX\nEXIT\n", {}, {"--strict"});
  EXPECT_EQ(result.status, 1);
  // The notice does not end the run; the error does, before the next statement.
  EXPECT_EQ(result.err,
            "vexa: line 5:  : EMPTY string\n"
            "vexa: line 6: B=1/0: DIVIDE BY ZERO\n");
  EXPECT_TRUE(only(result.trace, {"text 0,900 \"C=COSX\""}).empty());
  EXPECT_EQ(result.trace.back(), "close");  // the screen closed as at the end of input
}

TEST(Window, WithoutADisplayEndsAtOnceSayingWhy) {
  VexaSession session;
  RunOptions options;
  options.directory = session.directory();
  options.env = {{"GSX_SCREEN", "window"}};
  options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  options.timeout_seconds = 30;  // only a guard: the run ends at once
  const ProgramResult result = run_program(build_path("vexa"), options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "\nERROR LOADING GSX");
  EXPECT_NE(result.err.find("vexa: the window cannot open: "), std::string::npos) << result.err;
}

}  // namespace
}  // namespace vexa::test
