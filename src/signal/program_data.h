#pragma once
// The layout of vexa.dat, the program data file: 40 waveform tables, then the help text, the
// opening summary and the title pages as text lines. Shared by the program and the generator
// that writes the file at build time.

#include <array>
#include <cstddef>
#include <cstdio>

#include "interp/workspace.h"

namespace vexa {

/// Bytes of one waveform table: 256 little-endian doubles.
inline constexpr long kWaveformTableBytes = 2048;
/// Number of waveform tables.
inline constexpr int kWaveformCount = 40;

/// Offsets and sizes of the text regions.
inline constexpr long kHelpOffset = 81920;
inline constexpr long kHelpSize = 2200;
inline constexpr long kSummaryOffset = 84120;
inline constexpr long kSummarySize = 1002;
inline constexpr long kTitleOffset = 85122;

/// Lines each text region must hold.
inline constexpr int kHelpLines = 43;
inline constexpr int kSummaryLines = 24;
inline constexpr int kTitleLines = 49;

/// The byte that ends a text line, and the most bytes a line read takes.
inline constexpr char kLineEnd = 7;
inline constexpr int kLineLimit = 79;

/// One waveform of the file: its token code and keyword.
struct WaveformTable {
  TokenCode code;
  const char* keyword;
};

/// The waveform tables in file order: table t lies at offset 2048 t.
inline constexpr std::array<WaveformTable, kWaveformCount> kWaveformTables = {{
    {100, "SINX"},   {110, "COSX"},   {130, "EXPMX"},  {132, "GAUSS"},  {134, "X"},
    {136, "DEL0"},   {140, "RECT"},   {142, "TRI"},    {144, "HEAVY"},  {146, "SIGN"},
    {148, "III"},    {150, "II"},     {120, "SINCX"},  {152, "NOISE"},  {138, "NOTCH"},
    {133, "LOREN"},  {101, "SIN2X"},  {102, "SIN3X"},  {103, "SIN4X"},  {104, "SIN5X"},
    {111, "COS2X"},  {112, "COS3X"},  {113, "COS4X"},  {114, "COS5X"},  {121, "SINC2X"},
    {122, "SINC3X"}, {123, "SINC4X"}, {124, "SINC5X"}, {105, "SIN6X"},  {106, "SIN7X"},
    {107, "SIN8X"},  {108, "SIN9X"},  {115, "COS6X"},  {116, "COS7X"},  {117, "COS8X"},
    {118, "COS9X"},  {125, "SINC6X"}, {126, "SINC7X"}, {127, "SINC8X"}, {128, "SINC9X"},
}};

/// File offset of the table of a waveform code, or -1 when the code has no table.
constexpr long waveform_offset(TokenCode code) {
  for (std::size_t t = 0; t < kWaveformTables.size(); ++t) {
    if (kWaveformTables[t].code == code) return static_cast<long>(t) * kWaveformTableBytes;
  }
  return -1;
}

/// Reads the table at offset into the real parts of destination and zeroes its imaginary parts;
/// a failed seek or short read is the fatal "READING PROGRAM FILES".
void read_waveform_table(std::FILE* file, long offset, SignalArray& destination);

/// Seeks file to an absolute offset; failure is the fatal "READING PROGRAM FILES".
void seek_program_data(std::FILE* file, long offset);

/// Room for one text line and its terminating zero.
inline constexpr int kTextLineSize = kLineLimit + 1;

/// Reads the next text line from the current position: up to the byte 7 (not kept) or at most 79
/// bytes. Returns its length (line is zero-terminated), or -1 when the file ends first: nothing
/// is drawn for such a line.
int read_text_line(std::FILE* file, char (&line)[kTextLineSize]);

}  // namespace vexa
