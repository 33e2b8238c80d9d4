#pragma once
// Functions of each point alone, one row each: a real function reads only the real parts and is
// refused while COMPLEX is on; a complex function treats the whole value in either mode and
// leaves COMPLEX as it was. The operator table takes `pointwise<row>` as a function's handler,
// so a new function is its row here and its row there.

#include <cmath>
#include <complex>
#include <type_traits>

#include "interp/errors.h"
#include "signal/checked_math.h"
#include "signal/handler.h"

namespace vexa {

/// A function of each real part.
struct RealFunction {
  const char* progress;    ///< shown while it runs
  const char* refusal;     ///< the message when COMPLEX is on
  const char* zero_error;  ///< the message for a real part of exactly 0.0, or nullptr
  double (*formula)(double);
};

/// A function of each complex value.
struct ComplexFunction {
  const char* progress;  ///< shown while it runs
  std::complex<double> (*formula)(std::complex<double>);
};

/// Shows a real function's progress text; its refusal while COMPLEX is on.
void start_pointwise(const RealFunction& function);
/// Shows a complex function's progress text.
void start_pointwise(const ComplexFunction& function);
/// Shows " ", the end of a function's progress.
void finish_pointwise();

/// The handler of a pointwise row: the formula applied to every point of operand into result.
template <const auto& function>
int pointwise(SignalArray& operand, SignalArray& result) {
  start_pointwise(function);
  for (int i = 0; i < kPoints; ++i) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(function)>, RealFunction>) {
      const double x = operand.re[i];
      if (function.zero_error != nullptr && x == 0.0) fail_statement(function.zero_error);
      result.re[i] = function.formula(x);
      result.im[i] = 0.0;
    } else {
      const std::complex<double> z = function.formula({operand.re[i], operand.im[i]});
      result.re[i] = z.real();
      result.im[i] = z.imag();
    }
  }
  finish_pointwise();
  return 0;
}

/// ABS.
inline constexpr RealFunction kAbs{"absolute value", "ABS NOT COMPLEX", nullptr,
                                   [](double x) { return std::fabs(x); }};
/// SQRT.
inline constexpr RealFunction kSqrt{"square root", "SQRT NOT COMPLEX", nullptr, checked_sqrt};
/// LOG, decimal.
inline constexpr RealFunction kLog{"log", "LOG NOT COMPLEX", "LOG OF ZERO", checked_log10};
/// LN, natural.
inline constexpr RealFunction kLn{"ln", "LN NOT COMPLEX", "LN OF ZERO", checked_log};
/// EXP.
inline constexpr RealFunction kExp{"exp", "EXP NOT COMPLEX", nullptr, checked_exp};
/// TEN: ten to the power of each point.
inline constexpr RealFunction kTen{"10**function", "TEN NOT COMPLEX", nullptr,
                                   [](double x) { return checked_pow(10.0, x); }};
/// CONJ.
inline constexpr ComplexFunction kConj{"complex conjugate",
                                       [](std::complex<double> z) { return std::conj(z); }};
/// TRUNC, toward zero, both parts.
inline constexpr ComplexFunction kTrunc{"truncating to integer", [](std::complex<double> z) {
                                          return std::complex<double>(std::trunc(z.real()),
                                                                      std::trunc(z.imag()));
                                        }};

}  // namespace vexa
