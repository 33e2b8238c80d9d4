#pragma once
// The six array names of the language, one row each: A, B and C stand for the whole complex
// arrays and show their real parts; IA, IB and IC show the imaginary parts of the same arrays.
// The keyword table, the checker, the evaluator, the operand loader and the main loop all read
// these rows.

#include <array>
#include <cstddef>
#include <string_view>

#include "interp/token_codes.h"
#include "interp/workspace.h"

namespace vexa {

/// A panel, and the index of its array and layout entries: A at the bottom, B in the middle, C
/// at the top.
enum class Panel { a = 0, b = 1, c = 2 };

/// Which half of an array a panel shows.
enum class ArrayPart { real, imaginary };

/// One array name.
struct ArrayName {
  std::string_view text;
  TokenCode code;
  SignalArray Workspace::*array;  ///< the array it names (both parts, whichever it shows)
  ArrayPart part;                 ///< the part a statement that ends in it plots
  Panel panel;                    ///< the panel that shows the array
};

/// The array names, the real parts first.
inline constexpr auto kArrayNames = std::to_array<ArrayName>({
    {"A", code::kA, &Workspace::a, ArrayPart::real, Panel::a},
    {"B", code::kB, &Workspace::b, ArrayPart::real, Panel::b},
    {"C", code::kC, &Workspace::c, ArrayPart::real, Panel::c},
    {"IA", code::kIA, &Workspace::a, ArrayPart::imaginary, Panel::a},
    {"IB", code::kIB, &Workspace::b, ArrayPart::imaginary, Panel::b},
    {"IC", code::kIC, &Workspace::c, ArrayPart::imaginary, Panel::c},
});

/// The row of an array code, or nullptr.
constexpr const ArrayName* find_array_name(TokenCode c) {
  for (const ArrayName& row : kArrayNames) {
    if (row.code == c) return &row;
  }
  return nullptr;
}

/// The row that names the part of a panel's array.
constexpr const ArrayName& array_name_of(Panel panel, ArrayPart part) {
  for (const ArrayName& row : kArrayNames) {
    if (row.panel == panel && row.part == part) return row;
  }
  return kArrayNames[0];  // every panel has both parts: not reached
}

/// The `plot_target` letters of a row: its name in lower case ('a', or 'i' then 'a').
constexpr char plot_target_letter(const ArrayName& row, std::size_t i) {
  return i < row.text.size() ? static_cast<char>(row.text[i] - 'A' + 'a') : '\0';
}

/// The row a `plot_target` names, or nullptr.
constexpr const ArrayName* find_plot_target(const char (&target)[2]) {
  for (const ArrayName& row : kArrayNames) {
    if (plot_target_letter(row, 0) != target[0]) continue;
    if (row.text.size() == 1 || plot_target_letter(row, 1) == target[1]) return &row;
  }
  return nullptr;
}

/// Whether every row has its own text and code, and each panel one row for each part.
constexpr bool array_names_sound() {
  for (std::size_t i = 0; i < kArrayNames.size(); ++i) {
    const ArrayName& row = kArrayNames[i];
    if (row.text.empty() || row.text.size() > 2) return false;
    if (&array_name_of(row.panel, row.part) != &row) return false;
    for (std::size_t j = i + 1; j < kArrayNames.size(); ++j) {
      if (kArrayNames[j].code == row.code || kArrayNames[j].text == row.text) return false;
    }
  }
  return true;
}
static_assert(array_names_sound(), "each array name has one code, and each panel both parts");

}  // namespace vexa
