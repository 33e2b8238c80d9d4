// The snapshot is a hook of the screen picture: closing calls it with the picture, the path that
// GSX_SNAPSHOT names and the snapshot's size, and a reason it gives back is the one line on
// standard error.

#include "platform/screen/screen_picture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace vexa::test {
namespace {

// What the hook was called with, and what it answers.
struct HookCall {
  std::string path;
  platform::SnapshotSize size;
  std::size_t items;
};
std::vector<HookCall> calls;
std::string answer;

std::string recording_hook(const platform::Picture& picture, const std::string& path,
                           platform::SnapshotSize size, const platform::TextMetrics&) {
  calls.push_back({path, size, picture.items().size()});
  return answer;
}

class ScreenPictureSnapshot : public ::testing::Test {
 protected:
  ScreenPictureSnapshot() {
    calls.clear();
    picture_.set_snapshot_hook(recording_hook);
    picture_.set_raster({640, 200});
    picture_.open();
    const platform::NormalisedPoint line[] = {{0, 0}, {32767, 32767}};
    picture_.polyline(line);
  }
  ~ScreenPictureSnapshot() override { unsetenv("GSX_SNAPSHOT"); }

  TempDir scratch_{"vexa-screen-picture"};
  platform::ScreenPicture picture_;
};

TEST_F(ScreenPictureSnapshot, CloseCallsTheHookOnlyWhenASnapshotIsAsked) {
  unsetenv("GSX_SNAPSHOT");
  picture_.close();
  EXPECT_TRUE(calls.empty());

  setenv("GSX_SNAPSHOT", "screen.png", 1);
  answer = "";
  OutputCapture err(2, scratch_.file("err.txt"));
  picture_.close();
  EXPECT_EQ(err.text(), "");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].path, "screen.png");
  EXPECT_EQ(calls[0].size, (platform::SnapshotSize{640, 480}));
  EXPECT_EQ(calls[0].items, 1u);
}

TEST_F(ScreenPictureSnapshot, AReasonFromTheHookIsOneLineOnStandardError) {
  setenv("GSX_SNAPSHOT", "screen.png", 1);
  answer = "no library";
  OutputCapture err(2, scratch_.file("err.txt"));
  picture_.close();
  EXPECT_EQ(err.text(), "GSX_SNAPSHOT: cannot write screen.png: no library\n");
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace vexa::test
