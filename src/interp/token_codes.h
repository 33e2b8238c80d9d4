#pragma once
// The token codes a statement is made of, and the ranges the checker and evaluator decide by.
//
// Code ranges: 0 end of list; 4 marker; 5-13 punctuation and binary operators; 20-60 functions
// and ** (44); 100-152 waveforms; 154-164 arrays; 208-226 (even) temporaries; 300-309 literals;
// 400-420 commands. A function's, a waveform's or a command's own code is written once, in its
// table row (interp/operator_table.h, signal/waveform_table.h, interp/command_table.h); the
// names here are the codes that code refers to by name.

#include <cstdint>

namespace vexa {

/// A 16-bit token code.
using TokenCode = std::int16_t;

/// Number of temporaries of the ArrayStack and of literal slots of the ConstantTable.
inline constexpr int kSlots = 10;

/// Token codes named in the program.
namespace code {
inline constexpr TokenCode kEnd = 0;
inline constexpr TokenCode kMarker = 4;
inline constexpr TokenCode kPlus = 5;
inline constexpr TokenCode kMinus = 6;
inline constexpr TokenCode kDivide = 7;
inline constexpr TokenCode kTimes = 8;
inline constexpr TokenCode kEquals = 9;
inline constexpr TokenCode kOpen = 10;
inline constexpr TokenCode kClose = 11;
inline constexpr TokenCode kConv = 12;
inline constexpr TokenCode kCorr = 13;
inline constexpr TokenCode kFirstPrefix = 20;
inline constexpr TokenCode kPower = 44;
inline constexpr TokenCode kLastOperator = 60;
inline constexpr TokenCode kFirstOperand = 100;
inline constexpr TokenCode kFirstWaveform = 100;
inline constexpr TokenCode kLastWaveform = 152;
inline constexpr TokenCode kA = 154;
inline constexpr TokenCode kB = 156;
inline constexpr TokenCode kC = 158;
inline constexpr TokenCode kIA = 160;
inline constexpr TokenCode kIB = 162;
inline constexpr TokenCode kIC = 164;
inline constexpr TokenCode kFirstTemp = 208;
inline constexpr TokenCode kLastTemp = kFirstTemp + 2 * (kSlots - 1);
inline constexpr TokenCode kFirstLiteral = 300;
inline constexpr TokenCode kLastLiteral = kFirstLiteral + kSlots - 1;
inline constexpr TokenCode kOn = 412;
inline constexpr TokenCode kOff = 416;
inline constexpr TokenCode kExit = 420;
inline constexpr TokenCode kFirstCommand = 400;
inline constexpr TokenCode kLastCommand = 420;
}  // namespace code

/// Whether code lies in the range of operators and punctuation (the marker 4 to 60).
constexpr bool is_operator(TokenCode c) {
  return c >= code::kMarker && c <= code::kLastOperator;
}
/// Whether code lies in the range of prefix functions and ** (20 to 60).
constexpr bool is_prefix(TokenCode c) {
  return c >= code::kFirstPrefix && c <= code::kLastOperator;
}
/// Whether code lies in the range of waveforms (100 to 152).
constexpr bool is_waveform(TokenCode c) {
  return c >= code::kFirstWaveform && c <= code::kLastWaveform;
}
/// Whether code stands for an operand (waveform, array, temporary or literal).
constexpr bool is_operand(TokenCode c) {
  return c >= code::kFirstOperand && c <= code::kLastLiteral;
}
/// Whether code is a command or command word.
constexpr bool is_command(TokenCode c) {
  return c >= code::kFirstCommand && c <= code::kLastCommand;
}
/// Whether code is a numeric literal.
constexpr bool is_literal(TokenCode c) {
  return c >= code::kFirstLiteral && c <= code::kLastLiteral;
}
/// Whether code is one of the ten temporary codes.
constexpr bool is_temp(TokenCode c) {
  return c >= code::kFirstTemp && c <= code::kLastTemp && (c - code::kFirstTemp) % 2 == 0;
}

/// The code of temporary k (0 to 9): 208 + 2k.
constexpr TokenCode temp_code(int k) {
  return static_cast<TokenCode>(code::kFirstTemp + 2 * k);
}
/// The temporary a temporary code stands for (is_temp must hold).
constexpr int temp_slot(TokenCode c) {
  return (c - code::kFirstTemp) / 2;
}
/// The code of literal slot j (0 to 9): 300 + j.
constexpr TokenCode literal_code(int j) {
  return static_cast<TokenCode>(code::kFirstLiteral + j);
}
/// The slot a literal code stands for (is_literal must hold).
constexpr int literal_slot(TokenCode c) {
  return c - code::kFirstLiteral;
}

}  // namespace vexa
