// The snapshot is a hook of the screen picture: closing calls it with the picture, the path that
// the snapshot setting names and the snapshot's size, and a reason it gives back is the one line
// on standard error, after the variable or option that named the file.

#include "platform/screen/screen_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/output_capture.h"
#include "support/scoped_settings.h"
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
  /// Names the snapshot file, as named_by would.
  void ask_snapshot(const std::string& path, const std::string& named_by) {
    settings_.change([&](platform::Settings& s) { s.snapshot = {path, named_by}; });
  }

  TempDir scratch_{"vexa-screen-picture"};
  ScopedSettings settings_;
  platform::ScreenPicture picture_;
};

TEST_F(ScreenPictureSnapshot, CloseCallsTheHookOnlyWhenASnapshotIsAsked) {
  EXPECT_FALSE(platform::snapshot_asked());
  picture_.close();
  EXPECT_TRUE(calls.empty());

  ask_snapshot("screen.png", "GSX_SNAPSHOT");
  EXPECT_TRUE(platform::snapshot_asked());
  answer = "";
  OutputCapture err(2, scratch_.file("err.txt"));
  picture_.close();
  EXPECT_EQ(err.text(), "");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].path, "screen.png");
  EXPECT_EQ(calls[0].size, (platform::SnapshotSize{640, 480}));
  EXPECT_EQ(calls[0].items, 1u);
}

TEST_F(ScreenPictureSnapshot, AReasonFromTheHookIsOneLineOnStandardErrorNamingWhatAskedForTheFile) {
  answer = "no library";
  const std::pair<const char*, const char*> cases[] = {
      {"GSX_SNAPSHOT", "vexa: GSX_SNAPSHOT: cannot write screen.png: no library\n"},
      {"--snapshot", "vexa: --snapshot: cannot write screen.png: no library\n"},
  };
  for (const auto& [named_by, line] : cases) {
    ask_snapshot("screen.png", named_by);
    OutputCapture err(2, scratch_.file("err.txt"));
    picture_.close();
    EXPECT_EQ(err.text(), line);
  }
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace vexa::test
