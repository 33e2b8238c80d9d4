// The compile-time checks that keep the keyword, operator and waveform tables in step: each
// refuses the tables a careless new row would make, and the real tables pass them.

#include "interp/keyword_table.h"

#include <gtest/gtest.h>

#include <array>

namespace vexa::test {
namespace {

/// A table of two operator rows with what is wrong with it.
struct BadOperators {
  const char* fault;
  std::array<Operator, 2> rows;
};

constexpr Operator kFt = unary_row("FT", 20, fourier_transform);

// A row without its handler does not compile (see compile_fail/); these are the faults left.
constexpr BadOperators kBadOperatorTables[] = {
    {"a function coded among the binary operators", {{kFt, unary_row("NEW", 14, mirror)}}},
    {"a binary operator coded among the functions", {{kFt, binary_row("NEW", 56, sum)}}},
    {"a code outside the operators", {{kFt, unary_row("NEW", 100, mirror)}}},
    {"the marker as an operator", {{kFt, binary_row("NEW", code::kMarker, sum)}}},
    {"two rows with one code", {{kFt, unary_row("NEW", 20, mirror)}}},
    {"two rows with one text", {{kFt, unary_row("FT", 56, mirror)}}},
    {"a parenthesis with an operation", {{kFt, binary_row("(", code::kOpen, sum)}}},
    {"an operator without an operation", {{kFt, own_row("NEW", 56, OwnStep::group)}}},
    {"a second power", {{kFt, own_row("NEW", 56, OwnStep::power)}}},
};

constexpr bool every_bad_operator_table_refused() {
  for (const BadOperators& table : kBadOperatorTables) {
    if (operator_rows_sound(table.rows)) return false;
  }
  return true;
}
static_assert(every_bad_operator_table_refused());
static_assert(operator_rows_sound(std::to_array({kFt, unary_row("NEW", 56, mirror)})));

TEST(KeywordTables, AMiscodedOperatorRowDoesNotCompile) {
  for (const BadOperators& table : kBadOperatorTables) {
    EXPECT_FALSE(operator_rows_sound(table.rows)) << table.fault;
  }
  EXPECT_TRUE(operator_rows_sound(kOperators));
}

TEST(KeywordTables, EveryOperatorHasTheHandlerOfItsStep) {
  for (const Operator& row : kOperators) {
    const bool unary = row.step == Step::unary || row.step == Step::unary_complex;
    EXPECT_EQ(row.binary != nullptr, row.step == Step::binary) << row.text;
    EXPECT_EQ(row.unary != nullptr, unary) << row.text;
  }
}

TEST(KeywordTables, TwoFamiliesCannotShareAWordOrACode) {
  const std::array<Keyword, 2> shared_text = {{{"FT", 20}, {"FT", 100}}};
  const std::array<Keyword, 2> shared_code = {{{"FT", 20}, {"SINX", 20}}};
  const std::array<Keyword, 2> exit_and_quit = {{{"EXIT", code::kExit}, {"QUIT", code::kExit}}};
  EXPECT_FALSE(keyword_rows_distinct(shared_text));
  EXPECT_FALSE(keyword_rows_distinct(shared_code));
  EXPECT_TRUE(keyword_rows_distinct(exit_and_quit));
}

TEST(KeywordTables, EveryOperatorAndWaveformIsAKeyword) {
  for (const Operator& row : kOperators) {
    SCOPED_TRACE(row.text);
    const Keyword* keyword = nullptr;
    for (const Keyword& k : kKeywordTable) {
      if (k.text == row.text) keyword = &k;
    }
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->code, row.code);
    EXPECT_EQ(find_operator(row.code), &row);
  }
  for (const WaveformTable& row : kWaveformTables) {
    SCOPED_TRACE(row.keyword);
    int found = 0;
    for (const Keyword& k : kKeywordTable) found += k.text == row.keyword && k.code == row.code;
    EXPECT_EQ(found, 1);
  }
}

}  // namespace
}  // namespace vexa::test
