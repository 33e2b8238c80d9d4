// The mathematical functions of the operations, with the error detection of the System V
// math-error convention done here rather than by the C library: each function computes the
// library's result and then classifies it.
//
// The rules, in the order they are tested:
// - A NaN argument is passed through without an error: it is an earlier result, not a fault
//   of this call.
// - Singularity (2): an infinite result of a finite argument at a pole of the function:
//   log and log10 of +0 or -0, and pow of a zero base with a negative exponent (also -inf).
// - Domain (1): a NaN result of arguments that are not NaN (sqrt(-1), log(-1), pow(-8, 1/3),
//   sin and cos of an infinity).
// - Overflow (3): an infinite result of finite arguments (exp(1000), pow(10, 400)).
// - Underflow (4): a result of 0 where the exact result is not 0. Only exp and pow can give
//   one: exp of a finite value is never exactly 0, and pow of a finite non-zero base with a
//   finite exponent never is. Subnormal results are not errors.
// - Loss of significance, sine and cosine only: an argument beyond pi * 2^52 in magnitude has
//   no significant digit left of its position within a period (5, total); one beyond
//   pi * 2^26 has lost half of them (6, partial).

#include "signal/checked_math.h"

#include <cmath>
#include <cstdint>

#include "interp/errors.h"
#include "signal/transform_constants.h"

namespace vexa {
namespace {

constexpr std::int16_t kNoError = 0;
constexpr std::int16_t kDomain = 1;
constexpr std::int16_t kSingularity = 2;
constexpr std::int16_t kOverflow = 3;
constexpr std::int16_t kUnderflow = 4;
constexpr std::int16_t kTotalLoss = 5;
constexpr std::int16_t kPartialLoss = 6;

constexpr double kTotalLossLimit = kPi * 0x1p52;
constexpr double kPartialLossLimit = kPi * 0x1p26;

/// What a call may do besides the general rules.
struct CallTraits {
  bool at_pole;        ///< the arguments lie at a pole of the function
  bool may_underflow;  ///< a zero result would not be exact
};

/// The error type of a result of the arguments x and y, or kNoError.
std::int16_t classify(double result, double x, double y, CallTraits traits) {
  if (std::isnan(x) || std::isnan(y)) return kNoError;
  if (traits.at_pole) return kSingularity;
  if (std::isnan(result)) return kDomain;
  const bool finite_arguments = std::isfinite(x) && std::isfinite(y);
  if (std::isinf(result) && finite_arguments) return kOverflow;
  if (result == 0.0 && finite_arguments && traits.may_underflow) return kUnderflow;
  return kNoError;
}

/// Reports an error of type to the hook, which abandons the statement for types 1 to 6.
void report(std::int16_t type, const char* name, double x, double y, double result) {
  if (type != kNoError) math_error_hook(MathErrorRecord{type, name, x, y, result});
}

/// Result of a function of one argument, checked.
double checked1(const char* name, double x, double result, CallTraits traits) {
  report(classify(result, x, 0.0, traits), name, x, 0.0, result);
  return result;
}

/// Sine or cosine, checked, including the loss of significance of a large argument.
double checked_periodic(const char* name, double x, double result) {
  checked1(name, x, result, {false, false});
  const double magnitude = std::fabs(x);
  if (magnitude > kTotalLossLimit) {
    report(kTotalLoss, name, x, 0.0, result);
  } else if (magnitude > kPartialLossLimit) {
    report(kPartialLoss, name, x, 0.0, result);
  }
  return result;
}

}  // namespace

double checked_sin(double x) {
  return checked_periodic("sin", x, std::sin(x));
}

double checked_cos(double x) {
  return checked_periodic("cos", x, std::cos(x));
}

double checked_atan(double x) {
  return checked1("atan", x, std::atan(x), {false, false});
}

double checked_pow(double x, double y) {
  const double result = std::pow(x, y);
  const CallTraits traits{x == 0.0 && y < 0.0, x != 0.0};
  report(classify(result, x, y, traits), "pow", x, y, result);
  return result;
}

double checked_log(double x) {
  return checked1("log", x, std::log(x), {x == 0.0, false});
}

double checked_log10(double x) {
  return checked1("log10", x, std::log10(x), {x == 0.0, false});
}

double checked_exp(double x) {
  return checked1("exp", x, std::exp(x), {false, true});
}

double checked_sqrt(double x) {
  return checked1("sqrt", x, std::sqrt(x), {false, false});
}

}  // namespace vexa
