// The graphics layer: loading ASSIGN.SYS, the answers of open workstation, and the trace of every
// function served.

#include "platform/gsx/gsx.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/screen/headless_screen.h"
#include "platform/screen_backend.h"
#include "platform/trace.h"
#include "platform_fixture.h"
#include "support/scoped_settings.h"

namespace platform::test {
namespace {

using Lines = std::vector<std::string>;

class GsxTest : public PlatformTest {};

TEST_F(GsxTest, NotLoadedDoesNotAnswer) {
  block_.control[2] = 0;
  EXPECT_FALSE(block_.open(1));
  EXPECT_EQ(block_.int_out[0], 0);
  EXPECT_FALSE(gsx_load());  // no ASSIGN.SYS at all
  EXPECT_FALSE(block_.open(1));
  EXPECT_EQ(trace_lines(), Lines{});
}

// Each ASSIGN.SYS, under its file name, against whether it loads and what each workstation
// answers when opened (0 for no answer).
struct AssignCase {
  const char* name;
  const char* file_name;
  std::string text;
  bool loads;
  int screen, printer, plotter;
};

const AssignCase kAssignCases[] = {
    {"hercules", "assign.sys", "01 IBMHERP3.SYS\r\n:EOA", true, 719, 0, 0},
    {"cga", "ASSIGN.SYS", "01 IBMBLMP3.SYS\n:EOA", true, 639, 0, 0},
    {"both devices", "Assign.Sys", "21 DD3EPSNL.SYS\r\n11 IBMHP743.SYS\r\n01 IBMHERP3.SYS\r\n:EOA",
     true, 719, 479, 7200},
    {"printer only", "assign.sys", "21 DD3EPSNL.SYS\r\n01 IBMBLMP3.SYS\r\n:EOA", true, 639, 479, 0},
    {"plotter only", "assign.sys", "11 IBMHP743.SYS\n01 IBMHERP3.SYS\n:EOA", true, 719, 0, 7200},
    {"lower-case names, blanks, no :EOA", "assign.sys",
     "\r\n  21   dd3epsnl.sys  \r\n\r\n01\tibmherp3.sys\r\n", true, 719, 479, 0},
    {"unknown printer driver", "assign.sys", "21 EPSONFX.SYS\n01 IBMHERP3.SYS\n:EOA", true, 719, 0,
     0},
    {"lines after :EOA are not read", "assign.sys", "01 IBMHERP3.SYS\n:EOA\n21 DD3EPSNL.SYS\n",
     true, 719, 0, 0},
    {"malformed lines pass over", "assign.sys",
     "21DD3EPSNL.SYS\nxx IBMHP743.SYS\n99999 IBMHP743.SYS\n01 IBMHERP3.SYS\n", true, 719, 0, 0},
    {"no screen line", "assign.sys", "21 DD3EPSNL.SYS\n:EOA", false, 0, 0, 0},
    {"unknown screen driver", "assign.sys", "01 VGA.SYS\n:EOA", false, 0, 0, 0},
    {"screen after :EOA", "assign.sys", ":EOA\n01 IBMHERP3.SYS\n", false, 0, 0, 0},
    {"printer driver on the screen", "assign.sys", "01 DD3EPSNL.SYS\n:EOA", false, 0, 0, 0},
    {"screen driver on the plotter", "assign.sys", "11 IBMBLMP3.SYS\n01 IBMHERP3.SYS\n:EOA", false,
     0, 0, 0},
    {"empty file", "assign.sys", "", false, 0, 0, 0},
};

int answer_of(Block& block, int workstation) {
  if (!block.open(workstation)) return 0;
  int answer = block.int_out[0];
  block.call(2);
  return answer;
}

TEST_F(GsxTest, AssignFileDecidesLoadingAndAnswers) {
  for (const AssignCase& c : kAssignCases) {
    SCOPED_TRACE(c.name);
    write(c.file_name, c.text);
    EXPECT_EQ(gsx_load(), c.loads);
    // Every layer that loads has a screen: whether it answers is whether it loaded.
    EXPECT_EQ(answer_of(block_, 1), c.screen);
    EXPECT_EQ(answer_of(block_, 21), c.printer);
    EXPECT_EQ(answer_of(block_, 11), c.plotter);
    EXPECT_EQ(gsx_assigned(1), c.screen != 0);
    EXPECT_EQ(gsx_assigned(21), c.printer != 0);
    EXPECT_EQ(gsx_assigned(11), c.plotter != 0);
    EXPECT_EQ(answer_of(block_, 2), 0);  // a workstation no driver serves
    gsx_unload();
    std::filesystem::remove(directory_ + "/" + c.file_name);
  }
}

TEST_F(GsxTest, ExactFileNameComesBeforeOtherCases) {
  write("ASSIGN.SYS", "01 IBMBLMP3.SYS\n:EOA");
  write("assign.sys", "01 IBMHERP3.SYS\n:EOA");
  ASSERT_TRUE(gsx_load());
  EXPECT_EQ(answer_of(block_, 1), 639);
}

TEST_F(GsxTest, ScreenRasterFollowsTheScreenDriver) {
  write("assign.sys", "01 IBMBLMP3.SYS\n:EOA");
  ASSERT_TRUE(gsx_load());
  EXPECT_EQ(screen_->raster().width, 640);
  EXPECT_EQ(screen_->raster().height, 200);
  write("assign.sys", "01 IBMHERP3.SYS\n:EOA");
  ASSERT_TRUE(gsx_load());
  EXPECT_EQ(screen_->raster().width, 720);
  EXPECT_EQ(screen_->raster().height, 348);
}

// FITSCRN.SYS chooses its class at the first opening of the screen and keeps it for the run:
// the screen comes back from a hard copy as it was, whatever the terminal did meanwhile.
TEST_F(GsxTest, TheFittingScreenDriverChoosesAtTheFirstOpeningAndKeepsItsChoice) {
  struct Case {
    bool fits_at_first;
    int answer;
    ScreenRaster raster;
  };
  for (const Case& c : {Case{true, 719, {720, 348}}, Case{false, 639, {640, 200}}}) {
    SCOPED_TRACE(c.answer);
    write("assign.sys", "21 DD3EPSNL.SYS\r\n01 FITSCRN.SYS\r\n:EOA");
    ASSERT_TRUE(gsx_load());
    screen_->set_ninety_columns_fit(c.fits_at_first);
    EXPECT_EQ(answer_of(block_, 1), c.answer);
    EXPECT_EQ(screen_->raster().width, c.raster.width);
    EXPECT_EQ(screen_->raster().height, c.raster.height);
    screen_->set_ninety_columns_fit(!c.fits_at_first);
    EXPECT_EQ(answer_of(block_, 21), 479);
    EXPECT_EQ(answer_of(block_, 1), c.answer);
    EXPECT_EQ(screen_->raster().width, c.raster.width);
  }
}

class LoadedGsxTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    write("assign.sys", "21 DD3EPSNL.SYS\r\n01 IBMHERP3.SYS\r\n:EOA");
    ASSERT_TRUE(gsx_load());
  }
};

TEST_F(LoadedGsxTest, TracesEachFunctionServed) {
  ASSERT_TRUE(block_.open(1));
  block_.call(3);
  block_.call(6, {0, 2850, 32767, 2850});
  block_.call(8, {2000, 8825}, {'A'});
  block_.call(8, {-5, 0}, {'a', '"', '\\', 7, 0x7F, 200, 'z'});
  block_.call(25, {}, {0});
  block_.call(9, {200, 5000, 200, 13500, 32600, 13500, 32600, 5000});
  block_.call(6);
  block_.call(4);  // not a function of this layer
  block_.call(-6);
  block_.call(26);
  block_.call(32767);
  block_.call(2);
  EXPECT_EQ(trace_lines(), (Lines{
                               "open 1 719",
                               "clear",
                               "pline 0,2850 32767,2850",
                               "text 2000,8825 \"A\"",
                               "text -5,0 \"a\\\"\\\\\\x07\\x7F\\xC8z\"",
                               "interior 0",
                               "fill 200,5000 200,13500 32600,13500 32600,5000",
                               "pline",
                               "close",
                           }));
  EXPECT_EQ(screen_->calls(), (Lines{
                                  "open",
                                  "clear",
                                  "pline 0,2850 32767,2850",
                                  "text 2000,8825 A",
                                  "text -5,0 a\"\\\x07\x7F\xC8z",
                                  "fill 0 200,5000 200,13500 32600,13500 32600,5000",
                                  "pline",
                                  "close",
                              }));
}

// The headless screen keeps what is drawn only for a snapshot or --serve: the drawing must still
// reach its picture then, and the trace whenever there is one, whichever of the two keeps it.
TEST_F(LoadedGsxTest, DrawingReachesAHeadlessPictureAndTheTraceWheneverEitherKeepsIt) {
  struct Case {
    const char* name;
    bool traced;
    bool picture_kept;
  };
  const Case cases[] = {{"traced, picture kept", true, true},
                        {"traced", true, false},
                        {"picture kept", false, true},
                        {"neither", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vexa::test::ScopedSettings settings([&](Settings& s) {
      s.keep_screen_picture = c.picture_kept;
      if (!c.traced) s.trace = {};
    });
    reset_trace();
    auto made = std::make_unique<HeadlessScreen>(-1, -1);
    const HeadlessScreen& headless = *made;
    made->set_raster({720, 348});
    install_screen_backend(std::move(made));
    ASSERT_TRUE(block_.open(1));
    block_.call(25, {}, {0});
    block_.call(9, {200, 5000, 200, 13500, 32600, 13500, 32600, 5000});
    block_.call(6, {0, 2850, 32767, 2850});
    block_.call(8, {2000, 8825}, {'A'});
    EXPECT_EQ(headless.picture().picture().items().size(), c.picture_kept ? 3U : 0U);
    EXPECT_EQ(trace_enabled(), c.traced);
    if (c.traced) {
      const Lines lines = trace_lines();
      ASSERT_GE(lines.size(), 3U);
      EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
                (Lines{"fill 200,5000 200,13500 32600,13500 32600,5000", "pline 0,2850 32767,2850",
                       "text 2000,8825 \"A\""}));
    }
  }
  reset_trace();
}

TEST_F(LoadedGsxTest, CountsAreCutToTheArrays) {
  ASSERT_TRUE(block_.open(1));
  block_.control = {6, -1};
  block_.call_as_set();
  block_.int_in.fill('x');
  block_.control = {8, 1, 0, 30000};
  block_.call_as_set();
  EXPECT_EQ(trace_lines(),
            (Lines{"open 1 719", "pline", "text 0,0 \"" + std::string(100, 'x') + "\""}));
}

TEST_F(LoadedGsxTest, EveryCountOfCharactersAndPointsIsPassedOnWhole) {
  // Counts on both sides of the blocks the layer reads at a time, up to the arrays' sizes.
  ASSERT_TRUE(block_.open(1));
  for (std::size_t i = 0; i < block_.int_in.size(); ++i) {
    block_.int_in[i] = static_cast<std::int16_t>('A' + i % 26);
  }
  for (std::size_t i = 0; i < block_.pts_in.size(); ++i) {
    block_.pts_in[i] = static_cast<std::int16_t>(i % 2 ? -static_cast<int>(i) : 1000 + i);
  }
  for (int n = 0; n <= static_cast<int>(block_.int_in.size()); ++n) {
    block_.control = {8, 1, 0, static_cast<std::int16_t>(n)};
    block_.call_as_set();
    std::string expected;
    for (int i = 0; i < n; ++i) expected += static_cast<char>('A' + i % 26);
    ASSERT_EQ(trace_lines().back(), "text 1000,-1 \"" + expected + "\"") << n;
  }
  for (int n : {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 199, 200, 255, 256}) {
    block_.control = {6, static_cast<std::int16_t>(n)};
    block_.call_as_set();
    std::string expected = "pline";
    for (int i = 0; i < n; ++i) {
      expected += " " + std::to_string(1000 + 2 * i) + "," + std::to_string(-(2 * i + 1));
    }
    ASSERT_EQ(trace_lines().back(), expected) << n;
  }
}

TEST_F(LoadedGsxTest, OneWorkstationAtATime) {
  ASSERT_TRUE(block_.open(1));
  ASSERT_TRUE(block_.open(21));  // the screen is closed for the printer
  block_.call(3);
  block_.call(2);
  block_.call(3);  // nothing is open now: not served
  block_.call(2);
  EXPECT_EQ(trace_lines(), (Lines{"open 1 719", "open 21 479", "clear", "close"}));
  EXPECT_EQ(screen_->calls(), (Lines{"open", "close"}));
}

TEST_F(LoadedGsxTest, UnassignedWorkstationLeavesTheBlockAlone) {
  block_.control[2] = 0;
  block_.int_out[0] = 1234;
  block_.call(1, {}, {11});
  EXPECT_EQ(block_.control[2], 0);
  EXPECT_EQ(block_.int_out[0], 1234);
  EXPECT_EQ(trace_lines(), Lines{});
}

TEST_F(LoadedGsxTest, UnloadClosesTheOpenWorkstationAndStopsAnswering) {
  ASSERT_TRUE(block_.open(1));
  gsx_unload();
  EXPECT_EQ(screen_->calls(), (Lines{"open", "close"}));
  EXPECT_FALSE(block_.open(1));
  EXPECT_TRUE(gsx_assigned(1));  // as last loaded
}

}  // namespace
}  // namespace platform::test
