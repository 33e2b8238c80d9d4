#include "display/help.h"

#include <string>
#include <vector>

#include "display_fixture.h"
#include "interp/errors.h"
#include "interp/workspace.h"

namespace vexa::test {
namespace {

using Lines = std::vector<std::string>;

/// Text calls of numbered lines first to last of a region, from y = 30000 down by step.
Lines numbered_lines(const std::string& name, int first, int last, int x, int step) {
  Lines lines;
  for (int i = first; i <= last; ++i) {
    std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    lines.push_back(text_line(x, 30000 - (i - first) * step, name + " " + number));
  }
  return lines;
}

Lines joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

/// The trace lines up to the first line of replot_all (the erase of panel A).
Lines before_replot(const Lines& all, int panel_a_base) {
  const std::string fill = "fill 200," + std::to_string(panel_a_base) + " ";
  Lines head;
  for (const std::string& line : all) {
    if (line.starts_with(fill)) {
      head.pop_back();  // its "interior 0"
      break;
    }
    head.push_back(line);
  }
  return head;
}

const Lines kWideErase = erase_lines(200, 4000, 32600, 32600);
const Lines kNarrowErase = erase_lines(200, 7400, 32600, 32600);

TEST_F(DisplayTest, SummaryInTheWideClass) {
  start_screen(kWideAssign, "k");
  open_program_data();
  show_summary();
  EXPECT_EQ(traced(), joined({kWideErase,
                              numbered_lines("summary", 1, 24, 2350, 900),
                              {"pline 8210,31250 24380,31250 24380,27500 8210,27500 8210,31250",
                               wide_message("Press any key to continue"), "key 107"},
                              kWideErase,
                              {wide_message(" ")}}));
}

TEST_F(DisplayTest, SummaryInTheNarrowClassEndsWithTheHelpHint) {
  start_screen(kNarrowAssign, "k");
  open_program_data();
  show_summary();
  EXPECT_EQ(traced(), joined({kNarrowErase,
                              numbered_lines("summary", 1, 12, 400, 1750),
                              {text_line(200, 9000, "For a short summary of command type HELP"),
                               "pline 7060,32100 25387,32100 25387,25800 7060,25800 7060,32100",
                               narrow_message("Press any key to continue"), "key 107"},
                              kNarrowErase,
                              {narrow_message(" ")}}));
}

TEST_F(DisplayTest, HelpPagesInTheWideClass) {
  start_screen(kWideAssign, "xy");
  open_program_data();
  show_help();
  const std::string wait = wide_message("Press any key to continue");
  EXPECT_EQ(before_replot(traced(), 5000), joined({kWideErase,
                                                   numbered_lines("help", 1, 29, 2000, 900),
                                                   {wait, "key 120"},
                                                   kWideErase,
                                                   numbered_lines("help", 30, 43, 2000, 900),
                                                   {wait, "key 121"},
                                                   kWideErase,
                                                   {wide_message(" ")}}));
  EXPECT_EQ(screen_->keys_left(), 0u);
}

TEST_F(DisplayTest, HelpPagesInTheNarrowClassSkipThreeLines) {
  start_screen(kNarrowAssign, "xyz");
  open_program_data();
  show_help();
  const std::string wait = narrow_message("Press any key to continue");
  EXPECT_EQ(before_replot(traced(), 7600), joined({kNarrowErase,
                                                   numbered_lines("help", 1, 13, 400, 1750),
                                                   {wait, "key 120"},
                                                   kNarrowErase,
                                                   numbered_lines("help", 14, 26, 400, 1750),
                                                   {wait, "key 121"},
                                                   kNarrowErase,
                                                   numbered_lines("help", 30, 42, 400, 1750),
                                                   {wait, "key 122"},
                                                   kNarrowErase,
                                                   {narrow_message(" ")}}));
}

TEST_F(DisplayTest, EscAfterAPageOfHelpGoesStraightToThePlots) {
  for (const char* assign : {kWideAssign, kNarrowAssign}) {
    start_screen(assign, std::string("\x1b") + "more");
    open_program_data();
    workspace.panel_part[1] = 'i';
    show_help();
    EXPECT_EQ(screen_->keys_left(), 4u);
    Lines all = traced();
    Lines head = before_replot(all, assign == kWideAssign ? 5000 : 7600);
    ASSERT_GE(head.size(), 4u);
    EXPECT_EQ(head[head.size() - 4], "key 27");
    // Each panel shows again the part it showed.
    Lines names;
    for (const std::string& line : traced_starting("text ")) {
      if (line.ends_with(" \"A\"") || line.ends_with(" \"IB\"") || line.ends_with(" \"C\"")) {
        names.push_back(line.substr(line.rfind(' ') + 1));
      }
    }
    EXPECT_EQ(names, (Lines{"\"A\"", "\"IB\"", "\"C\""}));
    restart();
  }
}

TEST_F(DisplayTest, HelpWithoutTheProgramDataFileIsFatal) {
  start_screen(kWideAssign, "x");
  try {
    show_help();
    FAIL() << "show_help returned";
  } catch (const FatalError& error) {
    EXPECT_STREQ(error.message, "READING PROGRAM FILES");
  }
}

}  // namespace
}  // namespace vexa::test
