// GSX_TRACE and GSX_SNAPSHOT naming files that cannot be written: each is one line on standard
// error with the file and the reason, and vexa runs on as it would without them.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vexa::test
