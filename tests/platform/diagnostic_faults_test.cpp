// The trace and the snapshot against the disk failing under them: every call failing at every
// point with each errno of a full or failing disk. Each failure is one line on standard error
// naming the file and the reason, the program goes on, and an earlier snapshot stays whole.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/screen/screen_picture.h"
#include "platform/trace.h"
#include "support/fault_plan.h"
#include "support/output_capture.h"
#include "support/platform_faults.h"
#include "support/run_program.h"
#include "support/scoped_settings.h"
#include "support/temp_dir.h"

namespace vexa::test {
namespace {

/// Traces three lines and ends the trace, as a run does.
void trace_a_run() {
  platform::trace_line("open 1 719");
  platform::trace_line("clear");
  platform::trace_line("close");
  platform::reset_trace();
}

TEST(TraceFaults, EveryCallFailingIsOneLineOnStandardErrorAndTheRunGoesOn) {
  const TempDir dir("vexa-trace-faults");
  const std::string path = dir.file("trace.txt");
  const ScopedSettings trace([&](platform::Settings& s) { s.trace = {path, "GSX_TRACE"}; });
  platform::reset_trace();
  FaultPlan counting;
  {
    PlatformFaults faults(counting);
    trace_a_run();
  }
  ASSERT_EQ(read_file(path), "open 1 719\nclear\nclose\n");
  EXPECT_EQ(counting.calls(),
            (std::vector<FileCall>{FileCall::open, FileCall::write, FileCall::write,
                                   FileCall::write, FileCall::close}));
  for (FileCall call : kFileCalls) {
    for (int n = 1; n <= counting.count(call); ++n) {
      for (int error : kDiskErrors) {
        SCOPED_TRACE(std::string(file_call_name(call)) + " " + std::to_string(n) + " errno " +
                     std::to_string(error));
        std::filesystem::remove(path);
        OutputCapture err(2, dir.file("stderr.txt"));
        FaultPlan plan(Fault{call, n, error});
        {
          PlatformFaults faults(plan);
          trace_a_run();
        }
        ASSERT_TRUE(plan.fired());
        EXPECT_EQ(err.text(),
                  "vexa: GSX_TRACE: cannot write " + path + ": " + std::strerror(error) + "\n");
        // The lines that could be written were: only the failed one is lost.
        std::string expected;
        if (call != FileCall::open) {
          int line = 0;
          for (const char* text : {"open 1 719\n", "clear\n", "close\n"}) {
            if (!(call == FileCall::write && ++line == n)) expected += text;
          }
        }
        EXPECT_EQ(read_file(path), expected);
        if (!kFaultMatrix) return;  // one case of the matrix in the plain build
      }
    }
  }
}

/// A picture of the 90-column screen with one line across it at height y.
platform::ScreenPicture screen_with_line(int y) {
  platform::ScreenPicture picture;
  picture.set_raster({720, 348});
  picture.open();
  std::vector<platform::NormalisedPoint> line{{0, y}, {32767, y}};
  picture.polyline(line);
  return picture;
}

TEST(SnapshotFaults, EveryCallFailingKeepsTheEarlierSnapshotWholeAndIsOneLineOnStandardError) {
  const TempDir dir("vexa-snapshot-faults");
  const std::string path = dir.file("screen.png");
  const ScopedSettings snapshot([&](platform::Settings& s) {
    s.snapshot = {path, "GSX_SNAPSHOT"};
  });
  screen_with_line(1000).close();
  const std::string earlier = read_file(path);
  ASSERT_FALSE(earlier.empty());
  FaultPlan counting;
  {
    PlatformFaults faults(counting);
    screen_with_line(20000).close();
  }
  const std::string later = read_file(path);
  ASSERT_NE(later, earlier);
  for (FileCall call : kFileCalls) {
    for (int n = 1; n <= counting.count(call); ++n) {
      for (int error : kDiskErrors) {
        SCOPED_TRACE(std::string(file_call_name(call)) + " " + std::to_string(n) + " errno " +
                     std::to_string(error));
        write_file(path, earlier);
        OutputCapture err(2, dir.file("stderr.txt"));
        FaultPlan plan(Fault{call, n, error});
        {
          PlatformFaults faults(plan);
          screen_with_line(20000).close();
        }
        ASSERT_TRUE(plan.fired());
        EXPECT_EQ(err.text(),
                  "vexa: GSX_SNAPSHOT: cannot write " + path + ": " + std::strerror(error) + "\n");
        // Once renamed, the new snapshot is in place even when its directory cannot be synced.
        const std::string now = read_file(path);
        EXPECT_TRUE(now == earlier || (now == later && call != FileCall::write)) << now.size();
        std::filesystem::remove(dir.file("stderr.txt"));
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"screen.png"});
        if (!kFaultMatrix) return;
      }
    }
  }
}

}  // namespace
}  // namespace vexa::test
