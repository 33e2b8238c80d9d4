// Statements typed at the prompt and what they show, run as a user would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "e2e/vexa_session.h"

namespace vexa::test {
namespace {

// The points of a curve in A's panel of the 90-column class: x = 4000 + 100 i, the values
// scaled between min and max over the 8400 units of the panel's height from its base 5000.
std::vector<std::pair<int, int>> curve_of_a(const std::vector<double>& values, double min,
                                            double max) {
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i < 256; ++i) {
    points.emplace_back(4000 + 100 * i, 5000 + static_cast<int>(std::trunc((values[i] - min) *
                                                                           8400 / (max - min))));
  }
  return points;
}

// Table t of the built vexa.dat: 256 little-endian doubles at offset 2048 t.
std::vector<double> waveform_table(int t) {
  const std::string bytes = read_file(build_path("vexa.dat")).substr(2048 * t, 2048);
  std::vector<double> values(256);
  for (int i = 0; i < 256; ++i) {
    std::uint64_t bits = 0;
    for (int k = 7; k >= 0; --k) bits = bits << 8 | static_cast<unsigned char>(bytes[8 * i + k]);
    std::memcpy(&values[i], &bits, 8);
  }
  return values;
}

std::string pline(const std::vector<std::pair<int, int>>& points, int first, int last) {
  std::ostringstream line;
  line << "pline";
  for (int i = first; i <= last; ++i) line << ' ' << points[i].first << ',' << points[i].second;
  return line.str();
}

TEST(Statements, SinxIsPlottedInThePanelOfA) {
  VexaSession session;
  const SessionResult result = session.run(key_script("sinx"));
  ASSERT_EQ(result.status, 0);
  const std::vector<double> sinx = waveform_table(0);
  const auto [min, max] = std::minmax_element(sinx.begin(), sinx.end());
  EXPECT_NEAR(*min, -1.0, 1e-15);
  EXPECT_NEAR(*max, 1.0, 1e-15);
  const auto points = curve_of_a(sinx, *min, *max);
  const std::vector<std::string> plot = lines_from(result.trace, "fill 200,5000 ");
  ASSERT_GE(plot.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(plot.begin(), plot.begin() + 9),
            (std::vector<std::string>{
                "fill 200,5000 200,13500 32600,13500 32600,5000",
                "pline 4000,13400 4000,5000 29600,5000",
                "text 2000,8825 \"A\"",
                "text 16708,4190 \"0\"",
                "pline 16800,5000 16800,5400",
                "text 3060,5187 \"-1\"",
                "text 3060,12650 \" 1\"",
                pline(points, 0, 199),
                pline(points, 199, 255),
            }));
}

TEST(Statements, AnErrorBeepsAndShowsItsMessage) {
  VexaSession session;
  const SessionResult result = session.run(key_script("failed_statements"));
  EXPECT_EQ(result.out, "\n\a\a");
  const std::vector<std::string> after = lines_from(result.trace, "key 78");  // the N of SIN
  const std::vector<std::string> shown = only(after, {"bell", "text 100,3050 "});
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0], "bell");
  EXPECT_EQ(shown[1], message_call_wide("FUNCTION NOT FOUND"));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), message_call_wide("ILLEGAL SYNTAX")), 1);
  EXPECT_TRUE(only(after, {"pline 4000,13400"}).empty());  // nothing replotted
}

TEST(Statements, EveryStatementStartsWithAllTemporariesAndLiteralSlotsFree) {
  // Each failing statement holds four temporaries and one literal slot when B/0 fails: three of
  // them would use up the ten temporaries, and ten literals need every slot.
  VexaSession session;
  const SessionResult result = session.run(key_script("temporaries_freed"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "\n\a\a\a");
  const std::vector<std::string> messages = only(result.trace, {"text 100,3050 "});
  EXPECT_EQ(std::count(messages.begin(), messages.end(), message_call_wide("DIVIDE BY ZERO")), 3);
  // A holds 10 everywhere: both labels of A's panel show it.
  const std::vector<std::string> labels =
      only(lines_from(result.trace, "fill 200,5000 "), {"text 1580,"});
  EXPECT_EQ(labels,
            (std::vector<std::string>{"text 1580,5187 \"1E+001\"", "text 1580,12650 \"1E+001\""}));
}

TEST(Statements, ALineOfBlanksIsANoticeWithoutABeep) {
  VexaSession session;
  const SessionResult result = session.run(key_script("blank_line"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "\n");
  const std::vector<std::string> messages = only(result.trace, {"text 100,3050 "});
  EXPECT_NE(std::find(messages.begin(), messages.end(), message_call_wide("EMPTY string")),
            messages.end());
  EXPECT_TRUE(only(result.trace, {"bell"}).empty());
}

TEST(Statements, ModeCommandsShowTheirIndicators) {
  VexaSession session;
  const SessionResult result = session.run(key_script("mode_commands"));
  const std::vector<std::string> messages = only(result.trace, {"text 100,3050 "});
  for (const std::string& expected :
       {message_call_wide(" ", true), message_call_wide(" ", true, true),
        message_call_wide(" ", true, true, true),
        message_call_wide("COMPLEX [ON/OFF] ONLY", true, true, true)}) {
    EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end()) << expected;
  }
  EXPECT_EQ(result.out, "\n\a");
}

TEST(Statements, OperationsShowProgressAndLeaveABlankMessageLine) {
  VexaSession session;
  const SessionResult result = session.run(key_script("operations"));
  EXPECT_EQ(result.status, 0);
  const std::vector<std::string> messages = only(result.trace, {"text 100,3050 "});
  for (const std::string& expected :
       {message_call_wide("product"), message_call_wide("ft"), message_call_wide(" ", true),
        message_call_wide("convolution integral"),
        message_call_wide("converting to amp/phase", true),
        message_call_wide("ABS NOT COMPLEX", true)}) {
    EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end()) << expected;
  }
  EXPECT_EQ(result.out, "\n\a");  // only ABS refused
  // C's panel: the transform's real part plotted at C's base.
  EXPECT_FALSE(only(result.trace, {"pline 4000,31800 4000,23400 29600,23400"}).empty());
}

}  // namespace
}  // namespace vexa::test
