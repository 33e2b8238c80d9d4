// The compile-time checks that keep the keyword, operator and waveform tables in step: each
// refuses the tables a careless new row would make, and the real tables pass them.

#include "interp/keyword_table.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string_view>
#include <tuple>

namespace vexa::test {
namespace {

/// A table of two operator rows with what is wrong with it.
struct BadOperators {
  const char* fault;
  std::array<Operator, 2> rows;
};

constexpr Operator kFt = unary_row("FT", 20, Group::prefix, fourier_transform);

// A row without its handler or its group does not compile (see compile_fail/); these are the
// faults left.
constexpr BadOperators kBadOperatorTables[] = {
    {"a function coded among the binary operators",
     {{kFt, unary_row("NEW", 14, Group::prefix, mirror)}}},
    {"a binary operator coded among the functions",
     {{kFt, binary_row("NEW", 56, Group::multiplicative, sum)}}},
    {"a code outside the operators", {{kFt, unary_row("NEW", 100, Group::prefix, mirror)}}},
    {"the marker as an operator", {{kFt, binary_row("NEW", code::kMarker, Group::additive, sum)}}},
    {"two rows with one code", {{kFt, unary_row("NEW", 20, Group::prefix, mirror)}}},
    {"two rows with one text", {{kFt, unary_row("FT", 56, Group::prefix, mirror)}}},
    {"a parenthesis with an operation", {{kFt, binary_row("(", code::kOpen, Group::open, sum)}}},
    {"an operator without an operation",
     {{kFt, own_row("NEW", 56, Group::prefix, OwnStep::group)}}},
    {"a second power", {{kFt, own_row("NEW", 56, Group::prefix, OwnStep::power)}}},
    {"a binary operator ranked as a function", {{kFt, binary_row("NEW", 14, Group::prefix, sum)}}},
    {"a binary operator ranked as a parenthesis",
     {{kFt, binary_row("NEW", 14, Group::close, sum)}}},
    {"a function ranked as a binary operator",
     {{kFt, unary_row("NEW", 56, Group::multiplicative, mirror)}}},
    {"a function ranked as the start of a statement",
     {{kFt, unary_row("NEW", 56, Group::start, mirror)}}},
    {"a power ranked below the functions",
     {{kFt, own_row("**", code::kPower, Group::multiplicative, OwnStep::power)}}},
    {"an assignment ranked as an operator",
     {{kFt, own_row("=", code::kEquals, Group::additive, OwnStep::assignment)}}},
    {"a binary operator on the code of =",
     {{kFt, binary_row("NEW", code::kEquals, Group::additive, sum)}}},
};

constexpr bool every_bad_operator_table_refused() {
  for (const BadOperators& table : kBadOperatorTables) {
    if (operator_rows_sound(table.rows)) return false;
  }
  return true;
}
static_assert(every_bad_operator_table_refused());
static_assert(operator_rows_sound(std::to_array({kFt,
                                                 unary_row("NEW", 56, Group::prefix, mirror)})));
static_assert(operator_rows_sound(std::to_array({kFt,
                                                 binary_row("NEW", 14, Group::additive, sum)})));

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

/// A table of two command rows with what is wrong with it.
struct BadCommands {
  const char* fault;
  std::array<Command, 2> rows;
};

constexpr Command kSave = command_row("SAVE", 401, run_save);

constexpr BadCommands kBadCommandTables[] = {
    {"a code outside the commands", {{kSave, command_row("NEW", 399, do_nothing)}}},
    {"two rows with one code", {{kSave, command_row("NEW", 401, do_nothing)}}},
    {"two rows with one text", {{kSave, command_row("SAVE", 405, do_nothing)}}},
    {"an empty keyword", {{kSave, command_row("", 405, do_nothing)}}},
};

TEST(KeywordTables, AMiscodedCommandRowIsRefused) {
  for (const BadCommands& table : kBadCommandTables) {
    EXPECT_FALSE(command_rows_sound(table.rows)) << table.fault;
  }
  EXPECT_TRUE(command_rows_sound(std::to_array({kSave, command_row("NEW", 405, do_nothing)})));
  EXPECT_TRUE(command_rows_sound(kCommands));
}

TEST(KeywordTables, EveryArrayNameIsAKeywordWithItsPanel) {
  const std::tuple<std::string_view, Panel, ArrayPart, const char*> expected[] = {
      {"A", Panel::a, ArrayPart::real, "a"},        {"B", Panel::b, ArrayPart::real, "b"},
      {"C", Panel::c, ArrayPart::real, "c"},        {"IA", Panel::a, ArrayPart::imaginary, "ia"},
      {"IB", Panel::b, ArrayPart::imaginary, "ib"}, {"IC", Panel::c, ArrayPart::imaginary, "ic"},
  };
  ASSERT_EQ(std::size(expected), kArrayNames.size());
  for (const auto& [text, panel, part, target] : expected) {
    SCOPED_TRACE(text);
    const ArrayName& row = array_name_of(panel, part);
    EXPECT_EQ(row.text, text);
    const char letters[2] = {target[0], target[1]};
    EXPECT_EQ(find_plot_target(letters), &row);
    int found = 0;
    for (const Keyword& k : kKeywordTable) found += k.text == text && k.code == row.code;
    EXPECT_EQ(found, 1);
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
