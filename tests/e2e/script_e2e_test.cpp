// vexa run from a script (--run, --eval), as a build or a batch job runs it: lines as lines,
// standard output left for what was asked of it, one standard-error line an event, and a status
// that says whether every output asked for was written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/vexa_session.h"
#include "signal/program_data.h"
#include "support/paper_image.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

using Args = std::vector<std::string>;

/// A statement of exactly 40 characters, and one of 43 whose first 40 are that one: run in
/// pieces it would set A, then B to 0.
const std::string kForty = "A=SINX+COSX+SINX+COSX+SINX+COSX+SINX+1.5";
const std::string kFortyThree = kForty + "B=0";
static_assert(sizeof "A=SINX+COSX+SINX+COSX+SINX+COSX+SINX+1.5" == 41);

/// The saved arrays of a session's directory, a.dat to ic.dat, as one text.
std::string saved_arrays(const VexaSession& session) {
  std::string all;
  for (const char* name : {"a.dat", "b.dat", "c.dat", "ia.dat", "ib.dat", "ic.dat"}) {
    all += read_file(session.path(name));
  }
  return all;
}

TEST(ScriptLines, ALineOverFortyCharactersIsRefusedWholeAndOneOfFortyRuns) {
  VexaSession expected;
  ASSERT_EQ(expected.run("", {}, {"-e", "A=COSX", "-e", "B=SINX", "-e", "SAVE"}).status, 0);

  VexaSession session;
  write_file(session.path("k.keys"), "A=COSX\nB=SINX\n" + kFortyThree + "\nSAVE\n");
  const SessionResult refused = session.run("", {}, {"--run=k.keys"});
  EXPECT_EQ(refused.status, 0);
  EXPECT_EQ(refused.err, "vexa: k.keys:3: LINE TOO LONG (43 characters; at most 40)\n");
  EXPECT_EQ(saved_arrays(session), saved_arrays(expected));  // neither A nor B changed
  // None of its keys reached the line editor.
  EXPECT_TRUE(only(refused.trace, {"key 49"}).empty());  // the '1' of "1.5"

  // Forty characters end the line with the editor's own message, and the line runs as typed.
  // At point 0, x is -pi: three cosines of -1, sines of 0, and 1.5.
  write_file(session.path("k.keys"), kForty + "\nSAVE\n");
  const SessionResult forty = session.run("", {}, {"--run=k.keys"});
  EXPECT_EQ(forty.err, "vexa: k.keys:1: " + kForty + ": LINE TOO LONG\n");
  EXPECT_EQ(read_file(session.path("a.dat")).substr(0, 16), "-1.500000E+000\r\n");
}

TEST(ScriptLines, FilesNameLineIsALineTooAndStrictEndsAtARefusedOne) {
  VexaSession session;
  const std::string name(45, 'x');
  const SessionResult file = session.run("", {}, {"-e", "FILE", "-e", name, "-e", "A=SIN"});
  EXPECT_EQ(file.status, 0);
  EXPECT_EQ(file.err,
            "vexa: -e:2: FILE: LINE TOO LONG (45 characters; at most 40)\n"
            "vexa: -e:3: A=SIN: FUNCTION NOT FOUND\n");

  const SessionResult strict = session.run("", {}, {"--strict", "-e", kFortyThree, "-e", "A=SIN"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, "vexa: -e:1: LINE TOO LONG (43 characters; at most 40)\n");
}

TEST(ScriptSources, EvalStandardInputAndARunFileGiveTheSameArrays) {
  const std::vector<std::string> statements = {"A=SINX", "B=A CONV GAUSS", "C=FT(B)", "a=sin",
                                               "SAVE"};
  std::string text;
  Args evals;
  for (const std::string& statement : statements) {
    text += statement + "\n";
    evals.insert(evals.end(), {"-e", statement});
  }
  struct Case {
    const char* name;
    std::string input;  // standard input
    Args args;
    std::string err;
  };
  const Case cases[] = {
      {"a --run file", "", {"--run=k.keys"}, "vexa: k.keys:4: A=SIN: FUNCTION NOT FOUND\n"},
      {"--run=-", text, {"--run=-"}, "vexa: -:4: A=SIN: FUNCTION NOT FOUND\n"},
      {"-e", "", evals, "vexa: -e:4: A=SIN: FUNCTION NOT FOUND\n"},
  };
  std::vector<std::string> arrays;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VexaSession session;
    write_file(session.path("k.keys"), text);
    const SessionResult result = session.run(c.input, {}, c.args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    arrays.push_back(saved_arrays(session));
  }
  EXPECT_EQ(arrays[1], arrays[0]);
  EXPECT_EQ(arrays[2], arrays[0]);
}

TEST(ScriptSources, EvalRunsAfterTheRunFileUnlessItEndedTheRun) {
  VexaSession session;
  // A last line without its line end is a line still: the -e after it is one of its own.
  write_file(session.path("no_end.keys"), "A=SINX\nB=1/0");
  const SessionResult after = session.run("", {}, {"--run=no_end.keys", "-e", "C=1/0"});
  EXPECT_EQ(after.err,
            "vexa: no_end.keys:2: B=1/0: DIVIDE BY ZERO\n"
            "vexa: -e:1: C=1/0: DIVIDE BY ZERO\n");
  write_file(session.path("exit.keys"), "A=SINX\nEXIT\n");
  const SessionResult ended = session.run("", {}, {"--run=exit.keys", "-e", "C=1/0"});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.err, "");
  // A Ctrl-C among the keys ends the run as at the keyboard, and says where.
  const SessionResult interrupted =
      session.run("", {}, {"-e", "A=SINX", "-e", "B\x03", "-e", "C=B"});
  EXPECT_EQ(interrupted.status, 130);
  EXPECT_EQ(interrupted.err, "vexa: -e:2: ended by Ctrl-C\n");
}

TEST(ScriptOutput, StandardOutputIsEmptyAndNoticesAreLowerCaseLines) {
  VexaSession session;
  const SessionResult result =
      session.run("", {}, {"-e", "A=SINX", "-e", "B=1/0", "-e", "PRINT", "-e", "PLOT"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "vexa: -e:2: B=1/0: DIVIDE BY ZERO\n"
            "vexa: -e:3: PRINT: wrote vexa-print-001.pdf\n"
            "vexa: -e:4: PLOT: wrote vexa-plot-001.hpgl vexa-plot-001.svg\n");
  // The bell is still traced: only standard output is spared it.
  EXPECT_EQ(only(result.trace, {"bell"}).size(), 1u);
  for (const char* name : {"vexa-print-001.pdf", "vexa-plot-001.hpgl", "vexa-plot-001.svg"}) {
    EXPECT_TRUE(std::filesystem::exists(session.path(name))) << name;
  }
}

TEST(ScriptOutput, SnapshotToStandardOutputIsTheLastPictureAlone) {
  VexaSession session;
  // PRINT closes the screen too: standard output still gets one picture, the last.
  const SessionResult result =
      session.run("", {}, {"--snapshot=-", "-e", "A=SINX", "-e", "PRINT", "-e", "B=COSX"});
  EXPECT_EQ(result.status, 0);
  ASSERT_EQ(result.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(result.out.find("IEND"), result.out.size() - 8);  // one image, ending it all
  write_file(session.path("out.png"), result.out);
  const GreyImage image = read_png(session.path("out.png"));
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 540);
  EXPECT_FALSE(std::filesystem::exists(session.path("-")));
}

TEST(ScriptOutput, AnOutputNotWrittenIsALineNamingWhatAskedForItAndStatusOne) {
  struct Case {
    const char* name;
    Args args;
    std::string err;
  };
  const Case cases[] = {
      {"a snapshot",
       {"--snapshot=/nonexistent/x.png", "-e", "A=SINX"},
       "vexa: --snapshot: cannot write /nonexistent/x.png: No such file or directory\n"},
      {"a trace",
       {"--trace=/nonexistent/t.txt", "-e", "A=SINX"},
       "vexa: --trace: cannot write /nonexistent/t.txt: No such file or directory\n"},
      {"a hard copy without its device",
       {"-e", "A=SINX", "-e", "PLOT"},
       "vexa: -e:2: PLOT: NO PLOTTER ASSIGNED\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VexaSession session("21 DD3EPSNL.SYS\r\n01 IBMHERP3.SYS\r\n:EOA");
    const SessionResult result = session.run("", {}, c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
  // A hard copy that cannot be written: no file may grow.
  VexaSession session;
  const SessionResult full = session.run_shell(
      "trap '' XFSZ; ulimit -f 0; GSX_TRACE= exec \"$VEXA\" -e A=SINX -e PRINT -e B=SINX", "");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "vexa: -e:2: PRINT: ERROR WRITING PRINTER FILE\n");
}

TEST(ScriptEnds, EachEarlyEndHasItsLineOnStandardError) {
  struct Case {
    const char* name;
    std::string assign_sys;         // "" for none
    void (*prepare)(VexaSession&);  // what else the directory holds
    Args args;
    std::string err;  // "DIR" stands for the working directory
  };
  const Case cases[] = {
      {"a --run directory",
       kHerculesAssign,
       nullptr,
       {"--run=/"},
       "vexa: cannot read /: Is a directory\n"},
      {"a --run file missing",
       kHerculesAssign,
       nullptr,
       {"--run=none.keys"},
       "vexa: cannot read none.keys: No such file or directory\n"},
      {"ASSIGN.SYS without a screen",
       "21 DD3EPSNL.SYS\r\n:EOA",
       nullptr,
       {"-e", "A=SINX"},
       "vexa: ERROR LOADING GSX: DIR/ASSIGN.SYS assigns no screen driver, or a driver to a "
       "workstation it does not serve\n"},
      {"ASSIGN.SYS read-only",
       kHerculesAssign,
       [](VexaSession& s) { chmod(s.path("ASSIGN.SYS").c_str(), 0444); },
       {"-e", "A=SINX"},
       "vexa: DIR/ASSIGN.SYS is read-only or not a regular file\n"},
      {"ASSIGN.SYS a directory",
       kHerculesAssign,
       [](VexaSession& s) {
         std::filesystem::remove(s.path("ASSIGN.SYS"));
         std::filesystem::create_directory(s.path("assign.sys"));
       },
       {"-e", "A=SINX"},
       "vexa: DIR/assign.sys is read-only or not a regular file\n"},
      {"vexa.dat damaged",
       kHerculesAssign,
       [](VexaSession& s) {
         std::filesystem::remove(s.path("vexa.dat"));
         write_file(s.path("vexa.dat"), "short");
       },
       {"-e", "A=SINX"},
       "vexa: cannot read DIR/vexa.dat: it is not a regular file of " +
           std::to_string(kProgramDataSize) +
           " bytes\n"
           "vexa: ERROR READING PROGRAM FILES\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VexaSession session(c.assign_sys);
    if (c.prepare != nullptr) c.prepare(session);
    const SessionResult result = session.run("", {}, c.args);
    std::string err = c.err;
    for (std::size_t at; (at = err.find("DIR/")) != std::string::npos;) {
      err.replace(at, 3, session.directory());
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.out, "");
  }
}

// The README's two figure recipes, run as written (vexa standing for the built one), and the
// manual showing them too.
TEST(ScriptDocs, TheFigureRecipesOfTheReadmeAndTheManualRunAsWritten) {
  const std::string readme = read_file(std::string(VEXA_SOURCE_DIR) + "/README.md");
  const std::string page = read_file(std::string(VEXA_SOURCE_DIR) + "/man/vexa.1");
  const struct {
    std::string recipe;
    std::string in_page;  // as the manual's source writes it
  } recipes[] = {
      {"vexa --run=figure.keys --snapshot=figure.png --strict",
       "vexa \\-\\-run=figure.keys \\-\\-snapshot=figure.png \\-\\-strict"},
      {"vexa -e A=SINX -e 'B=A CONV GAUSS' -e 'C=FT(B)' --snapshot=- > figure.png",
       "vexa \\-e A=SINX \\-e \\(aqB=A CONV GAUSS\\(aq \\-e \\(aqC=FT(B)\\(aq "
       "\\-\\-snapshot=\\- > figure.png"},
  };
  for (const auto& [recipe, in_page] : recipes) {
    SCOPED_TRACE(recipe);
    ASSERT_NE(readme.find("\n" + recipe + "\n"), std::string::npos);
    EXPECT_NE(page.find("\n" + in_page + "\n"), std::string::npos);
    VexaSession session;
    write_file(session.path("figure.keys"), "A=SINX\nB=A CONV GAUSS\nC=FT(B)\n");
    const SessionResult result = session.run_shell("\"$VEXA\"" + recipe.substr(4), "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_png(session.path("figure.png")).width, 720);
  }
  for (const char* shown : {"--eval=TEXT", "--run=FILE", "(`-`: standard input)", "--snapshot=-",
                            "Standard output carries nothing", "Standard error carries one line"}) {
    EXPECT_NE(readme.find(shown), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace vexa::test
