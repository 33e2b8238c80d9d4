#include "display/hard_copy.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/gsx_binding.h"
#include "display/screen_layout.h"
#include "display_fixture.h"
#include "interp/errors.h"
#include "interp/workspace.h"
#include "platform/screen_backend.h"
#include "support/no_file_writes.h"
#include "support/null_screen.h"

namespace vexa::test {
namespace {

using Lines = std::vector<std::string>;

/// Trace lines that open or close a workstation, draw a panel name or a frame or border line.
Lines outline(const Lines& all) {
  Lines selected;
  for (const std::string& line : all) {
    bool name = line.ends_with(" \"A\"") || line.ends_with(" \"IB\"") || line.ends_with(" \"C\"");
    bool frame = line.starts_with("pline 0,");
    if (line.starts_with("open") || line == "close" || line == "clear" || name || frame) {
      selected.push_back(line);
    }
  }
  return selected;
}

/// Runs hard_copy to the end of its statement: how the statement ended.
StatementAbort copy_ending(int workstation, const char* text) {
  try {
    hard_copy(workstation, text);
  } catch (const StatementAbort& abort) {
    return abort;
  }
}

/// The lines joined.
Lines joined(Lines first, const Lines& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST_F(DisplayTest, PrintCopiesThePanelsToThePrinterAndRebuildsTheScreen) {
  // The screens as start_graphics draws them, and the device's border.
  const Lines hercules = {"open 1 719", "clear", "pline 0,2850 32767,2850",
                          "pline 0,3900 32767,3900", "pline 0,2850 0,32767 32767,32767 32767,2850"};
  const Lines cga = {"open 1 639", "clear", "pline 0,5400 32767,5400", "pline 0,7300 32767,7300",
                     "pline 0,5400 0,32767 32767,32767 32767,5400"};
  const Lines border = {"clear", "pline 0,3600 0,32767 32767,32767 32767,3600 0,3600"};
  // The panel names, placed by the character size of the open workstation: the Hercules screen
  // and the devices share one (370 by 750); under the CGA screen (410 by 1600) the device keeps
  // the screen's panels but places the names by its own size.
  const Lines hercules_names = {text_line(2000, 8825, "A"), text_line(1630, 18025, "IB"),
                                text_line(2000, 27225, "C")};
  const Lines cga_names_on_device = {text_line(2000, 11175, "A"), text_line(1630, 19475, "IB"),
                                     text_line(2000, 27775, "C")};
  const Lines cga_names = {text_line(2000, 10750, "A"), text_line(1590, 19050, "IB"),
                           text_line(2000, 27350, "C")};
  const std::string cga_assign =
      "01 IBMBLMP3.SYS\r\n21 DD3EPSNL.SYS\r\n11 IBMHP743.SYS\r\n:EOA\r\n";
  struct Case {
    const char* assign;
    int workstation;
    const char* text;
    Lines copy;     // from the device's open to its close
    Lines rebuilt;  // the screen after it
    const char* file;
    const char* notice;
  };
  const Case cases[] = {
      {kWideAssign, kPrinterWorkstation, "\n\nPlease wait, printing graphics screen...",
       joined(joined({"open 21 479"}, border), hercules_names), joined(hercules, hercules_names),
       "vexa-print-001.pdf", "PRINTED vexa-print-001.pdf"},
      {kWideAssign, kPlotterWorkstation, "\n\nPlease wait, plotting graphics screen...",
       joined(joined({"open 11 7200"}, border), hercules_names), joined(hercules, hercules_names),
       "vexa-plot-001.hpgl", "PLOTTED vexa-plot-001.hpgl"},
      {cga_assign.c_str(), kPrinterWorkstation, "\n\nPlease wait, printing graphics screen...",
       joined(joined({"open 21 479"}, border), cga_names_on_device), joined(cga, cga_names),
       "vexa-print-002.pdf", "PRINTED vexa-print-002.pdf"},
      {cga_assign.c_str(), kPlotterWorkstation, "\n\nPlease wait, plotting graphics screen...",
       joined(joined({"open 11 7200"}, border), cga_names_on_device), joined(cga, cga_names),
       "vexa-plot-002.hpgl", "PLOTTED vexa-plot-002.hpgl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copy.front() + " under " + c.rebuilt.front());
    start_screen(c.assign);
    workspace.panel_part[1] = 'i';
    screen_->clear_record();
    const StatementAbort end = copy_ending(c.workstation, c.text);
    // The notice ends the statement without a beep and names the file; so does the console.
    EXPECT_STREQ(end.message, c.notice);
    EXPECT_FALSE(end.beep);
    EXPECT_EQ(screen_->console(), std::string(c.text) + " " + c.file);
    EXPECT_EQ(outline(traced()), joined(joined({"close"}, c.copy), joined({"close"}, c.rebuilt)));
    EXPECT_EQ(workspace.panel_part[1], 'i');
    EXPECT_TRUE(workstation_answers());
    restart();
  }
}

TEST_F(DisplayTest, ConsoleTextComesOnceTheScreenIsClosedAndBeforeTheDeviceOpens) {
  // A back end that takes the trace as it stands when console text is written.
  struct ConsoleWatch final : NullScreen {
    std::function<void()> on_console;
    void console_write(std::string_view) override { on_console(); }
  };
  auto watch = std::make_unique<ConsoleWatch>();
  Lines traced_before_text;
  // The first console text, the notice; the file's name follows once it is written.
  watch->on_console = [&] {
    if (traced_before_text.empty()) traced_before_text = traced();
  };
  write_assign(kWideAssign);
  platform::install_screen_backend(std::move(watch));
  start_graphics();
  mark_trace();
  copy_ending(kPrinterWorkstation, "\n\nPlease wait, printing graphics screen...");
  EXPECT_EQ(traced_before_text, Lines{"close"});
}

TEST_F(DisplayTest, HardCopyWithoutItsDeviceLeavesTheScreenAsItWas) {
  struct Case {
    int workstation;
    const char* message;
  };
  for (const Case& c : {Case{kPrinterWorkstation, "NO PRINTER ASSIGNED"},
                        Case{kPlotterWorkstation, "NO PLOTTER ASSIGNED"}}) {
    start_screen(kNarrowAssign);
    try {
      hard_copy(c.workstation, "\n\nPlease wait...");
      FAIL() << "hard_copy returned";
    } catch (const StatementAbort& abort) {
      EXPECT_STREQ(abort.message, c.message);
      EXPECT_TRUE(abort.beep);
    }
    EXPECT_EQ(traced(), Lines{});
    EXPECT_TRUE(workstation_answers());
    restart();
  }
}

TEST_F(DisplayTest, OutputThatCannotBeWrittenFailsTheStatementOnTheRebuiltScreen) {
  struct Case {
    int workstation;
    const char* message;
    const char* file;
  };
  for (const Case& c :
       {Case{kPrinterWorkstation, "ERROR WRITING PRINTER FILE", "vexa-print-001.pdf"},
        Case{kPlotterWorkstation, "ERROR WRITING PLOTTER FILE", "vexa-plot-001.svg"}}) {
    start_screen(kWideAssign);
    workspace.panel_part[1] = 'i';
    screen_->clear_record();
    try {
      NoFileWrites no_writes;
      hard_copy(c.workstation, "\n\nPlease wait...");
      ADD_FAILURE() << "hard_copy returned";
    } catch (const StatementAbort& abort) {
      EXPECT_STREQ(abort.message, c.message);
      EXPECT_TRUE(abort.beep);
    }
    EXPECT_EQ(screen_->console(), "\n\nPlease wait...");
    // The screen was closed for the copy and is open again, with the panels as they were.
    EXPECT_TRUE(workstation_answers());
    ASSERT_FALSE(screen_->calls().empty());
    EXPECT_EQ(screen_->calls().front(), "close");
    EXPECT_EQ(std::count(screen_->calls().begin(), screen_->calls().end(), "open"), 1);
    EXPECT_EQ(workspace.panel_part[1], 'i');
    EXPECT_FALSE(std::filesystem::exists(c.file));
    // Once files can be written again, so can the copy.
    copy_ending(c.workstation, "\n\nPlease wait...");
    EXPECT_TRUE(std::filesystem::exists(c.file));
    restart();
  }
}

}  // namespace
}  // namespace vexa::test
