#include "display/line_editor.h"

#include <string>
#include <vector>

#include "display/gsx_binding.h"
#include "display_fixture.h"
#include "interp/errors.h"
#include "interp/workspace.h"

namespace vexa::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kBlank42 = spaces(42);

/// What show_history draws in the 90-column class, given the older and the newer line.
Lines wide_history(const std::string& older, const std::string& newer) {
  return {text_line(0, 1750, kBlank42), text_line(0, 1750, older), text_line(0, 900, kBlank42),
          text_line(0, 900, newer),     text_line(0, 0, kBlank42), text_line(0, 0, "_")};
}

Lines joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class LineEditorTest : public DisplayTest {
 protected:
  char line_[100] = {};
};

TEST_F(LineEditorTest, TypedLineIsEchoedUpperCasedAndRecorded) {
  start_screen(kWideAssign, "ab\r");
  EXPECT_EQ(read_line(line_, workspace.history_lines), 0);
  EXPECT_STREQ(line_, "AB");
  EXPECT_STREQ(workspace.history_lines[0], "AB");
  EXPECT_STREQ(workspace.history_lines[1], " ");
  // The message line is cleared only once the first key has come; the first character stands
  // first_char_gap apart from the second.
  EXPECT_EQ(traced(), joined({{text_line(0, 0, "_"), "key 97", wide_message(" "),
                               text_line(0, 0, "A_"), "key 98", text_line(416, 0, "B_"), "key 13"},
                              wide_history(" ", "AB")}));
}

struct EditCase {
  const char* name;
  const char* assign;
  std::string keys;
  const char* line;  ///< what read_line returns
  Lines texts;       ///< the input row's text calls at y = 0, in order, after the first cursor
};

const EditCase kEditCases[] = {
    {"backspace on an empty line does nothing", kWideAssign, "\bx\r", "X", {"0,0 \"X_\""}},
    {"after deleting the first character the next one gets no gap",
     kWideAssign,
     "a\bb\bc\r",
     "C",
     {"0,0 \"A_\"", "46,0 \"_ \"", "46,0 \"B_\"", "46,0 \"_ \"", "46,0 \"C_\""}},
    {"backspace in the middle of a line",
     kWideAssign,
     "abc\b\bd\r",
     "AD",
     {"0,0 \"A_\"", "416,0 \"B_\"", "786,0 \"C_\"", "786,0 \"_ \"", "416,0 \"_ \"",
      "416,0 \"D_\""}},
    {"80-column class",
     kNarrowAssign,
     "ab\bc\r",
     "AC",
     {"0,0 \"A_\"", "461,0 \"B_\"", "461,0 \"_ \"", "461,0 \"C_\""}},
    {"Esc empties the line",
     kWideAssign,
     "ab\x1b"
     "c\r",
     "C",
     {"0,0 \"A_\"", "416,0 \"B_\"", "0,0 \"" + spaces(42) + "\"", "0,0 \"_\"", "0,0 \"C_\""}},
    {"white space and punctuation are taken",
     kWideAssign,
     "a\t=(1)\r",
     "A\t=(1)",
     {"0,0 \"A_\"", "416,0 \"\\x09_\"", "786,0 \"=_\"", "1156,0 \"(_\"", "1526,0 \"1_\"",
      "1896,0 \")_\""}},
    {"a function key beeps and changes nothing",
     kWideAssign,
     "a" + extended_key(59) + "b\r",
     "AB",
     {"0,0 \"A_\"", "416,0 \"B_\""}},
};

TEST_F(LineEditorTest, EditingKeys) {
  for (const EditCase& c : kEditCases) {
    start_screen(c.assign, c.keys);
    EXPECT_EQ(read_line(line_, workspace.history_lines), 0) << c.name;
    EXPECT_STREQ(line_, c.line) << c.name;
    // The calls after the first cursor and the blank message, before the history redraw.
    Lines row = traced_starting("text ");
    Lines texts;
    for (std::size_t i = 2; i + 6 < row.size(); ++i) texts.push_back(row[i].substr(5));
    EXPECT_EQ(texts, c.texts) << c.name;
    restart();
  }
}

TEST_F(LineEditorTest, FunctionKeyBeepsOnce) {
  start_screen(kWideAssign, extended_key(72) + "a\r");
  read_line(line_, workspace.history_lines);
  EXPECT_EQ(screen_->console(), "\n\a");
  Lines keys_and_bells;
  for (const std::string& line : traced()) {
    if (line.starts_with("key") || line == "bell") keys_and_bells.push_back(line);
  }
  EXPECT_EQ(keys_and_bells, (Lines{"key 0 72", "bell", "key 97", "key 13"}));
}

TEST_F(LineEditorTest, EnterOnAnEmptyLineScrollsTheHistoryAndReadsOn) {
  start_screen(kWideAssign, "\rz\r");
  EXPECT_EQ(read_line(line_, workspace.history_lines), 0);
  EXPECT_STREQ(line_, "Z");
  EXPECT_STREQ(workspace.history_lines[0], "Z");
  EXPECT_STREQ(workspace.history_lines[1], "");
  Lines texts = traced_starting("text ");
  // cursor, blank message, the empty line's history, Z, the second history.
  EXPECT_EQ(texts, joined({{text_line(0, 0, "_"), wide_message(" ")},
                           wide_history(" ", ""),
                           {text_line(0, 0, "Z_")},
                           wide_history("", "Z")}));
}

TEST_F(LineEditorTest, FortiethCharacterEndsTheLineWithLineTooLong) {
  const std::string forty(40, 'q');
  start_screen(kWideAssign, forty + "rest");
  EXPECT_EQ(read_line(line_, workspace.history_lines), 0);
  EXPECT_EQ(std::string(line_), std::string(40, 'Q'));
  EXPECT_EQ(screen_->keys_left(), 4u);
  Lines all = traced();
  Lines tail(all.end() - 8, all.end());
  EXPECT_EQ(tail, joined({{"bell", wide_message("LINE TOO LONG")},
                          wide_history(" ", std::string(40, 'Q'))}));
  // The 40th character is drawn at 39 steps of 370 after the gap.
  EXPECT_EQ(all[all.size() - 9], text_line(46 + 39 * 370, 0, "Q_"));
}

TEST_F(LineEditorTest, OtherCodesAreIllegalCharacters) {
  for (const std::string& keys : {std::string("ab\x01"), std::string("a\xC8")}) {
    start_screen(kWideAssign, keys);
    try {
      read_line(line_, workspace.history_lines);
      FAIL() << "read_line returned";
    } catch (const StatementAbort& abort) {
      EXPECT_STREQ(abort.message, "ILLEGAL CHAR");
      EXPECT_TRUE(abort.beep);
    }
    // The line so far is recorded and the input row starts afresh.
    const std::string typed = keys.size() == 3 ? "AB" : "A";
    EXPECT_STREQ(workspace.history_lines[0], typed.c_str());
    Lines all = traced_starting("text ");
    EXPECT_EQ(Lines(all.end() - 6, all.end()), wide_history(" ", typed));
    restart();
  }
}

TEST_F(LineEditorTest, CtrlCAndEndOfInputEndTheProgramAfterClosingTheScreen) {
  struct Case {
    std::string keys;
    int status;
  };
  for (const Case& c : {Case{"ab\x03", 130}, Case{"ab", 0}, Case{extended_key(59) + "\x03", 130},
                        Case{std::string(1, '\0'), 0}}) {
    start_screen(kWideAssign, c.keys);
    EXPECT_EQ(program_end_status([&] { read_line(line_, workspace.history_lines); }), c.status);
    EXPECT_EQ(traced().back(), "close");
    EXPECT_FALSE(workstation_answers());
    restart();
  }
}

}  // namespace
}  // namespace vexa::test
