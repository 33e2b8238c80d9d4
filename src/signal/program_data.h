#pragma once
// The layout of vexa.dat, the program data file: the waveform tables, then the help text, the
// opening summary and the title pages as text lines. Shared by the program and the generator
// that writes the file at build time.

#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "interp/token_codes.h"
#include "interp/workspace.h"
#include "signal/waveform_table.h"

namespace vexa {

/// Bytes of one waveform table: 256 little-endian doubles.
inline constexpr long kWaveformTableBytes = 2048;

/// Lines each text region must hold.
inline constexpr int kHelpLines = 43;
inline constexpr int kSummaryLines = 24;
inline constexpr int kTitleLines = 49;

/// The byte that ends a text line, and the most bytes a line read takes.
inline constexpr char kLineEnd = 7;
inline constexpr int kLineLimit = 79;

/// Offsets and sizes of the text regions: the help text follows the tables, the summary the help
/// text, the title pages the summary. The title region holds its lines at their longest (78
/// characters and the line end), so that the file has one size whatever the title text.
inline constexpr long kHelpOffset = kWaveformCount * kWaveformTableBytes;
inline constexpr long kHelpSize = 2200;
inline constexpr long kSummaryOffset = kHelpOffset + kHelpSize;
inline constexpr long kSummarySize = 1002;
inline constexpr long kTitleOffset = kSummaryOffset + kSummarySize;
inline constexpr long kTitleSize = long{kTitleLines} * kLineLimit;

/// The size of vexa.dat: it ends with the title region.
inline constexpr long kProgramDataSize = kTitleOffset + kTitleSize;

/// File offset of the table of a waveform code, or -1 when the code has no table.
constexpr long waveform_offset(TokenCode c) {
  for (std::size_t t = 0; t < kWaveformTables.size(); ++t) {
    if (kWaveformTables[t].code == c) return static_cast<long>(t) * kWaveformTableBytes;
  }
  return -1;
}

/// The fatal message of a vexa.dat that cannot be opened or read through.
inline constexpr const char* kReadingProgramFiles = "READING PROGRAM FILES";

/// Reads the table at offset into the real parts of destination and zeroes its imaginary parts;
/// a failed seek or short read is the fatal kReadingProgramFiles.
void read_waveform_table(std::FILE* file, long offset, SignalArray& destination);

/// Opens the program data file at path for the run when it is a regular file of
/// kProgramDataSize bytes; empty for a missing file, a directory, a FIFO, a file cut short or
/// grown (the caller reports it and ends with the fatal "READING PROGRAM FILES").
FileHandle open_program_data(const char* path);

/// Seeks file to an absolute offset; failure is the fatal "READING PROGRAM FILES".
void seek_program_data(std::FILE* file, long offset);

/// Room for one text line and its terminating zero.
inline constexpr int kTextLineSize = kLineLimit + 1;

/// Reads the next text line from the current position: up to the byte 7 (not kept) or at most 79
/// bytes. Returns its length (line is zero-terminated), or -1 when the file ends first: nothing
/// is drawn for such a line.
int read_text_line(std::FILE* file, char (&line)[kTextLineSize]);

}  // namespace vexa
