/*
 * Checks opening, closing, character sizes and drawing by the trace lines and console text they
 * produce. Most tests call start_screen, which marks the trace after the opening, so their
 * expected lists hold only what the test itself caused. The workstation and layout are global
 * state, so a loop that reopens the screen must restart between cases.
 */
#include "display/gsx_binding.h"

#include <string>
#include <vector>

#include "display/screen_layout.h"
#include "display_fixture.h"
#include "interp/errors.h"

namespace vexa::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(DisplayTest, OpeningLoadsTheLayerAndSetsTheClassOfTheScreen) {
  struct Case {
    const char* assign;
    std::string open_line;
    int char_width;
    int line_pitch;
  };
  for (const Case& c :
       {Case{kWideAssign, "open 1 719", 370, 750}, Case{kNarrowAssign, "open 1 639", 410, 1600}}) {
    write_assign(c.assign);
    RecordingScreen& screen = script_keys("");
    mark_trace();
    // Called directly, not through start_screen, so that the opening's lines fall after the mark.
    open_workstation(kScreenWorkstation);
    // The first request is not answered: a line feed, the layer is loaded, the request repeated.
    EXPECT_EQ(screen.console(), "\n");
    EXPECT_EQ(traced(), (Lines{c.open_line, "clear"}));
    EXPECT_EQ(screen_layout.char_width, c.char_width);
    EXPECT_EQ(screen_layout.line_pitch, c.line_pitch);
    // Unloads the layer as well; otherwise the next case would be answered at once and write no
    // line feed.
    restart();
  }
}

TEST_F(DisplayTest, OpeningAnsweredAtOnceWritesNothingToTheConsole) {
  start_screen();
  // Closing ends the workstation but leaves the layer loaded, so the opening below needs no second
  // request.
  close_workstation();
  screen_->clear_record();
  open_workstation(kScreenWorkstation);
  EXPECT_EQ(screen_->console(), "");
  EXPECT_EQ(traced(), (Lines{"close", "open 1 719", "clear"}));
}

// No ASSIGN.SYS is written here. The console holds just the line feed of the first request, as the
// error text travels in the exception.
TEST_F(DisplayTest, NoAssignFileEndsWithErrorLoadingGsx) {
  RecordingScreen& screen = script_keys("");
  try {
    open_workstation(kScreenWorkstation);
    FAIL() << "open_workstation returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_STREQ(end.console_text, "\nERROR LOADING GSX");
  }
  EXPECT_EQ(screen.console(), "\n");
  EXPECT_FALSE(workstation_answers());
}

TEST_F(DisplayTest, UnassignedWorkstationDoesNotAnswer) {
  start_screen(kNarrowAssign);
  close_workstation();
  // The layer is loaded, but this ASSIGN.SYS lists only the screen, so the request ends the
  // program with status 1; -1 would mean nothing was thrown.
  EXPECT_EQ(program_end_status([] { open_workstation(kPrinterWorkstation); }), 1);
}

TEST(CharacterSize, FollowsTheLargestXRaster) {
  // An unknown width is what becomes "UNDEFINED GRAPHICS CARD"; the drivers never report one.
  struct Case {
    int largest_x;
    bool known;
    int char_width;
    int line_pitch;
  };
  // Widths match exactly, not by range: 640 is unknown although it lies between 639 and 719.
  for (const Case& c :
       {Case{479, true, 370, 750}, Case{719, true, 370, 750}, Case{7200, true, 370, 750},
        Case{639, true, 410, 1600}, Case{640, false, 0, 0}, Case{0, false, 0, 0}}) {
    screen_layout = ScreenLayout{};
    // Zeroed so that a known width passes only if the call itself sets both values; an unknown one
    // must leave 0.
    screen_layout.char_width = 0;
    screen_layout.line_pitch = 0;
    EXPECT_EQ(set_character_size(c.largest_x), c.known) << c.largest_x;
    EXPECT_EQ(screen_layout.char_width, c.char_width) << c.largest_x;
    EXPECT_EQ(screen_layout.line_pitch, c.line_pitch) << c.largest_x;
  }
  // This test has no fixture to put the global layout back.
  screen_layout = ScreenLayout{};
}

TEST_F(DisplayTest, ResetForgetsTheOpenWorkstation) {
  start_screen();
  reset_gsx_binding();
  close_workstation();  // the binding starts afresh: nothing is open to close
  EXPECT_EQ(traced(), Lines{});
}

TEST_F(DisplayTest, CloseIsHarmlessWhenNothingIsOpen) {
  // Runs before start_screen sets the mark, so it only has to return; of the two closes below,
  // just the first is traced.
  close_workstation();
  start_screen();
  close_workstation();
  close_workstation();
  EXPECT_EQ(traced(), (Lines{"close"}));
}

/// The trace line of a polyline through points first to last of a ramp (x = 10 i, y = i).
std::string ramp_line(int first, int last) {
  // Both ends are included: ramp_line(0, 1) gives "pline 0,0 10,1".
  std::string line = "pline";
  for (int i = first; i <= last; ++i)
    line += " " + std::to_string(10 * i) + "," + std::to_string(i);
  return line;
}

TEST_F(DisplayTest, PolylinesGoInBatchesOfTwoHundredJoinedAtTheirEnds) {
  start_screen();
  struct Case {
    int n;
    Lines expected;
  };
  // A batch holds at most 200 points and the next one repeats its last point, so the line has no
  // gap. Each further full batch thus advances by 199: 400 points go as 0 to 199, 199 to 398 and
  // 398 to 399.
  const Case cases[] = {
      {2, {ramp_line(0, 1)}},
      {200, {ramp_line(0, 199)}},
      {201, {ramp_line(0, 199), ramp_line(199, 200)}},
      {256, {ramp_line(0, 199), ramp_line(199, 255)}},
      {400, {ramp_line(0, 199), ramp_line(199, 398), ramp_line(398, 399)}},
  };
  GsxPoint points[400];
  for (int i = 0; i < 400; ++i) points[i] = gsx_point(10 * i, i);
  for (const Case& c : cases) {
    mark_trace();
    draw_polyline(c.n, points);
    EXPECT_EQ(traced(), c.expected) << c.n;
  }
}

TEST_F(DisplayTest, TextSendsExactlyNCharactersAsUnsignedCodes) {
  start_screen();
  // The count of 4 takes A, B, the byte E9 and the quote, and leaves out the x. A count of 0 still
  // makes a text call, with an empty string.
  draw_text("AB\xE9\"x", 120, 340, 4);
  draw_text("ignored", 5, 6, 0);
  EXPECT_EQ(traced(), (Lines{"text 120,340 \"AB\\xE9\\\"\"", "text 5,6 \"\""}));
}

TEST_F(DisplayTest, EraseSetsTheHollowInteriorThenFillsFourCorners) {
  start_screen();
  erase_rectangle(200, 5000, 32600, 13500);
  EXPECT_EQ(traced(), erase_lines(200, 5000, 32600, 13500));
  // Spelled out as a literal because erase_lines builds the expected text above; this pins the
  // corner order independently of that helper.
  EXPECT_EQ(traced()[1], "fill 200,5000 200,13500 32600,13500 32600,5000");
}

}  // namespace
}  // namespace vexa::test
