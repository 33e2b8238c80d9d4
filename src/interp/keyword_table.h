#pragma once
// The keyword table and the token codes the checker and evaluator decide by.
//
// Code ranges: 0 end of list; 4 marker; 5-13 punctuation and binary operators; 20-60 functions
// and ** (44); 100-152 waveforms; 154-164 arrays; 208-226 (even) temporaries; 300-309 literals;
// 400-420 commands.

#include <array>
#include <string_view>

#include "interp/workspace.h"

namespace vexa {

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
inline constexpr TokenCode kAmp = 24;
inline constexpr TokenCode kRe = 26;
inline constexpr TokenCode kPower = 44;
inline constexpr TokenCode kLastOperator = 60;
inline constexpr TokenCode kFirstOperand = 100;
inline constexpr TokenCode kA = 154;
inline constexpr TokenCode kB = 156;
inline constexpr TokenCode kC = 158;
inline constexpr TokenCode kIA = 160;
inline constexpr TokenCode kIB = 162;
inline constexpr TokenCode kIC = 164;
inline constexpr TokenCode kFirstTemp = 208;
inline constexpr TokenCode kLastTemp = 226;
inline constexpr TokenCode kFirstLiteral = 300;
inline constexpr TokenCode kLastLiteral = 309;
inline constexpr TokenCode kFile = 400;
inline constexpr TokenCode kSave = 401;
inline constexpr TokenCode kPrint = 402;
inline constexpr TokenCode kRestore = 403;
inline constexpr TokenCode kHelp = 404;
inline constexpr TokenCode kFast = 406;
inline constexpr TokenCode kComplex = 408;
inline constexpr TokenCode kDebug = 410;
inline constexpr TokenCode kOn = 412;
inline constexpr TokenCode kPlot = 414;
inline constexpr TokenCode kOff = 416;
inline constexpr TokenCode kSuppress = 418;
inline constexpr TokenCode kExit = 420;
inline constexpr TokenCode kFirstCommand = 400;
inline constexpr TokenCode kLastCommand = 420;
}  // namespace code

/// One row of the keyword table.
struct Keyword {
  std::string_view text;
  TokenCode code;
};

/// Rows in the keyword table.
inline constexpr int kKeywordCount = 91;

/// The keywords, looked up in this order. EXIT and QUIT share a code.
inline constexpr std::array<Keyword, kKeywordCount> kKeywordTable = {{
    {"+", 5},         {"-", 6},        {"/", 7},        {"*", 8},          {"=", 9},
    {"(", 10},        {")", 11},       {"**", 44},      {"CONV", 12},      {"CORR", 13},
    {"FT", 20},       {"IFT", 21},     {"HT", 22},      {"IHT", 23},       {"AMP", 24},
    {"RE", 26},       {"DERIV", 28},   {"INTEG", 30},   {"SMOOTH", 31},    {"FORCE", 32},
    {"ABS", 34},      {"TRUNC", 36},   {"SHIFT", 38},   {"MSHIFT", 40},    {"MIRROR", 42},
    {"SQRT", 46},     {"LOG", 48},     {"TEN", 50},     {"CONJ", 52},      {"LN", 54},
    {"EXP", 60},      {"SINX", 100},   {"SIN2X", 101},  {"SIN3X", 102},    {"SIN4X", 103},
    {"SIN5X", 104},   {"SIN6X", 105},  {"SIN7X", 106},  {"SIN8X", 107},    {"SIN9X", 108},
    {"COSX", 110},    {"COS2X", 111},  {"COS3X", 112},  {"COS4X", 113},    {"COS5X", 114},
    {"COS6X", 115},   {"COS7X", 116},  {"COS8X", 117},  {"COS9X", 118},    {"SINCX", 120},
    {"SINC2X", 121},  {"SINC3X", 122}, {"SINC4X", 123}, {"SINC5X", 124},   {"SINC6X", 125},
    {"SINC7X", 126},  {"SINC8X", 127}, {"SINC9X", 128}, {"EXPMX", 130},    {"GAUSS", 132},
    {"LOREN", 133},   {"X", 134},      {"DEL0", 136},   {"NOTCH", 138},    {"RECT", 140},
    {"TRI", 142},     {"HEAVY", 144},  {"SIGN", 146},   {"III", 148},      {"II", 150},
    {"NOISE", 152},   {"A", 154},      {"B", 156},      {"C", 158},        {"IA", 160},
    {"IB", 162},      {"IC", 164},     {"FILE", 400},   {"SAVE", 401},     {"PRINT", 402},
    {"RESTORE", 403}, {"HELP", 404},   {"FAST", 406},   {"COMPLEX", 408},  {"DEBUG", 410},
    {"ON", 412},      {"PLOT", 414},   {"OFF", 416},    {"SUPPRESS", 418}, {"EXIT", 420},
    {"QUIT", 420},
}};

/// Whether every row is filled (a missing row would leave an empty text).
constexpr bool keyword_table_complete() {
  for (const Keyword& row : kKeywordTable) {
    if (row.text.empty()) return false;
  }
  return true;
}
static_assert(keyword_table_complete(), "the keyword table has 91 filled rows");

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

}  // namespace vexa
