// The plotter workstation: each close writes the picture as an HP-GL program for the 7470A and
// as an SVG preview, the pair under the first number free for both names.

#include "platform/gsx/plotter_driver.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/gsx/hpgl.h"
#include "platform_fixture.h"
#include "support/no_file_writes.h"
#include "support/paper_image.h"

namespace platform::test {
namespace {

TEST(Hpgl, NormalisedPointsFillThePlottingArea) {
  struct Case {
    NormalisedPoint in;
    PlotterPoint out;
  };
  // x * 10300 / 32767 and y * 7650 / 32767, to the nearest unit.
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {{32767, 32767}, {10300, 7650}},
      {{32767, 0}, {10300, 0}},
      {{16384, 16384}, {5150, 3825}},  // 5150.16, 3825.12
      {{2, 2}, {1, 0}},                // 0.63, 0.47
      {{0, 3600}, {0, 840}},           // 840.48: the bottom of the border
      {{2000, 8825}, {629, 2060}},     // 628.68, 2060.36
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in.x) + "," + std::to_string(c.in.y));
    EXPECT_EQ(plotter_point(c.in), c.out);
  }
}

// A picture of every kind of item, and the program it makes.
Picture sample_picture() {
  Picture picture;
  const NormalisedPoint line[] = {{0, 0}, {32767, 32767}, {16384, 0}};
  picture.polyline(line);
  const NormalisedPoint dot[] = {{100, 200}};
  picture.polyline(dot);
  picture.text({2000, 8825}, "A", kPaperMetrics);
  picture.text({16384, 16384},
               "1\x03"
               "2\n",
               kPaperMetrics);
  const NormalisedPoint corners[] = {
      {30000, 30000}, {30000, 30100}, {30100, 30100}, {30100, 30000}};
  picture.fill(corners);
  return picture;
}

// SI: a 370 x 750 cell is 116.3 x 175.1 plotter units; the plotter's cell is 1.5 characters
// wide and 2 high; 0.0025 cm a unit.
const std::string kSampleProgram =
    "IN;\nSP1;\nPA;\nSI0.194,0.219;\n"
    "PU0,0;\nPD10300,7650,5150,0;\n"
    "PU31,47;\nPD;\n"
    "PU629,2060;\nLBA\x03\n"
    "PU5150,3825;\nLB1?2?\x03\n"
    "PU;\nSP0;\n";

TEST(Hpgl, ProgramPlotsLinesAndLabelsAndLeavesFillsOut) {
  EXPECT_EQ(hpgl_program(sample_picture(), kPaperMetrics), kSampleProgram);
  EXPECT_EQ(hpgl_program(Picture{}, kPaperMetrics), "IN;\nSP1;\nPA;\nSI0.194,0.219;\nPU;\nSP0;\n");
}

class PlotterDriverTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    write("ASSIGN.SYS", "11 IBMHP743.SYS\r\n01 IBMHERP3.SYS\r\n:EOA");
    ASSERT_TRUE(gsx_load());
  }

  /// Opens the plotter, draws the items of the sample picture and closes it.
  void plot() {
    ASSERT_TRUE(block_.open(11));
    block_.call(6, {0, 0, 32767, 32767, 16384, 0});
    block_.call(6, {100, 200});
    block_.call(8, {2000, 8825}, {'A'});
    block_.call(8, {16384, 16384}, {'1', 3, '2', '\n'});
    block_.call(25, {}, {0});
    block_.call(9, {30000, 30000, 30000, 30100, 30100, 30100, 30100, 30000});
    block_.call(2);
  }
};

TEST_F(PlotterDriverTest, EachPlotTakesTheFirstNumberFreeForBothNames) {
  struct Case {
    const char* name;
    std::vector<std::string> there;
    std::string number;
  };
  const Case cases[] = {
      {"empty directory", {}, "001"},
      {"program taken", {"vexa-plot-001.hpgl"}, "002"},
      {"preview taken", {"vexa-plot-001.svg"}, "002"},
      {"one of each pair taken", {"vexa-plot-001.hpgl", "vexa-plot-002.svg"}, "003"},
      {"a gap is used", {"vexa-plot-002.hpgl"}, "001"},
      {"the printer's names do not count", {"vexa-print-001.pdf"}, "001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& there : c.there) write(there, "mine");
    plot();
    EXPECT_FALSE(gsx_output_failed());
    const std::string program = "vexa-plot-" + c.number + ".hpgl";
    const std::string preview = "vexa-plot-" + c.number + ".svg";
    std::set<std::string> expected(c.there.begin(), c.there.end());
    expected.insert({program, preview});
    EXPECT_EQ(output_names(), expected);
    EXPECT_EQ(vexa::test::read_file(path(program)), kSampleProgram);
    EXPECT_TRUE(vexa::test::read_file(path(preview)).find("<svg") != std::string::npos);
    for (const std::string& there : c.there) EXPECT_EQ(vexa::test::read_file(path(there)), "mine");
    for (const std::string& name : expected) std::filesystem::remove(path(name));
  }
}

// The preview drawn by rsvg-convert 732 pixels wide: the picture, 729.92 x 542.13 points, lies a
// point in from each edge of a 731.92 x 544.13 image.
void map_to_preview(vexa::test::TracedPoint p, double& x, double& y) {
  const double scale = 732 / 731.92;
  x = (1 + p.x * 729.92 / 32768.0) * scale;
  y = (1 + (32767 - p.y) * 542.13 / 32768.0) * scale;
}

// Whether no pixel on the image's outermost rows and columns is ink: a stroke along an edge is
// drawn whole, inside the image.
bool edges_blank(const vexa::test::GreyImage& image) {
  for (int x = 0; x < image.width; ++x) {
    if (image.at(x, 0) < 250 || image.at(x, image.height - 1) < 250) return false;
  }
  for (int y = 0; y < image.height; ++y) {
    if (image.at(0, y) < 250 || image.at(image.width - 1, y) < 250) return false;
  }
  return true;
}

TEST_F(PlotterDriverTest, PreviewShowsThePicture) {
  if (!vexa::test::have_tool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is missing";
  plot();
  vexa::test::RunOptions options;
  options.directory = directory_;
  options.args = {"-c", "rsvg-convert -w 732 -o preview.png vexa-plot-001.svg"};
  ASSERT_EQ(vexa::test::run_program("/bin/sh", options).status, 0);
  const vexa::test::GreyImage preview = vexa::test::read_png(path("preview.png"));
  const vexa::test::TracedDrawing drawing{
      {{{0, 0}, {32767, 32767}, {16384, 0}}},
      {{2000, 8825}, {2000 + 370, 8825 + 750}, {16384, 16384}, {16384 + 4 * 370, 16384 + 750}}};
  EXPECT_EQ(vexa::test::mismatches(preview, drawing, map_to_preview,
                                   {.ink_below = 200, .clearance = 4.0, .grid_step = 300}),
            std::vector<std::string>{});
  // The picture's edges are drawn (the line from (0, 0) to (32767, 32767) meets two corners of
  // the page), yet nothing is cut at the image's edge.
  EXPECT_TRUE(edges_blank(preview));
}

TEST_F(PlotterDriverTest, PlotThatCannotBeWrittenIsReportedAndLeavesNeitherFile) {
  {
    vexa::test::NoFileWrites no_writes;
    plot();
  }
  EXPECT_TRUE(gsx_output_failed());
  EXPECT_EQ(output_names(), std::set<std::string>{});
  plot();
  EXPECT_FALSE(gsx_output_failed());
  EXPECT_EQ(output_names(), (std::set<std::string>{"vexa-plot-001.hpgl", "vexa-plot-001.svg"}));
}

}  // namespace
}  // namespace platform::test
