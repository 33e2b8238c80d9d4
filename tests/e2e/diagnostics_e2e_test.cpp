// GSX_TRACE and GSX_SNAPSHOT, or --trace and --snapshot, naming files that cannot be written:
// each is one line on standard error with what named the file, the file and the reason, and vexa
// runs on as it would without them. An unknown GSX_SCREEN is one line too.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/vexa_session.h"

namespace vexa::test {
namespace {

TEST(Diagnostics, UnwritableTraceAndSnapshotAreOneLineEachNamedAsTheyWereAndTheRunGoesOn) {
  // Named by the variables; then by the options, over variables that name files that can be
  // written (the options win, and the variables' files are not made).
  for (const bool by_options : {false, true}) {
    SCOPED_TRACE(by_options ? "options" : "variables");
    VexaSession session;
    const std::string trace = session.path("no/such/folder/trace.txt");
    const std::string snapshot = session.path("no/such/folder/screen.png");
    RunOptions options;
    options.input = kPastStartUp + "A=SINX\nEXIT\n";
    options.directory = session.directory();
    options.env = {{"GSX_SCREEN", "headless"},
                   {"GSX_TRACE", by_options ? session.path("trace.txt") : trace},
                   {"GSX_SNAPSHOT", by_options ? session.path("screen.png") : snapshot}};
    if (by_options) options.args = {"--trace=" + trace, "--snapshot=" + snapshot};
    const ProgramResult result = run_program(build_path("vexa"), options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "\n");
    const std::string trace_name = by_options ? "--trace" : "GSX_TRACE";
    const std::string snapshot_name = by_options ? "--snapshot" : "GSX_SNAPSHOT";
    EXPECT_EQ(result.err, "vexa: " + trace_name + ": cannot write " + trace +
                              ": No such file or directory\n" + "vexa: " + snapshot_name +
                              ": cannot write " + snapshot + ": No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(session.path("trace.txt")));
    EXPECT_FALSE(std::filesystem::exists(session.path("screen.png")));
  }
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
