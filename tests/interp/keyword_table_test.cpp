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

constexpr BadOperators kBadOperatorTables[] = {
    {"a function without its handler", {{kFt, {"NEW", 56, Step::unary}}}},
    {"a binary operator without its handler", {{kFt, {"NEW", 14, Step::binary}}}},
    {"a function with a binary handler", {{kFt, {"NEW", 56, Step::unary, sum, nullptr}}}},
    {"a function coded among the binary operators", {{kFt, unary_row("NEW", 14, mirror)}}},
    {"a code outside the operators", {{kFt, unary_row("NEW", 100, mirror)}}},
    {"the marker as an operator", {{kFt, binary_row("NEW", code::kMarker, sum)}}},
    {"two rows with one code", {{kFt, unary_row("NEW", 20, mirror)}}},
    {"two rows with one text", {{kFt, unary_row("FT", 56, mirror)}}},
    {"a parenthesis with an operation", {{kFt, binary_row("(", code::kOpen, sum)}}},
    {"an operator without an operation", {{kFt, {"NEW", 56, Step::group}}}},
};

constexpr bool every_bad_operator_table_refused() {
  for (const BadOperators& table : kBadOperatorTables) {
    if (operator_rows_sound(table.rows)) return false;
  }
  return true;
}
#ifndef VEXA_NO_CONSTANT_HANDLER_CHECKS
static_assert(every_bad_operator_table_refused());
static_assert(operator_rows_sound(std::to_array({kFt, unary_row("NEW", 56, mirror)})));
#endif

TEST(KeywordTables, AnOperatorRowWithoutItsOperationDoesNotCompile) {
  for (const BadOperators& table : kBadOperatorTables) {
    EXPECT_FALSE(operator_rows_sound(table.rows)) << table.fault;
  }
  EXPECT_TRUE(operator_rows_sound(kOperators));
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
