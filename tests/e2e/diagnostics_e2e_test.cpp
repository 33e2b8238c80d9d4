// GSX_TRACE and GSX_SNAPSHOT, or --trace and --snapshot, naming files that cannot be written:
// each is one line on standard error with what named the file, the file and the reason, and vexa
// runs on as it would without them. An unknown GSX_SCREEN is one line too.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/vexa_session.h"

namespace vexa::test {
namespace {

TEST(Diagnostics, UnwritableTraceAndSnapshotAreOneLineEachAndTheRunGoesOn) {
  VexaSession session;
  const std::string trace = session.path("no/such/folder/trace.txt");
  const std::string snapshot = session.path("no/such/folder/screen.png");
  RunOptions options;
  options.input = kPastStartUp + "A=SINX\nEXIT\n";
  options.directory = session.directory();
  options.env = {{"GSX_SCREEN", "headless"}, {"GSX_TRACE", trace}, {"GSX_SNAPSHOT", snapshot}};
  const ProgramResult result = run_program(build_path("vexa"), options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "\n");
  EXPECT_EQ(result.err, "GSX_TRACE: cannot write " + trace +
                            ": No such file or directory\n"
                            "GSX_SNAPSHOT: cannot write " +
                            snapshot + ": No such file or directory\n");
}

TEST(Diagnostics, AFileTheOptionsNamedIsSaidWithTheOptionOverTheVariable) {
  VexaSession session;
  const std::string trace = session.path("no/such/folder/trace.txt");
  const std::string snapshot = session.path("no/such/folder/screen.png");
  RunOptions options;
  options.input = kPastStartUp + "A=SINX\nEXIT\n";
  options.directory = session.directory();
  // The variables name files that can be written; the options win over them.
  options.env = {{"GSX_SCREEN", "headless"},
                 {"GSX_TRACE", session.path("trace.txt")},
                 {"GSX_SNAPSHOT", session.path("screen.png")}};
  options.args = {"--trace=" + trace, "--snapshot=" + snapshot};
  const ProgramResult result = run_program(build_path("vexa"), options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "\n");
  EXPECT_EQ(result.err, "--trace: cannot write " + trace +
                            ": No such file or directory\n"
                            "--snapshot: cannot write " +
                            snapshot + ": No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(session.path("trace.txt")));
  EXPECT_FALSE(std::filesystem::exists(session.path("screen.png")));
}

TEST(Diagnostics, AnUnknownScreenIsSaidWithItsVariableAndTheRunGoesOnWithTheDefault) {
  VexaSession session;
  RunOptions options;
  options.input = kPastStartUp + "EXIT\n";
  options.directory = session.directory();
  options.env = {{"GSX_SCREEN", "tv"}};
  const ProgramResult result = run_program(build_path("vexa"), options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "GSX_SCREEN: no back end \"tv\" (terminal, window or headless)\n");
}

}  // namespace
}  // namespace vexa::test
