#include "display/message_line.h"

#include <string>
#include <vector>

#include "display/screen_layout.h"
#include "display_fixture.h"
#include "interp/workspace.h"

namespace vexa::test {
namespace {

struct MessageCase {
  const char* assign;
  const char* text;
  std::int16_t suppress, fast, complex;
  std::string expected;  ///< the whole trace line
};

// Columns count from 0: "*SUPP*" 41-46, "*FAST*" 51-56, "*COMPLEX*" 61-69, the version text
// 80-88 of 89 characters or 72-78 of 79.
const std::string kSixty = "012345678901234567890123456789012345678901234567890123456789";

const MessageCase kMessageCases[] = {
    {kWideAssign, " ", 1, 0, 0, "text 100,3050 \"" + spaces(80) + "VEXA v1.5\""},
    {kWideAssign, "abc", 0, 1, 1,
     "text 100,3050 \"abc" + spaces(38) + "*SUPP*" + spaces(4) + "*FAST*" + spaces(4) +
         "*COMPLEX*" + spaces(10) + "VEXA v1.5\""},
    {kWideAssign, "", 1, 1, 0,
     "text 100,3050 \"" + spaces(51) + "*FAST*" + spaces(23) + "VEXA v1.5\""},
    {kWideAssign, kSixty.c_str(), 1, 0, 0,
     "text 100,3050 \"" + kSixty.substr(0, 48) + spaces(32) + "VEXA v1.5\""},
    {kWideAssign, kSixty.c_str(), 0, 0, 0,
     "text 100,3050 \"" + kSixty.substr(0, 41) + "*SUPP*" + "7" + spaces(32) + "VEXA v1.5\""},
    {kNarrowAssign, " ", 1, 0, 0, "text 200,5600 \"" + spaces(72) + "VEXA1.5\""},
    {kNarrowAssign, "abc", 0, 1, 1,
     "text 200,5600 \"abc" + spaces(38) + "*SUPP*" + spaces(4) + "*FAST*" + spaces(4) +
         "*COMPLEX*" + spaces(2) + "VEXA1.5\""},
    {kNarrowAssign, kSixty.c_str(), 1, 0, 1,
     "text 200,5600 \"" + kSixty.substr(0, 48) + spaces(13) + "*COMPLEX*" + spaces(2) +
         "VEXA1.5\""},
};

TEST_F(DisplayTest, MessageLineHoldsTextIndicatorsAndVersion) {
  for (const MessageCase& c : kMessageCases) {
    start_screen(c.assign);
    workspace.suppress_flag = c.suppress;
    workspace.fast_conv_flag = c.fast;
    workspace.complex_flag = c.complex;
    show_message(c.text);
    EXPECT_EQ(traced(), std::vector<std::string>{c.expected}) << c.text;

    char line[90];
    compose_message_line(c.text, line);
    EXPECT_EQ(std::string(line).size(), wide_class() ? 89u : 79u);
    restart();
  }
}

TEST_F(DisplayTest, AReportIsShownAsAMessageAndPassedToTheReporterAlone) {
  static std::vector<std::string> reported;
  reported.clear();
  start_screen();
  show_report("DIVIDE BY ZERO");  // no reporter yet: only shown
  EXPECT_EQ(replace_message_reporter([](const char* message) { reported.push_back(message); }),
            nullptr);
  show_message("convolution integral");  // a progress text is not reported
  show_report("EMPTY string");
  EXPECT_EQ(reported, std::vector<std::string>{"EMPTY string"});
  EXPECT_EQ(traced(), (std::vector<std::string>{wide_message("DIVIDE BY ZERO"),
                                                wide_message("convolution integral"),
                                                wide_message("EMPTY string")}));
  replace_message_reporter(nullptr);
}

TEST_F(DisplayTest, BeepRingsTheConsoleBell) {
  start_screen();
  beep();
  EXPECT_EQ(screen_->console(), "\n\a");
  EXPECT_EQ(traced(), std::vector<std::string>{"bell"});
}

}  // namespace
}  // namespace vexa::test
