#pragma once
// The operators and functions of the language: one row each gives the keyword, its token code
// and what the evaluator does for it. The keyword table takes its operator rows from here and
// the evaluator dispatches by the same rows, so a keyword cannot exist without its operation.

#include <array>
#include <cstddef>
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

/// The precedence group of a code, in the order of the checker's verdict table. A row is of one
/// of the groups from assign to close; start and end are the marker's at either end of a
/// statement, other the group of a code that no row has.
enum class Group { start, assign, open, additive, multiplicative, prefix, close, end, other };

/// The steps without a handler: the evaluator's own, and a parenthesis (no step at all).
enum class OwnStep { group, power, assignment };

/// One operator or function. Rows are made only by the functions below, and each takes the
/// group the checker ranks it in and the handler its step calls: a row without either does not
/// compile.
class Operator {
 public:
  std::string_view text;
  TokenCode code;
  Step step;
  Group group;
  BinaryHandler binary;  ///< the handler of a binary step, else nullptr
  UnaryHandler unary;    ///< the handler of a unary step, else nullptr

  /// An operator between two operands.
  friend constexpr Operator binary_row(std::string_view text, TokenCode c, Group g,
                                       BinaryHandler h) {
    return {text, c, Step::binary, g, h, nullptr};
  }
  /// A function of the operand after it.
  friend constexpr Operator unary_row(std::string_view text, TokenCode c, Group g, UnaryHandler h) {
    return {text, c, Step::unary, g, nullptr, h};
  }
  /// A function that switches COMPLEX on before it runs.
  friend constexpr Operator complex_row(std::string_view text, TokenCode c, Group g,
                                        UnaryHandler h) {
    return {text, c, Step::unary_complex, g, nullptr, h};
  }
  /// A step the evaluator carries out itself ("=", "**"), or a parenthesis (no step).
  friend constexpr Operator own_row(std::string_view text, TokenCode c, Group g, OwnStep s) {
    const Step step = s == OwnStep::group   ? Step::group
                      : s == OwnStep::power ? Step::power
                                            : Step::assignment;
    return {text, c, step, g, nullptr, nullptr};
  }

 private:
  constexpr Operator(std::string_view t, TokenCode c, Step s, Group g, BinaryHandler b,
                     UnaryHandler u)
      : text(t), code(c), step(s), group(g), binary(b), unary(u) {}
};

constexpr Operator binary_row(std::string_view text, TokenCode c, Group g, BinaryHandler h);
constexpr Operator unary_row(std::string_view text, TokenCode c, Group g, UnaryHandler h);
constexpr Operator complex_row(std::string_view text, TokenCode c, Group g, UnaryHandler h);
constexpr Operator own_row(std::string_view text, TokenCode c, Group g, OwnStep s);

/// Every operator and function. AMP and RE switch COMPLEX on before they run; "**" takes a
/// number, not an operand, after it, so its step is the evaluator's own, and it binds as tightly
/// as a function.
inline constexpr auto kOperators = std::to_array<Operator>({
    binary_row("+", code::kPlus, Group::additive, sum),
    binary_row("-", code::kMinus, Group::additive, difference),
    binary_row("/", code::kDivide, Group::multiplicative, quotient),
    binary_row("*", code::kTimes, Group::multiplicative, product),
    own_row("=", code::kEquals, Group::assign, OwnStep::assignment),
    own_row("(", code::kOpen, Group::open, OwnStep::group),
    own_row(")", code::kClose, Group::close, OwnStep::group),
    own_row("**", code::kPower, Group::prefix, OwnStep::power),
    binary_row("CONV", code::kConv, Group::multiplicative, convolution),
    binary_row("CORR", code::kCorr, Group::multiplicative, correlation),
    unary_row("FT", 20, Group::prefix, fourier_transform),
    unary_row("IFT", 21, Group::prefix, inverse_fourier_transform),
    unary_row("HT", 22, Group::prefix, hartley_transform),
    unary_row("IHT", 23, Group::prefix, inverse_hartley_transform),
    complex_row("AMP", 24, Group::prefix, to_amplitude_phase),
    complex_row("RE", 26, Group::prefix, to_real_imaginary),
    unary_row("DERIV", 28, Group::prefix, derivative),
    unary_row("INTEG", 30, Group::prefix, integral),
    unary_row("SMOOTH", 31, Group::prefix, smooth),
    unary_row("FORCE", 32, Group::prefix, force_end_condition),
    unary_row("ABS", 34, Group::prefix, pointwise<kAbs>),
    unary_row("TRUNC", 36, Group::prefix, pointwise<kTrunc>),
    unary_row("SHIFT", 38, Group::prefix, shift_up),
    unary_row("MSHIFT", 40, Group::prefix, shift_down),
    unary_row("MIRROR", 42, Group::prefix, mirror),
    unary_row("SQRT", 46, Group::prefix, pointwise<kSqrt>),
    unary_row("LOG", 48, Group::prefix, pointwise<kLog>),
    unary_row("TEN", 50, Group::prefix, pointwise<kTen>),
    unary_row("CONJ", 52, Group::prefix, pointwise<kConj>),
    unary_row("LN", 54, Group::prefix, pointwise<kLn>),
    unary_row("EXP", 60, Group::prefix, pointwise<kExp>),
});

/// For each code of the operator range, the index of its row in kOperators, or -1: the
/// checker looks up every position of every scan, so the search is done once, here.
inline constexpr auto kOperatorRowOfCode = [] {
  std::array<int, code::kLastOperator + 1> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < kOperators.size(); ++i) {
    const TokenCode c = kOperators[i].code;
    if (c >= 0 && c <= code::kLastOperator)
      index[static_cast<std::size_t>(c)] = static_cast<int>(i);
  }
  return index;
}();

/// The row of an operator code, or nullptr when no operator has that code.
constexpr const Operator* find_operator(TokenCode c) {
  if (c < 0 || c > code::kLastOperator) return nullptr;
  const int i = kOperatorRowOfCode[static_cast<std::size_t>(c)];
  return i < 0 ? nullptr : &kOperators[static_cast<std::size_t>(i)];
}

/// Whether one row's code, step and group agree (see operator_rows_sound).
constexpr bool operator_row_sound(const Operator& row) {
  if (row.text.empty() || !is_operator(row.code) || row.code == code::kMarker) return false;
  switch (row.step) {
    case Step::group:
      return (row.code == code::kOpen && row.group == Group::open) ||
             (row.code == code::kClose && row.group == Group::close);
    case Step::assignment:
      return row.code == code::kEquals && row.group == Group::assign;
    case Step::power:
      return row.code == code::kPower && row.group == Group::prefix;
    case Step::unary:
    case Step::unary_complex:
      return is_prefix(row.code) && row.code != code::kPower && row.group == Group::prefix;
    case Step::binary:
      return !is_prefix(row.code) && row.code != code::kEquals && row.code != code::kOpen &&
             row.code != code::kClose &&
             (row.group == Group::additive || row.group == Group::multiplicative);
  }
  return false;
}

/// Whether each row has a code in the operator range that no other row has; functions and "**"
/// are coded as prefixes and ranked as such, binary operators are neither and rank as additive or
/// multiplicative; own steps are those of "=", "**", "(" and ")" alone, each in its own group;
/// and "(" and ")" alone have no operation. (That each row has its handler and its group is the
/// factories' work: function addresses cannot be compared in a constant expression in every
/// build.)
template <std::size_t N>
constexpr bool operator_rows_sound(const std::array<Operator, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!operator_row_sound(rows[i])) return false;
    for (std::size_t j = i + 1; j < N; ++j) {
      if (rows[j].code == rows[i].code || rows[j].text == rows[i].text) return false;
    }
  }
  return true;
}
static_assert(operator_rows_sound(kOperators),
              "every operator has one code, its group and its operation");

}  // namespace vexa
