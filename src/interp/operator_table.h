#pragma once
// The operators and functions of the language: one row each gives the keyword, its token code
// and what the evaluator does for it. The keyword table takes its operator rows from here and
// the evaluator dispatches by the same rows, so a keyword cannot exist without its operation.

#include <array>
#include <string_view>

#include "interp/token_codes.h"
#include "signal/arithmetic.h"
#include "signal/calculus.h"
#include "signal/convolution.h"
#include "signal/fourier.h"
#include "signal/handler.h"
#include "signal/pointwise.h"
#include "signal/polar.h"

namespace vexa {

/// What one evaluation step does at an operator.
enum class Step {
  group,          ///< "(" or ")": removed by the checker, no operation of its own
  binary,         ///< left operand, operator, right operand
  unary,          ///< function, operand
  unary_complex,  ///< function, operand, after switching COMPLEX on
  power,          ///< operand ** literal
  assignment,     ///< array = operand
};

/// One operator or function.
struct Operator {
  std::string_view text;
  TokenCode code;
  Step step;
  BinaryHandler binary = nullptr;
  UnaryHandler unary = nullptr;
};

constexpr Operator binary_row(std::string_view text, TokenCode c, BinaryHandler handler) {
  return {text, c, Step::binary, handler, nullptr};
}
constexpr Operator unary_row(std::string_view text, TokenCode c, UnaryHandler handler) {
  return {text, c, Step::unary, nullptr, handler};
}

/// Every operator and function. AMP and RE switch COMPLEX on before they run.
inline constexpr auto kOperators = std::to_array<Operator>({
    binary_row("+", code::kPlus, sum),
    binary_row("-", code::kMinus, difference),
    binary_row("/", code::kDivide, quotient),
    binary_row("*", code::kTimes, product),
    {"=", code::kEquals, Step::assignment},
    {"(", code::kOpen, Step::group},
    {")", code::kClose, Step::group},
    {"**", code::kPower, Step::power},
    binary_row("CONV", code::kConv, convolution),
    binary_row("CORR", code::kCorr, correlation),
    unary_row("FT", 20, fourier_transform),
    unary_row("IFT", 21, inverse_fourier_transform),
    unary_row("HT", 22, hartley_transform),
    unary_row("IHT", 23, inverse_hartley_transform),
    {"AMP", 24, Step::unary_complex, nullptr, to_amplitude_phase},
    {"RE", 26, Step::unary_complex, nullptr, to_real_imaginary},
    unary_row("DERIV", 28, derivative),
    unary_row("INTEG", 30, integral),
    unary_row("SMOOTH", 31, smooth),
    unary_row("FORCE", 32, force_end_condition),
    unary_row("ABS", 34, absolute_value),
    unary_row("TRUNC", 36, truncate_to_integer),
    unary_row("SHIFT", 38, shift_up),
    unary_row("MSHIFT", 40, shift_down),
    unary_row("MIRROR", 42, mirror),
    unary_row("SQRT", 46, square_root),
    unary_row("LOG", 48, decimal_log),
    unary_row("TEN", 50, ten_to_the),
    unary_row("CONJ", 52, complex_conjugate),
    unary_row("LN", 54, natural_log),
    unary_row("EXP", 60, exponential),
});

/// The row of an operator code, or nullptr when no operator has that code.
constexpr const Operator* find_operator(TokenCode c) {
  for (const Operator& row : kOperators) {
    if (row.code == c) return &row;
  }
  return nullptr;
}

/// Whether each row has the handler its step calls and a code in the operator range that no
/// other row has, functions are coded as prefixes, and "(" and ")" alone have no operation.
template <std::size_t N>
constexpr bool operator_rows_sound(const std::array<Operator, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    const Operator& row = rows[i];
    if (row.text.empty() || !is_operator(row.code) || row.code == code::kMarker) return false;
    const bool grouping = row.code == code::kOpen || row.code == code::kClose;
    if (grouping != (row.step == Step::group)) return false;
    if ((row.step == Step::binary) != (row.binary != nullptr)) return false;
    const bool unary = row.step == Step::unary || row.step == Step::unary_complex;
    if (unary != (row.unary != nullptr)) return false;
    // The checker gives every code from 20 on the precedence of a prefix function.
    if (unary && !is_prefix(row.code)) return false;
    for (std::size_t j = i + 1; j < N; ++j) {
      if (rows[j].code == row.code || rows[j].text == row.text) return false;
    }
  }
  return true;
}
#ifndef VEXA_NO_CONSTANT_HANDLER_CHECKS
static_assert(operator_rows_sound(kOperators), "every operator has one code and its operation");
#endif

}  // namespace vexa
