// The HELP pages, the opening summary and the title pages as the running program draws them,
// checked line by line against the texts in data/ and the layout of each screen class.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "e2e/vexa_session.h"

namespace vexa::test {
namespace {

/// The lines of a text file of data/.
std::vector<std::string> data_lines(const std::string& name) {
  std::istringstream in(read_file(std::string(VEXA_SOURCE_DIR) + "/data/" + name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// A text call as the trace writes it ('"' and '\' escaped).
std::string text_call(int x, int y, const std::string& text) {
  std::string quoted;
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return "text " + std::to_string(x) + "," + std::to_string(y) + " \"" + quoted + "\"";
}

/// What differs between the two screen classes here.
struct ScreenClass {
  const char* name;
  std::string assign_sys;
  int help_x;     ///< x of the help lines
  int summary_x;  ///< x of the summary lines
  int step;       ///< from one line to the next: line pitch + 150
  std::string erase;
  std::string frame;
  std::vector<std::string> labels_after_ib;  ///< panel labels A, IB, C
};

const ScreenClass kWide{
    "90-column",
    kHerculesAssign,
    2000,
    2350,
    900,
    "fill 200,4000 200,32600 32600,32600 32600,4000",
    "pline 8210,31250 24380,31250 24380,27500 8210,27500 8210,31250",
    {"text 2000,8825 \"A\"", "text 1630,18025 \"IB\"", "text 2000,27225 \"C\""}};
const ScreenClass kNarrow{
    "80-column",
    kCgaAssign,
    400,
    400,
    1750,
    "fill 200,7400 200,32600 32600,32600 32600,7400",
    "pline 7060,32100 25387,32100 25387,25800 7060,25800 7060,32100",
    {"text 2000,10750 \"A\"", "text 1590,19050 \"IB\"", "text 2000,27350 \"C\""}};

/// The message line's call in a class.
std::string message_call(const ScreenClass& screen, const std::string& text) {
  if (&screen == &kWide) return message_call_wide(text);
  std::string line = text.substr(0, 48);
  line.resize(79, ' ');
  line.replace(72, 7, "VEXA1.5");
  return "text 200,5600 \"" + line + "\"";
}

/// Lines first..last (numbered from 1) of a text, drawn at x from y = 30000 down.
void append_page(std::vector<std::string>& out, const std::vector<std::string>& text, int first,
                 int last, int x, int step) {
  for (int n = first; n <= last; ++n) {
    out.push_back(
        text_call(x, 30000 - (n - first) * step, text.at(static_cast<std::size_t>(n - 1))));
  }
}

void append_erase(std::vector<std::string>& out, const ScreenClass& screen) {
  out.push_back("interior 0");
  out.push_back(screen.erase);
}

/// The trace from the erase that starts HELP (the first after the P of HELP is typed).
std::vector<std::string> help_part(const std::vector<std::string>& trace) {
  std::vector<std::string> rest = lines_from(trace, "key 80");
  return lines_from(rest, "interior 0");
}

/// The panel name labels drawn in a stretch of trace, in order.
std::vector<std::string> name_labels(const std::vector<std::string>& trace) {
  static const std::regex label(R"(text \d+,\d+ "I?[ABC]")");
  std::vector<std::string> labels;
  for (const std::string& line : trace) {
    if (std::regex_match(line, label)) labels.push_back(line);
  }
  return labels;
}

/// What HELP draws from its first erase to its last message, with the keys given at the pages.
std::vector<std::string> expected_help(const ScreenClass& screen,
                                       const std::vector<std::string>& keys) {
  const std::vector<std::string> help = data_lines("help.txt");
  // Pages as line ranges: 29 and 14 lines, or 13, 13, (3 lines skipped) and 13.
  const std::vector<std::pair<int, int>> pages =
      &screen == &kWide ? std::vector<std::pair<int, int>>{{1, 29}, {30, 43}}
                        : std::vector<std::pair<int, int>>{{1, 13}, {14, 26}, {30, 42}};
  std::vector<std::string> out;
  for (std::size_t page = 0; page < pages.size() && page < keys.size(); ++page) {
    append_erase(out, screen);
    append_page(out, help, pages[page].first, pages[page].second, screen.help_x, screen.step);
    out.push_back(message_call(screen, "Press any key to continue"));
    out.push_back(keys[page]);
    if (keys[page] == "key 27") break;
  }
  append_erase(out, screen);
  out.push_back(message_call(screen, " "));
  return out;
}

void expect_help(const ScreenClass& screen, const std::string& page_keys,
                 const std::vector<std::string>& key_lines) {
  SCOPED_TRACE(screen.name);
  VexaSession session(screen.assign_sys);
  const SessionResult result = session.run(kPastStartUp + "IB\nHELP\n" + page_keys + "EXIT\n");
  EXPECT_EQ(result.status, 0);
  const std::vector<std::string> expected = expected_help(screen, key_lines);
  const std::vector<std::string> help = help_part(result.trace);
  ASSERT_GE(help.size(), expected.size());
  EXPECT_EQ(
      std::vector<std::string>(help.begin(), help.begin() + static_cast<long>(expected.size())),
      expected);
  // Then all three panels again, B with the imaginary part it showed before HELP.
  const std::vector<std::string> replot(help.begin() + static_cast<long>(expected.size()),
                                        help.end());
  ASSERT_FALSE(replot.empty());
  EXPECT_EQ(replot.front(), "interior 0");
  EXPECT_EQ(name_labels(replot), screen.labels_after_ib);
}

TEST(Help, AllPagesOfThe90ColumnClassThenThePanelsAsBefore) {
  // Any key turns a page: a letter, then a blank.
  expect_help(kWide, "x ", {"key 120", "key 32"});
}

TEST(Help, AllPagesOfThe80ColumnClassSkipThreeLinesBeforeTheLast) {
  expect_help(kNarrow, "x\n ", {"key 120", "key 13", "key 32"});
}

TEST(Help, EscAfterTheFirstPageGoesStraightBackToThePanels) {
  for (const ScreenClass* screen : {&kWide, &kNarrow}) {
    expect_help(*screen, "\x1b", {"key 27"});
  }
}

TEST(Help, EscAfterTheSecondPageOfThe80ColumnClass) {
  expect_help(kNarrow, "\n\x1b", {"key 13", "key 27"});
}

// ---------------------------------------------------------------------------------------------
// The opening summary.

TEST(Summary, EachClassDrawsItsLinesFrameAndHint) {
  const std::vector<std::string> summary = data_lines("summary.txt");
  for (const ScreenClass* screen : {&kWide, &kNarrow}) {
    SCOPED_TRACE(screen->name);
    VexaSession session(screen->assign_sys);
    const SessionResult result = session.run(kPastStartUp + "EXIT\n");
    EXPECT_EQ(result.status, 0);
    std::vector<std::string> expected;
    append_erase(expected, *screen);
    if (screen == &kWide) {
      append_page(expected, summary, 1, 24, screen->summary_x, screen->step);
    } else {
      append_page(expected, summary, 1, 12, screen->summary_x, screen->step);
      expected.push_back(
          text_call(200, 30000 - 12 * screen->step, "For a short summary of command type HELP"));
    }
    expected.push_back(screen->frame);
    expected.push_back(message_call(*screen, "Press any key to continue"));
    expected.push_back("key 13");
    append_erase(expected, *screen);
    expected.push_back(message_call(*screen, " "));
    // The summary begins with the first erase of the plot area once the screen is open.
    const std::vector<std::string> from_summary =
        lines_from(lines_from(result.trace, "open 1"), "interior 0");
    ASSERT_GE(from_summary.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(from_summary.begin(),
                                       from_summary.begin() + static_cast<long>(expected.size())),
              expected);
  }
}

// ---------------------------------------------------------------------------------------------
// The title pages, on a model of the 80 x 25 text screen built from the trace.

using TextScreen = std::vector<std::string>;

/// The text of a vtext call, its escapes undone.
std::string unquote(const std::string& quoted) {
  std::string text;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      text += quoted[i];
    } else if (quoted.at(i + 1) == 'x') {
      text += static_cast<char>(std::stoi(quoted.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      text += quoted[++i];
    }
  }
  return text;
}

/// The screen as it stands at each key wait of the title pages.
std::vector<TextScreen> title_screens(const std::vector<std::string>& trace) {
  static const std::regex clear(R"(vclear (\d+),(\d+) (\d+),(\d+))");
  static const std::regex write(R"re(vtext (\d+),(\d+) "(.*)")re");
  TextScreen screen(25, std::string(80, '?'));  // never cleared: shows what a page misses
  std::vector<TextScreen> at_keys;
  for (const std::string& line : trace) {
    std::smatch m;
    if (std::regex_match(line, m, clear)) {
      for (int row = std::stoi(m[1]); row <= std::stoi(m[3]); ++row) {
        for (int col = std::stoi(m[2]); col <= std::stoi(m[4]); ++col) {
          screen.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col)) = ' ';
        }
      }
    } else if (std::regex_match(line, m, write)) {
      const std::string text = unquote(m[3]);
      std::string& row = screen.at(static_cast<std::size_t>(std::stoi(m[1])));
      row.replace(static_cast<std::size_t>(std::stoi(m[2])), text.size(), text);
    } else if (line.rfind("key", 0) == 0) {
      at_keys.push_back(screen);
    } else if (line.rfind("open", 0) == 0) {
      break;
    }
  }
  return at_keys;
}

/// A screen whose rows from first_row on hold title lines from first_line on, each row blank
/// beyond its line, and whose rows above hold the first lines of page 1.
TextScreen title_page(int first_row, int first_line) {
  const std::vector<std::string> title = data_lines("title.txt");
  TextScreen screen;
  for (int row = 0; row < 25; ++row) {
    const int line = row < first_row ? row : first_line - 1 + row - first_row;
    std::string text = title.at(static_cast<std::size_t>(line));
    text.resize(80, ' ');
    screen.push_back(text);
  }
  return screen;
}

TEST(TitlePages, EachPageShowsItsOwnLinesAndNothingOfThePageBefore) {
  VexaSession present;
  const std::vector<TextScreen> two = title_screens(present.run(kPastStartUp + "EXIT\n").trace);
  VexaSession missing("");
  const std::vector<TextScreen> three = title_screens(missing.run("\n\n\n").trace);
  ASSERT_EQ(two.size(), 2u);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(two[0], title_page(0, 1));
  EXPECT_EQ(two[1], title_page(13, 26));
  EXPECT_EQ(three[1], title_page(13, 26));
  EXPECT_EQ(three[2], title_page(13, 38));
}

}  // namespace
}  // namespace vexa::test
