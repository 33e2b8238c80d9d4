// Functions of each point alone. The six real functions read only the real parts and are refused
// while COMPLEX is on; CONJ and TRUNC treat both parts in either mode.

#include "signal/pointwise.h"

#include <cmath>

#include "display/message_line.h"
#include "interp/errors.h"
#include "signal/checked_math.h"

namespace vexa {
namespace {

/// One of the real functions.
struct RealFunction {
  const char* progress;    ///< shown while it runs
  const char* refusal;     ///< the message when COMPLEX is on
  const char* zero_error;  ///< the message for a real part of exactly 0.0, or nullptr
  double (*apply)(double);
};

constexpr RealFunction kAbs{"absolute value", "ABS NOT COMPLEX", nullptr,
                            [](double x) { return std::fabs(x); }};
constexpr RealFunction kSqrt{"square root", "SQRT NOT COMPLEX", nullptr, checked_sqrt};
constexpr RealFunction kLog{"log", "LOG NOT COMPLEX", "LOG OF ZERO", checked_log10};
constexpr RealFunction kLn{"ln", "LN NOT COMPLEX", "LN OF ZERO", checked_log};
constexpr RealFunction kExp{"exp", "EXP NOT COMPLEX", nullptr, checked_exp};
constexpr RealFunction kTen{"10**function", "TEN NOT COMPLEX", nullptr,
                            [](double x) { return checked_pow(10.0, x); }};

int apply_real(const RealFunction& function, const SignalArray& operand, SignalArray& result) {
  show_message(function.progress);
  if (workspace.complex_flag != 0) fail_statement(function.refusal);
  for (int i = 0; i < kPoints; ++i) {
    const double x = operand.re[i];
    if (function.zero_error != nullptr && x == 0.0) fail_statement(function.zero_error);
    result.re[i] = function.apply(x);
    result.im[i] = 0.0;
  }
  show_message(" ");
  return 0;
}

}  // namespace

int absolute_value(SignalArray& operand, SignalArray& result) {
  return apply_real(kAbs, operand, result);
}

int square_root(SignalArray& operand, SignalArray& result) {
  return apply_real(kSqrt, operand, result);
}

int decimal_log(SignalArray& operand, SignalArray& result) {
  return apply_real(kLog, operand, result);
}

int natural_log(SignalArray& operand, SignalArray& result) {
  return apply_real(kLn, operand, result);
}

int exponential(SignalArray& operand, SignalArray& result) {
  return apply_real(kExp, operand, result);
}

int ten_to_the(SignalArray& operand, SignalArray& result) {
  return apply_real(kTen, operand, result);
}

int complex_conjugate(SignalArray& operand, SignalArray& result) {
  show_message("complex conjugate");
  for (int i = 0; i < kPoints; ++i) {
    result.re[i] = operand.re[i];
    result.im[i] = -operand.im[i];
  }
  show_message(" ");
  return 0;
}

int truncate_to_integer(SignalArray& operand, SignalArray& result) {
  show_message("truncating to integer");
  for (int i = 0; i < kPoints; ++i) {
    result.re[i] = std::trunc(operand.re[i]);
    result.im[i] = std::trunc(operand.im[i]);
  }
  show_message(" ");
  return 0;
}

}  // namespace vexa
