// PRINT and PLOT run as a user would: the files they leave, drawn by outside tools, show what
// the trace says was drawn on the printer and the plotter; the screen comes back as it was; and
// a missing device or an output file that cannot be written is a statement error.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/vexa_session.h"
#include "support/paper_image.h"

namespace vexa::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kPrintText = "\n\nPlease wait, printing graphics screen...";
const std::string kPlotText = "\n\nPlease wait, plotting graphics screen...";
// Loading the graphics layer writes a line feed first.
const std::string kLoadText = "\n";

// A few statements that leave a curve in each panel and the imaginary part of B on show.
const std::string kStatements = "A=SINX\nB=GAUSS\nC=A*COS2X\nIB\n";

// The names of vexa's output files in a directory.
std::set<std::string> output_files(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("vexa-p")) names.insert(name);
  }
  return names;
}

// Runs a command line in a directory; its exit status.
int run_tool(const std::string& directory, const std::string& command) {
  RunOptions options;
  options.directory = directory;
  options.args = {"-c", command};
  return run_program("/bin/sh", options).status;
}

// The printer page, drawn by pdftoppm at 144 dots an inch without smoothing: the picture is
// 720 x 540 points from (60.945, 27.64) on an A4 landscape page.
constexpr double kPageDpi = 144;
void map_to_page(TracedPoint p, double& x, double& y) {
  const double scale = kPageDpi / 72;
  x = (60.945 + p.x * 720.0 / 32768) * scale;
  y = (27.64 + (32767 - p.y) * 540.0 / 32768) * scale;
}

// The plot preview drawn by rsvg-convert 1464 pixels wide: the picture, 729.92 x 542.13 points,
// lies a point in from each edge of the 731.92 x 544.13 image.
constexpr int kPreviewWidth = 1464;
constexpr double kPreviewScale = kPreviewWidth / 731.92;
void map_to_preview(TracedPoint p, double& x, double& y) {
  x = (1 + p.x * 729.92 / 32768.0) * kPreviewScale;
  y = (1 + (32767 - p.y) * 542.13 / 32768.0) * kPreviewScale;
}

// The HP-GL drawn by hp2xx at its true size over the plotter's area (0..10300 x 0..7650 plotter
// units), which fills the bitmap; points go to the nearest plotter unit first.
PixelMap map_to_plotter_bitmap(const GreyImage& bitmap) {
  return [&bitmap](TracedPoint p, double& x, double& y) {
    const double ux = std::round(p.x * 10300.0 / 32767);
    const double uy = std::round(p.y * 7650.0 / 32767);
    x = ux / 10300 * bitmap.width;
    y = bitmap.height - uy / 7650 * bitmap.height;
  };
}

// One session with PRINT and then PLOT, run once for all the checks on its files and trace.
class HardCopyRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = std::make_unique<VexaSession>();
    result_ = session_->run(kPastStartUp + kStatements + "PRINT\nPLOT\nQUIT\n");
  }
  static void TearDownTestSuite() { session_.reset(); }

  static std::string file(const std::string& name) { return session_->path(name); }

  static std::unique_ptr<VexaSession> session_;
  static SessionResult result_;
};
std::unique_ptr<VexaSession> HardCopyRun::session_;
SessionResult HardCopyRun::result_;

TEST_F(HardCopyRun, WritesTheNoticesAndOneFileOfEach) {
  EXPECT_EQ(result_.status, 0);
  // Each notice is followed by the name of the file written, once it is written.
  EXPECT_EQ(result_.out,
            kLoadText + kPrintText + " vexa-print-001.pdf" + kPlotText + " vexa-plot-001.hpgl");
  EXPECT_EQ(
      output_files(session_->directory()),
      (std::set<std::string>{"vexa-plot-001.hpgl", "vexa-plot-001.svg", "vexa-print-001.pdf"}));
  EXPECT_TRUE(read_file(file("vexa-print-001.pdf")).starts_with("%PDF-"));
}

TEST_F(HardCopyRun, PdfPageShowsWhatWasPrinted) {
  if (!have_tool("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  ASSERT_EQ(
      run_tool(session_->directory(),
               "pdftoppm -r 144 -gray -aa no -aaVector no -singlefile vexa-print-001.pdf page"),
      0);
  const GreyImage page = read_pnm(file("page.pgm"));
  // One A4 page, landscape: 841.89 x 595.28 points.
  EXPECT_EQ(run_tool(session_->directory(), "pdfinfo vexa-print-001.pdf | grep -qx 'Pages: *1'"),
            0);
  EXPECT_EQ(page.width, static_cast<int>(std::ceil(841.89 * 2)));
  EXPECT_EQ(page.height, static_cast<int>(std::ceil(595.28 * 2)));
  const TracedDrawing drawing = traced_drawing(result_.trace, "open 21 479");
  // The border, and for each panel its axes, its centre mark and its curve in two calls.
  ASSERT_EQ(drawing.lines.size(), 13u);
  EXPECT_EQ(mismatches(page, drawing, map_to_page), Lines{});
}

TEST_F(HardCopyRun, SvgPreviewShowsWhatWasPlotted) {
  if (!have_tool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  ASSERT_EQ(run_tool(session_->directory(), "rsvg-convert -w " + std::to_string(kPreviewWidth) +
                                                " -o preview.png vexa-plot-001.svg"),
            0);
  const GreyImage preview = read_png(file("preview.png"));
  EXPECT_EQ(preview.width, kPreviewWidth);
  EXPECT_NEAR(preview.height, kPreviewWidth * 544.13 / 731.92, 1.0);
  const TracedDrawing drawing = traced_drawing(result_.trace, "open 11 7200");
  ASSERT_EQ(drawing.lines.size(), 13u);
  // Smoothed lines: a line a pixel wide may fall half on each of two pixels.
  EXPECT_EQ(mismatches(preview, drawing, map_to_preview, {.ink_below = 200}), Lines{});
}

TEST_F(HardCopyRun, HpglIsAPlotterProgramThatShowsWhatWasPlotted) {
  const std::string program = read_file(file("vexa-plot-001.hpgl"));
  EXPECT_TRUE(program.starts_with("IN;\nSP1;\nPA;\nSI")) << program.substr(0, 40);
  EXPECT_TRUE(program.ends_with("PU;\nSP0;\n"));
  // Every label is ended by ETX, and the panels' names and scales are labels.
  std::istringstream lines(program);
  int labels = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("LB")) continue;
    ++labels;
    EXPECT_TRUE(line.ends_with('\x03')) << line;
  }
  EXPECT_GE(labels, 3);
  if (!have_tool("hp2xx")) GTEST_SKIP() << "hp2xx is not installed";
  ASSERT_EQ(run_tool(session_->directory(),
                     "hp2xx -q -m pbm -t -x 0 -X 10300 -y 0 -Y 7650 -d 100 -f plot.pbm "
                     "vexa-plot-001.hpgl"),
            0);
  const GreyImage bitmap = read_pnm(file("plot.pbm"));
  // 257.5 x 191.25 mm at 100 dots an inch.
  EXPECT_NEAR(bitmap.width, 1014, 8);
  EXPECT_NEAR(bitmap.height, 753, 8);
  const TracedDrawing drawing = traced_drawing(result_.trace, "open 11 7200");
  EXPECT_EQ(mismatches(bitmap, drawing, map_to_plotter_bitmap(bitmap)), Lines{});
}

// The lines drawn on the device: from its open to its close, both left out.
Lines device_lines(const Lines& trace, const std::string& device_open) {
  const Lines from_open = lines_from(trace, device_open);
  if (from_open.empty()) return {};
  return {from_open.begin() + 1, std::find(from_open.begin(), from_open.end(), "close")};
}

// The lines after the device's close up to the next key: the screen rebuilt.
Lines rebuilt_screen(const Lines& trace, const std::string& device_open) {
  const Lines after = lines_from(lines_from(trace, device_open), "close");
  if (after.empty()) return {};
  return {after.begin() + 1, std::find_if(after.begin() + 1, after.end(), [](const auto& line) {
            return line.starts_with("key");
          })};
}

// The panels as drawn: each panel's name, axes, scale texts and values.
Lines panel_lines(const Lines& lines) {
  return only(lines, {"pline 4000,", "text 2000,", "text 1630,", "text 3060,"});
}

bool is_history_row(const std::string& line) {
  return line.starts_with("text 0,900 ") || line.starts_with("text 0,1750 ");
}

TEST_F(HardCopyRun, ScreenComesBackWithTheSamePanelsAndBlankHistory) {
  EXPECT_EQ(only(result_.trace, {"open", "close"}),
            (Lines{"open 1 719", "close", "open 21 479", "close", "open 1 719", "close",
                   "open 11 7200", "close", "open 1 719", "close"}));
  for (const std::string device : {"open 21 479", "open 11 7200"}) {
    SCOPED_TRACE(device);
    const Lines rebuilt = rebuilt_screen(result_.trace, device);
    ASSERT_GE(rebuilt.size(), 6u);
    EXPECT_EQ(Lines(rebuilt.begin(), rebuilt.begin() + 5),
              (Lines{"open 1 719", "clear", "pline 0,2850 32767,2850", "pline 0,3900 32767,3900",
                     "pline 0,2850 0,32767 32767,32767 32767,2850"}));
    EXPECT_TRUE(rebuilt[5].starts_with("text 100,3050 ")) << rebuilt[5];  // the message line
    // The device was given the panels as they were, IB among them, and the screen gets them
    // again.
    const Lines copied = panel_lines(device_lines(result_.trace, device));
    EXPECT_NE(std::find(copied.begin(), copied.end(), "text 1630,18025 \"IB\""), copied.end());
    EXPECT_EQ(panel_lines(rebuilt), copied);
    EXPECT_EQ(std::count_if(rebuilt.begin(), rebuilt.end(), is_history_row), 0);
  }
  // The history rows were in use before: blank after the copy is a change.
  EXPECT_GT(std::count_if(result_.trace.begin(), result_.trace.end(), is_history_row), 0);
}

// The message line's text call starts with the message.
bool shows_message(const std::string& line, const std::string& message) {
  return line.starts_with("text 100,3050 \"" + message + " ");
}

// Where the first line that shows the message is, or the end.
Lines::const_iterator find_message(const Lines& lines, const std::string& message) {
  return std::find_if(lines.begin(), lines.end(),
                      [&](const std::string& line) { return shows_message(line, message); });
}

TEST_F(HardCopyRun, MessageLineAndStandardErrorNameTheFileWritten) {
  for (const char* notice : {"PRINTED vexa-print-001.pdf", "PLOTTED vexa-plot-001.hpgl"}) {
    SCOPED_TRACE(notice);
    const auto message = find_message(result_.trace, notice);
    ASSERT_NE(message, result_.trace.end());
    EXPECT_NE(*(message - 1), "bell");  // a notice, not an error
  }
  // PRINT and PLOT are the input's lines 8 and 9, after the three start-up keys and four
  // statements.
  EXPECT_EQ(result_.err,
            "vexa: line 8: PRINT: PRINTED vexa-print-001.pdf\n"
            "vexa: line 9: PLOT: PLOTTED vexa-plot-001.hpgl\n");
}

TEST(HardCopyFaults, DeviceNotAssignedLeavesTheScreenOpenAndTheProgramRunning) {
  struct Case {
    std::string assign_sys;
    std::string command;
    std::string message;
  };
  for (const Case& c :
       {Case{"21 DD3EPSNL.SYS\r\n01 IBMHERP3.SYS\r\n:EOA", "PLOT", "NO PLOTTER ASSIGNED"},
        Case{"11 IBMHP743.SYS\r\n01 IBMHERP3.SYS\r\n:EOA", "PRINT", "NO PRINTER ASSIGNED"}}) {
    SCOPED_TRACE(c.command);
    VexaSession session(c.assign_sys);
    const SessionResult result =
        session.run(kPastStartUp + "A=SINX\n" + c.command + "\nB=COSX\nQUIT\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kLoadText + "\a");  // no notice, the error's beep
    EXPECT_EQ(output_files(session.directory()), std::set<std::string>{});
    EXPECT_EQ(only(result.trace, {"open", "close"}), (Lines{"open 1 719", "close"}));
    const auto message = find_message(result.trace, c.message);
    ASSERT_NE(message, result.trace.end());
    EXPECT_EQ(*(message - 1), "bell");
    // The next statement runs as usual.
    EXPECT_NE(std::find(message, result.trace.end(), "text 0,900 \"B=COSX\""), result.trace.end());
  }
}

// Under a file size limit of 0 (its signal ignored) every write to a file fails, for root too;
// the trace goes through a pipe, which the limit does not touch.
const std::string kNoFileWrites =
    "trap '' XFSZ; exec 4>&1; "
    "{ ulimit -f 0; GSX_TRACE=/dev/fd/3 exec \"$VEXA\" 3>&1 1>&4 4>&-; } | cat > trace.txt";

TEST(HardCopyFaults, OutputThatCannotBeWrittenIsReportedOnceTheScreenIsBack) {
  VexaSession session;
  const SessionResult result =
      session.run_shell(kNoFileWrites, kPastStartUp + kStatements + "PRINT\nPLOT\nQUIT\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kLoadText + kPrintText + "\a" + kPlotText + "\a");
  // Nothing is left behind half written.
  EXPECT_EQ(output_files(session.directory()), std::set<std::string>{});
  EXPECT_EQ(only(result.trace, {"open", "close"}),
            (Lines{"open 1 719", "close", "open 21 479", "close", "open 1 719", "close",
                   "open 11 7200", "close", "open 1 719", "close"}));
  struct Case {
    std::string device;
    std::string message;
  };
  for (const Case& c : {Case{"open 21 479", "ERROR WRITING PRINTER FILE"},
                        Case{"open 11 7200", "ERROR WRITING PLOTTER FILE"}}) {
    SCOPED_TRACE(c.device);
    // The screen is rebuilt with the panels as they were, then the error is shown on it.
    const Lines after = lines_from(lines_from(result.trace, c.device), "close");
    const auto message = find_message(after, c.message);
    ASSERT_NE(message, after.end());
    EXPECT_EQ(*(message - 1), "bell");
    const Lines rebuilt = rebuilt_screen(result.trace, c.device);
    ASSERT_FALSE(rebuilt.empty());
    EXPECT_EQ(rebuilt.front(), "open 1 719");
    EXPECT_EQ(panel_lines(Lines(after.begin(), message)),
              panel_lines(device_lines(result.trace, c.device)));
  }
}

}  // namespace
}  // namespace vexa::test
