#pragma once
// The built-in waveforms: one row each gives the keyword, its token code and the shape the
// generator of vexa.dat computes its table by. The rows are in file order: table t lies at
// offset 2048 t of vexa.dat. The keyword table takes its waveform rows from here, and the
// Workspace holds one table a row.

#include <array>
#include <cstddef>
#include <string_view>

#include "interp/token_codes.h"

namespace vexa {

/// How the generator computes a waveform's table (shapes in data/generate_vexa_dat.cpp). A row
/// that names none is refused: an aggregate row without its shape would otherwise take the
/// first.
enum class Shape {
  none,
  sine,
  cosine,
  sinc,
  expmx,
  gauss,
  loren,
  x,
  del0,
  notch,
  rect,
  tri,
  heavy,
  sign,
  iii,
  ii,
  noise
};

/// One waveform of the file: its keyword, its token code and its shape.
struct WaveformTable {
  const char* keyword;
  TokenCode code;
  Shape shape;
  int n = 1;  ///< periods of a sine or cosine across the array, the width factor of a sinc
};

/// The waveform tables in file order: table t lies at offset 2048 t. Each row is the waveform's
/// keyword row too.
inline constexpr auto kWaveformTables = std::to_array<WaveformTable>({
    {"SINX", 100, Shape::sine},
    {"COSX", 110, Shape::cosine},
    {"EXPMX", 130, Shape::expmx},
    {"GAUSS", 132, Shape::gauss},
    {"X", 134, Shape::x},
    {"DEL0", 136, Shape::del0},
    {"RECT", 140, Shape::rect},
    {"TRI", 142, Shape::tri},
    {"HEAVY", 144, Shape::heavy},
    {"SIGN", 146, Shape::sign},
    {"III", 148, Shape::iii},
    {"II", 150, Shape::ii},
    {"SINCX", 120, Shape::sinc},
    {"NOISE", 152, Shape::noise},
    {"NOTCH", 138, Shape::notch},
    {"LOREN", 133, Shape::loren},
    {"SIN2X", 101, Shape::sine, 2},
    {"SIN3X", 102, Shape::sine, 3},
    {"SIN4X", 103, Shape::sine, 4},
    {"SIN5X", 104, Shape::sine, 5},
    {"COS2X", 111, Shape::cosine, 2},
    {"COS3X", 112, Shape::cosine, 3},
    {"COS4X", 113, Shape::cosine, 4},
    {"COS5X", 114, Shape::cosine, 5},
    {"SINC2X", 121, Shape::sinc, 2},
    {"SINC3X", 122, Shape::sinc, 3},
    {"SINC4X", 123, Shape::sinc, 4},
    {"SINC5X", 124, Shape::sinc, 5},
    {"SIN6X", 105, Shape::sine, 6},
    {"SIN7X", 106, Shape::sine, 7},
    {"SIN8X", 107, Shape::sine, 8},
    {"SIN9X", 108, Shape::sine, 9},
    {"COS6X", 115, Shape::cosine, 6},
    {"COS7X", 116, Shape::cosine, 7},
    {"COS8X", 117, Shape::cosine, 8},
    {"COS9X", 118, Shape::cosine, 9},
    {"SINC6X", 125, Shape::sinc, 6},
    {"SINC7X", 126, Shape::sinc, 7},
    {"SINC8X", 127, Shape::sinc, 8},
    {"SINC9X", 128, Shape::sinc, 9},
});

/// Whether every row has a keyword, a shape and a waveform code that no other row has.
template <std::size_t N>
constexpr bool waveform_rows_sound(const std::array<WaveformTable, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view keyword = rows[i].keyword;
    if (keyword.empty() || !is_waveform(rows[i].code) || rows[i].shape == Shape::none) {
      return false;
    }
    for (std::size_t j = i + 1; j < N; ++j) {
      if (rows[j].code == rows[i].code || keyword == rows[j].keyword) return false;
    }
  }
  return true;
}
static_assert(waveform_rows_sound(kWaveformTables),
              "each waveform has one code, one keyword and its shape");

/// Number of waveform tables.
inline constexpr int kWaveformCount = static_cast<int>(kWaveformTables.size());

}  // namespace vexa
