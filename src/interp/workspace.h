#pragma once
// The whole state of the calculator during a run: plain data, no behaviour. One global instance,
// alive for the whole run; every part of the program reads and writes its members directly.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "interp/token_codes.h"
#include "signal/waveform_table.h"

namespace vexa {

/// Points in one array.
inline constexpr int kPoints = 256;

/// Point 128, the origin of both domains: the waveforms and the transform are centred on it.
inline constexpr int kOrigin = kPoints / 2;

/// One complex array: the 256 real parts, then the 256 imaginary parts (4096 bytes, no header),
/// on cache lines, so that no vector of the widest kernels spans two.
struct alignas(64) SignalArray {
  std::array<double, kPoints> re{};  ///< A, B or C: the real parts of points 0 to 255
  std::array<double, kPoints> im{};  ///< IA, IB or IC: the imaginary parts
};
static_assert(sizeof(SignalArray) == 4096, "a SignalArray is 512 doubles and nothing else");

/// Entries in a TokenList.
inline constexpr int kTokenListSize = 100;

/// A statement as token codes: entry 0 the marker 4, the words, the marker 4, then 0.
using TokenList = std::array<TokenCode, kTokenListSize>;

/// Mark of a taken temporary or literal slot (0 is free).
inline constexpr std::int16_t kInUse = 5;

/// The temporaries of expression evaluation; temporary k stands in a TokenList as 208 + 2k.
struct ArrayStack {
  std::array<SignalArray, kSlots> temp{};
  std::array<std::int16_t, kSlots> in_use{};
};

/// The numeric literals of the statement being run; literal j stands as 300 + j.
struct ConstantTable {
  std::array<double, kSlots> value{};
  std::array<std::int16_t, kSlots> in_use{};
};

/// Closes a C file when its owner goes.
struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

/// An open C file, closed on every way out.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

/// Size of the text buffers of a statement.
inline constexpr int kTextBufferSize = 100;

/// The calculator's state.
struct Workspace {
  SignalArray a, b, c;
  SignalArray operand_buffer1;  ///< left or only operand; the value of an assignment
  SignalArray operand_buffer2;  ///< right operand; scratch area of the Fourier transform
  ArrayStack array_stack;
  ConstantTable constant_table;

  char statement_buffer[kTextBufferSize] = {};  ///< the line being run, zero-terminated
  TokenList token_list{};
  char word_buffer[kTextBufferSize] = {};  ///< the word being scanned

  std::int16_t text_pos = 0;
  std::int16_t token_pos = 0;
  std::int16_t start_pos = 0;
  std::int16_t end_pos = 0;
  std::int16_t stack_index = 0;
  TokenCode new_temp_code = 0;

  char plot_target[2] = {0, 0};          ///< 'a' 'b' 'c', or 'i' then the array's letter
  char panel_part[3] = {'r', 'r', 'r'};  ///< part each panel (A, B, C) shows: 'r' or 'i'

  std::int16_t complex_flag = 0;
  std::int16_t fast_conv_flag = 0;
  std::int16_t suppress_flag = 1;

  /// The last line entered (0) and the one before it (1).
  char history_lines[2][kTextBufferSize] = {" ", " "};

  FileHandle program_data_file;  ///< vexa.dat, open read-only for the whole run
  /// The real parts of the waveforms, in vexa.dat's order, read once when it is opened.
  std::array<std::array<double, kPoints>, kWaveformCount> waveform_tables{};
};

/// The one Workspace.
inline Workspace workspace;

}  // namespace vexa
