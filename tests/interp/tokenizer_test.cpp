#include <gtest/gtest.h>

#include "interp/keyword_table.h"
#include "interp_fixture.h"

namespace vexa::test {
namespace {

using TokenizerTest = InterpTest;

Outcome tokenize(const std::string& line) {
  std::snprintf(workspace.statement_buffer, sizeof workspace.statement_buffer, "%s", line.c_str());
  workspace.constant_table.in_use.fill(0);
  try {
    tokenize_line(workspace.statement_buffer, workspace.token_list);
  } catch (const StatementAbort& abort) {
    return {true, abort.message != nullptr ? abort.message : "", abort.beep};
  }
  return {};
}

struct TokenCase {
  const char* line;
  std::vector<int> codes;
};

TEST_F(TokenizerTest, LinesBecomeTheirCodes) {
  const TokenCase cases[] = {
      {"A*SINX", {4, 154, 8, 100, 4, 0}},
      {"A = B ** 2", {4, 154, 9, 156, 44, 300, 4, 0}},
      {"A***B", {4, 154, 44, 8, 156, 4, 0}},
      {"C=FT(A*SINX)", {4, 158, 9, 20, 10, 154, 8, 100, 11, 4, 0}},
      {"SIN2X COS9X SINC5X DEL0", {4, 101, 118, 124, 136, 4, 0}},
      {"2A", {4, 300, 154, 4, 0}},
      {"A=-1", {4, 154, 9, 6, 300, 4, 0}},
      {"A=0.5", {4, 154, 9, 300, 4, 0}},
      {"A = 0.5", {4, 154, 9, 300, 4, 0}},
      {"EXIT QUIT", {4, 420, 420, 4, 0}},
      {"A\tB", {4, 154, 156, 4, 0}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_FALSE(tokenize(c.line).aborted);
    EXPECT_EQ(tokens(), c.codes);
  }
}

TEST_F(TokenizerTest, NumbersTakeTheirLongestDecimalPrefix) {
  const std::pair<const char*, double> cases[] = {
      {"1.2.3", 1.2},
      {"007", 7.0},
      {"5.", 5.0},
      {".25", 0.25},
      {".", 0.0},
      {"A=.5", 0.5},
      {"12345678901234567890", 12345678901234567890.0},
  };
  for (const auto& [line, value] : cases) {
    SCOPED_TRACE(line);
    ASSERT_FALSE(tokenize(line).aborted);
    EXPECT_EQ(workspace.constant_table.value[0], value);
    EXPECT_EQ(workspace.constant_table.in_use[0], 5);
  }
}

TEST_F(TokenizerTest, EveryLiteralTakesASlotOfItsOwn) {
  ASSERT_FALSE(tokenize("A=1+1+1+1+1+1+1+1+1+1").aborted);
  EXPECT_EQ(workspace.token_list[3], 300);
  EXPECT_EQ(workspace.token_list[21], 309);
  EXPECT_EQ(tokenize("A=1+1+1+1+1+1+1+1+1+1+1").message, "EXPRESSION TOO COMPLEX");
}

TEST_F(TokenizerTest, FailuresAbandonTheLineWithTheirMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"SIN 2X", "FUNCTION NOT FOUND"}, {"1E3", "FUNCTION NOT FOUND"},
      {"A2", "FUNCTION NOT FOUND"},     {"A.B", "FUNCTION NOT FOUND"},
      {"A= .5", "ILLEGAL PUNCTUATION"}, {"A,B", "ILLEGAL PUNCTUATION"},
      {"A;", "ILLEGAL PUNCTUATION"},    {"a", "ILLEGAL CHAR"},
      {"A=\x01", "ILLEGAL CHAR"},       {"A=\xe9", "ILLEGAL CHAR"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    const Outcome outcome = tokenize(line);
    EXPECT_TRUE(outcome.aborted);
    EXPECT_EQ(outcome.message, message);
    EXPECT_TRUE(outcome.beep);
  }
}

TEST_F(TokenizerTest, ABlankLineIsANoticeWithoutBeep) {
  const Outcome outcome = tokenize("   ");
  EXPECT_TRUE(outcome.aborted);
  EXPECT_EQ(outcome.message, "EMPTY string");
  EXPECT_FALSE(outcome.beep);
}

TEST_F(TokenizerTest, KeywordTableHoldsEveryCodeOnce) {
  EXPECT_EQ(kKeywordTable.size(),
            kOperators.size() + kWaveformTables.size() + kArrayNames.size() + kCommands.size());
  for (std::size_t i = 0; i < kKeywordTable.size(); ++i) {
    for (std::size_t j = i + 1; j < kKeywordTable.size(); ++j) {
      EXPECT_NE(kKeywordTable[i].text, kKeywordTable[j].text);
      if (kKeywordTable[i].code == kKeywordTable[j].code) {
        EXPECT_EQ(kKeywordTable[i].code, 420) << kKeywordTable[i].text;
      }
    }
  }
}

}  // namespace
}  // namespace vexa::test
