// Start-up and the ways the program ends, run as a user would.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "e2e/vexa_session.h"
#include "signal/program_data.h"

namespace vexa::test {
namespace {

// Each test here runs the program on scripted keys, then picks lines out of its trace by their
// opening words and compares them with exact lists. These marks keep the screen clears, key reads
// and the opening and closing of the screen, so a list of them shows in what order pages are drawn
// and keys are taken.
const std::vector<std::string> kStartUpMarks = {"vclear", "key", "open", "close"};

// The newline ending the text adds no empty line, and an empty text gives no lines at all, which
// is how a trace file that was never written comes out.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first three 13s are the Enters that leave the two title pages and the summary. The screen
// opens only after the second, and 69 88 73 84 13 is EXIT and its Enter.
TEST(StartUp, TitlePagesThenScreenThenSummaryEachWaitForAKey) {
  VexaSession session;
  const SessionResult result = session.run(key_script("exit"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "\n");  // written as the graphics layer is loaded
  EXPECT_EQ(only(result.trace, kStartUpMarks),
            (std::vector<std::string>{"vclear 0,0 24,79", "key 13", "vclear 13,1 23,77", "key 13",
                                      "vclear 0,0 24,79", "open 1 719", "key 13", "key 69",
                                      "key 88", "key 73", "key 84", "key 13", "close"}));
}

TEST(StartUp, ScreenFrameAndSummaryOfThe90ColumnClass) {
  VexaSession session;
  const SessionResult result = session.run(key_script("exit"));
  const std::vector<std::string> screen = lines_from(result.trace, "open 1 719");
  // Guards the iterator range and the two indexes below, which would run past the end of a shorter
  // trace.
  ASSERT_GE(screen.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(screen.begin(), screen.begin() + 6),
            (std::vector<std::string>{
                "open 1 719", "clear", "pline 0,2850 32767,2850", "pline 0,3900 32767,3900",
                "pline 0,2850 0,32767 32767,32767 32767,2850", message_call_wide(" ")}));
  EXPECT_EQ(screen[6], "interior 0");
  EXPECT_EQ(screen[7], "fill 200,4000 200,32600 32600,32600 32600,4000");
  // The summary's lines share x = 2350. The first two, at y 30000 and 29100, lie 900 apart and
  // inside the box checked below, which spans y 27500 to 31250.
  const std::vector<std::string> texts = only(screen, {"text 2350,"});
  EXPECT_EQ(texts.size(), 24u);
  // A failed count above does not stop the test, so at() is used: on too short a list it throws,
  // which is reported as a failure, where [] would be undefined.
  EXPECT_EQ(texts.at(0).rfind("text 2350,30000 ", 0), 0u);
  EXPECT_EQ(texts.at(1).rfind("text 2350,29100 ", 0), 0u);
  EXPECT_NE(std::find(screen.begin(), screen.end(),
                      "pline 8210,31250 24380,31250 24380,27500 8210,27500 8210,31250"),
            screen.end());
  EXPECT_NE(std::find(screen.begin(), screen.end(), message_call_wide("Press any key to continue")),
            screen.end());
}

TEST(StartUp, The80ColumnClassLayout) {
  VexaSession session(kCgaAssign);
  const SessionResult result = session.run(key_script("show_a_then_exit"));
  EXPECT_EQ(result.status, 0);
  const std::vector<std::string> screen = lines_from(result.trace, "open 1 639");
  ASSERT_GE(screen.size(), 6u);
  // The message line is 79 characters wide. The 7 of VEXA1.5 replace columns 72 to 78, so the
  // length stays 79 and the label ends in the last column.
  std::string message(79, ' ');
  message.replace(72, 7, "VEXA1.5");
  EXPECT_EQ(
      std::vector<std::string>(screen.begin(), screen.begin() + 6),
      (std::vector<std::string>{
          "open 1 639", "clear", "pline 0,5400 32767,5400", "pline 0,7300 32767,7300",
          "pline 0,5400 0,32767 32767,32767 32767,5400", "text 200,5600 \"" + message + "\""}));
  EXPECT_EQ(only(screen, {"text 400,"}).size(), 12u);
  EXPECT_NE(std::find(screen.begin(), screen.end(),
                      "text 200,9000 \"For a short summary of command type HELP\""),
            screen.end());
  EXPECT_NE(std::find(screen.begin(), screen.end(),
                      "pline 7060,32100 25387,32100 25387,25800 7060,25800 7060,32100"),
            screen.end());
  // A's panel of this class: no "0" under the centre tick.
  EXPECT_NE(std::find(screen.begin(), screen.end(), "pline 4000,15500 4000,7600 29600,7600"),
            screen.end());
  // 16708 is the x at which the 90-column class writes that "0".
  EXPECT_TRUE(only(screen, {"text 16708,"}).empty());
}

TEST(StartUp, ExitReadsNoFurtherKeyAndQuitIsTheSame) {
  for (const char* script : {"exit_then_more_keys", "quit_then_more_keys"}) {
    SCOPED_TRACE(script);
    VexaSession session;
    const SessionResult result = session.run(key_script(script));
    EXPECT_EQ(result.status, 0);
    ASSERT_FALSE(result.trace.empty());
    EXPECT_EQ(result.trace.back(), "close");
    // The last key read is the Enter that ends the command: the keys after it in the script never
    // reach the trace.
    EXPECT_EQ(only(result.trace, {"key"}).back(), "key 13");
    EXPECT_TRUE(only(result.trace, {"pline 4000,5000 4000"}).empty());
  }
}

// End of input is a normal end with status 0. Ctrl-C gives 130, which is 128 + 2, the status a
// shell reports for SIGINT.
TEST(StartUp, EndOfInputAndCtrlC) {
  struct Case {
    const char* script;
    int status;
  };
  const Case cases[] = {
      {"input_ends_in_a_line", 0},  // a line being typed is dropped
      {"input_ends_at_once", 0},    // input ends at the first title page
      {"ctrl_c_in_a_line", 130},
      {"ctrl_c_at_once", 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    VexaSession session;
    const SessionResult result = session.run(key_script(c.script));
    EXPECT_EQ(result.status, c.status);
  }
}

TEST(StartUp, MissingProgramFileIsFatalBeforeAnyScreenAndSaysWhereItLooked) {
  // A copy of the program outside the build tree, run in a folder without vexa.dat: none of
  // the places it looks in holds one, unless VEXA is installed on this machine.
  const std::string installed = VEXA_INSTALL_DATA_DIR "/vexa.dat";
  if (std::filesystem::exists(installed)) GTEST_SKIP() << installed << " is installed here";
  VexaSession session;
  std::remove(session.path("vexa.dat").c_str());
  TempDir elsewhere("vexa-elsewhere");
  // The copy goes into a bin folder because the program also looks in share/vexa beside the folder
  // it lies in. That gives the second place named in the error below.
  std::filesystem::create_directory(elsewhere.file("bin"));
  std::filesystem::copy_file(build_path("vexa"), elsewhere.file("bin/vexa"));
  RunOptions options;
  options.input = kPastStartUp;
  options.directory = session.directory();
  // The session's own run is not used, since it would not start the copy, so the headless screen
  // and the trace file are set here by hand.
  options.env = {{"GSX_SCREEN", "headless"}, {"GSX_TRACE", session.path("trace.txt")}};
  const ProgramResult result = run_program(elsewhere.file("bin/vexa"), options);
  // The newline written when the graphics layer is loaded is absent: the program stops before
  // that.
  EXPECT_EQ(result.out, "\aERROR READING PROGRAM FILES\n");
  EXPECT_EQ(result.status, 1);
  // Each place once, in order, as the full path it stands for.
  auto full = [](const std::string& path) {
    // Resolves symbolic links, yet accepts a path whose last parts do not exist, as share/vexa
    // does not here.
    return std::filesystem::weakly_canonical(path).string();
  };
  EXPECT_EQ(result.err, "vexa: vexa.dat not found in " + full(session.directory()) + ", " +
                            full(elsewhere.file("share/vexa")) + ", " VEXA_INSTALL_DATA_DIR "\n");
  EXPECT_TRUE(only(split_lines(read_file(session.path("trace.txt"))), {"open", "vclear"}).empty());
}

// The working directory's vexa.dat, cut short, grown, empty, a directory or a FIFO, is the one
// used: the build tree's is not taken in its place. It is noticed at once, before any screen.
TEST(StartUp, DamagedProgramFileIsFatalAndNamedWithoutLookingFurther) {
  const std::string built = read_file(build_path("vexa.dat"));
  // The returned function keeps its own copy of the bytes, because it is called only later, when
  // its case runs.
  const auto file_of = [](std::string bytes) {
    return [bytes](const std::string& path) { write_file(path, bytes); };
  };
  // One byte short and one byte more show that the size must match exactly. With the FIFO nobody
  // writes, so a plain blocking open for reading would hang.
  const struct {
    const char* label;
    std::function<void(const std::string&)> make;  // puts what the case names at the path
  } cases[] = {
      {"empty", file_of("")},
      {"cut short", file_of(built.substr(0, 1000))},
      {"without its title pages", file_of(built.substr(0, built.size() - 2000))},
      {"one byte short", file_of(built.substr(0, built.size() - 1))},
      {"one byte more", file_of(built + '\0')},
      {"a directory", [](const std::string& path) { mkdir(path.c_str(), 0755); }},
      {"a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0644); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    VexaSession session;
    const std::string path = session.path("vexa.dat");
    // The session's good file has to go first: mkdir and mkfifo fail on a name that exists.
    std::remove(path.c_str());
    c.make(path);
    const SessionResult result = session.run(kPastStartUp + "A=NOISE\nEXIT\n");
    EXPECT_EQ(result.out, "\aERROR READING PROGRAM FILES\n");
    EXPECT_EQ(result.status, 1);
    // One message covers both a wrong kind of file and a wrong size.
    EXPECT_EQ(result.err, "vexa: cannot read " + std::filesystem::weakly_canonical(path).string() +
                              ": it is not a regular file of " + std::to_string(kProgramDataSize) +
                              " bytes\n");
    EXPECT_TRUE(only(result.trace, {"open", "vclear"}).empty());
  }
}

TEST(StartUp, AssignFileWithoutAScreenCannotLoadGsx) {
  VexaSession session(script_fixture("assign-no-screen.sys"));
  const SessionResult result = session.run(key_script("exit"));
  // The first newline is the one a normal start also writes; no newline follows the message.
  EXPECT_EQ(result.out, "\n\nERROR LOADING GSX");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(only(result.trace, {"open"}).empty());
}

TEST(StartUp, MissingOrReadOnlyAssignFileShowsTheThirdPage) {
  for (bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only" : "missing");
    VexaSession session(read_only ? kHerculesAssign : "");
    if (read_only) chmod(session.path("ASSIGN.SYS").c_str(), 0444);
    const SessionResult result = session.run(key_script("five_enters"));
    EXPECT_EQ(result.status, 1);
    // Not even the graphics layer's newline: the program ends at the third page, after one key for
    // each page.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(only(result.trace, kStartUpMarks),
              (std::vector<std::string>{"vclear 0,0 24,79", "key 13", "vclear 13,1 23,77", "key 13",
                                        "vclear 13,1 23,77", "key 13"}));
    // One prompt on row 24 for each of the three pages; the clears from row 13 stop at row 23 and
    // leave that row alone.
    EXPECT_EQ(only(result.trace, {"vtext 24,0 "}).size(), 3u);
  }
}

TEST(StartUp, AssignFileIsFoundWhateverTheCaseOfItsName) {
  VexaSession session("");
  write_file(session.path("assign.sys"), kCgaAssign);
  const SessionResult result = session.run(key_script("exit"));
  EXPECT_EQ(result.status, 0);
  // 639 shows that the lower-case file was read, as the session's default assignment opens with
  // 719.
  EXPECT_EQ(only(result.trace, {"open"}), (std::vector<std::string>{"open 1 639"}));
}

}  // namespace
}  // namespace vexa::test
