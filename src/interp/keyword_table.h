#pragma once
// The keyword table the tokenizer looks words up in: the operators and functions of
// interp/operator_table.h, the waveforms of vexa.dat's table order, the array names of
// interp/array_table.h and the commands of interp/command_table.h. Each family is taken from its
// own table, so each keyword is written once, in the row that says what it does.

#include <array>
#include <cstddef>
#include <string_view>

#include "interp/array_table.h"
#include "interp/command_table.h"
#include "interp/operator_table.h"
#include "interp/token_codes.h"
#include "signal/program_data.h"

namespace vexa {

/// One row of the keyword table.
struct Keyword {
  std::string_view text;
  TokenCode code;
};

/// Rows in the keyword table.
inline constexpr int kKeywordCount = static_cast<int>(kOperators.size() + kWaveformTables.size() +
                                                      kArrayNames.size() + kCommands.size());

/// The rows of the operator, waveform, array and command tables, in that order.
constexpr std::array<Keyword, kKeywordCount> make_keyword_table() {
  std::array<Keyword, kKeywordCount> table{};
  std::size_t i = 0;
  for (const Operator& row : kOperators) table[i++] = {row.text, row.code};
  for (const WaveformTable& row : kWaveformTables) table[i++] = {row.keyword, row.code};
  for (const ArrayName& row : kArrayNames) table[i++] = {row.text, row.code};
  for (const Command& row : kCommands) table[i++] = {row.text, row.code};
  return table;
}

/// The keywords, looked up in this order.
inline constexpr std::array<Keyword, kKeywordCount> kKeywordTable = make_keyword_table();

/// Whether no two rows share a text, and only EXIT and QUIT share a code.
template <std::size_t N>
constexpr bool keyword_rows_distinct(const std::array<Keyword, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].text.empty()) return false;
    for (std::size_t j = i + 1; j < N; ++j) {
      if (rows[i].text == rows[j].text) return false;
      if (rows[i].code == rows[j].code && rows[i].code != code::kExit) return false;
    }
  }
  return true;
}
static_assert(keyword_rows_distinct(kKeywordTable), "each keyword has one text and one code");

}  // namespace vexa
