#include "display/hard_copy.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "display/gsx_binding.h"
#include "display_fixture.h"
#include "interp/errors.h"
#include "interp/workspace.h"
#include "support/no_file_writes.h"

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

TEST_F(DisplayTest, PrintCopiesThePanelsToThePrinterAndRebuildsTheScreen) {
  struct Case {
    int workstation;
    const char* text;
    std::string open_line;
  };
  for (const Case& c :
       {Case{kPrinterWorkstation, "\n\nPlease wait, printing graphics screen...", "open 21 479"},
        Case{kPlotterWorkstation, "\n\nPlease wait, plotting graphics screen...",
             "open 11 7200"}}) {
    start_screen(kWideAssign);
    workspace.panel_part[1] = 'i';
    screen_->clear_record();
    hard_copy(c.workstation, c.text);
    EXPECT_EQ(screen_->console(), c.text);
    const Lines panels = {text_line(2000, 8825, "A"), text_line(1630, 18025, "IB"),
                          text_line(2000, 27225, "C")};
    Lines expected = {"close", c.open_line, "clear",
                      "pline 0,3600 0,32767 32767,32767 32767,3600 0,3600"};
    expected.insert(expected.end(), panels.begin(), panels.end());
    expected.insert(expected.end(),
                    {"close", "open 1 719", "clear", "pline 0,2850 32767,2850",
                     "pline 0,3900 32767,3900", "pline 0,2850 0,32767 32767,32767 32767,2850"});
    expected.insert(expected.end(), panels.begin(), panels.end());
    EXPECT_EQ(outline(traced()), expected);
    EXPECT_EQ(workspace.panel_part[1], 'i');
    EXPECT_TRUE(workstation_open());
    restart();
  }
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
    EXPECT_TRUE(workstation_open());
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
    EXPECT_TRUE(workstation_open());
    ASSERT_FALSE(screen_->calls().empty());
    EXPECT_EQ(screen_->calls().front(), "close");
    EXPECT_EQ(std::count(screen_->calls().begin(), screen_->calls().end(), "open"), 1);
    EXPECT_EQ(workspace.panel_part[1], 'i');
    EXPECT_FALSE(std::filesystem::exists(c.file));
    // Once files can be written again, so can the copy.
    hard_copy(c.workstation, "\n\nPlease wait...");
    EXPECT_TRUE(std::filesystem::exists(c.file));
    restart();
  }
}

}  // namespace
}  // namespace vexa::test
