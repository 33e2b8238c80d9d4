// The point-by-point operators. With COMPLEX off the imaginary parts of the operands are ignored
// and every result is real; the sums and products are written in the order in which they are
// rounded.

#include "signal/arithmetic.h"

#include <cmath>

#include "display/message_line.h"
#include "interp/errors.h"
#include "signal/checked_math.h"
#include "signal/product_kernel.h"

namespace vexa {
namespace {

/// Progress texts of an operator in the two modes.
struct OperatorTexts {
  const char* complex_text;
  const char* real_text;
};

constexpr OperatorTexts kSumTexts{"complex sum", "sum"};
constexpr OperatorTexts kDifferenceTexts{"complex difference", "difference"};
constexpr OperatorTexts kProductTexts{"complex product", "product"};
constexpr OperatorTexts kQuotientTexts{"complex divisor", "divisor"};

bool complex_on() {
  return workspace.complex_flag != 0;
}

/// Shows the operator's text for the current mode.
void show_operator(const OperatorTexts& texts) {
  show_message(complex_on() ? texts.complex_text : texts.real_text);
}

/// The imaginary parts: computed by part when COMPLEX is on, 0.0 otherwise.
template <typename Part>
void imaginary_parts(SignalArray& result, Part part) {
  if (!complex_on()) {
    result.im.fill(0.0);
    return;
  }
  for (int i = 0; i < kPoints; ++i) result.im[i] = part(i);
}

void real_quotient(const SignalArray& left, const SignalArray& right, SignalArray& result) {
  for (int i = 0; i < kPoints; ++i) {
    if (right.re[i] == 0.0) fail_statement("DIVIDE BY ZERO");
    result.re[i] = left.re[i] / right.re[i];
    result.im[i] = 0.0;
  }
}

void complex_quotient(const SignalArray& left, const SignalArray& right, SignalArray& result) {
  for (int i = 0; i < kPoints; ++i) {
    const double d = right.im[i] * right.im[i] + right.re[i] * right.re[i];
    if (d == 0.0) fail_statement("COMPLEX DIVIDE BY ZERO");
    result.re[i] = (left.im[i] * right.im[i] + left.re[i] * right.re[i]) / d;
    result.im[i] = (left.im[i] * right.re[i] - right.im[i] * left.re[i]) / d;
  }
}

/// x to an integral power p: the magnitude through pow, the sign from the parity of p, so that
/// pow never sees a negative base.
double integral_power(double x, double p, bool odd) {
  const double magnitude = checked_pow(std::fabs(x), p);
  return odd && x < 0.0 ? -magnitude : magnitude;
}

}  // namespace

int sum(SignalArray& left, SignalArray& right, SignalArray& result) {
  show_operator(kSumTexts);
  for (int i = 0; i < kPoints; ++i) result.re[i] = left.re[i] + right.re[i];
  imaginary_parts(result, [&](int i) { return left.im[i] + right.im[i]; });
  show_message(" ");
  return 0;
}

int difference(SignalArray& left, SignalArray& right, SignalArray& result) {
  show_operator(kDifferenceTexts);
  for (int i = 0; i < kPoints; ++i) result.re[i] = left.re[i] - right.re[i];
  imaginary_parts(result, [&](int i) { return left.im[i] - right.im[i]; });
  show_message(" ");
  return 0;
}

int product(SignalArray& left, SignalArray& right, SignalArray& result) {
  show_operator(kProductTexts);
  if (complex_on()) {
    complex_products(left, right, result);
  } else {
    real_products(left, right, result);
  }
  show_message(" ");
  return 0;
}

int quotient(SignalArray& left, SignalArray& right, SignalArray& result) {
  show_operator(kQuotientTexts);
  if (complex_on()) {
    complex_quotient(left, right, result);
  } else {
    real_quotient(left, right, result);
  }
  show_message(" ");
  return 0;
}

int power(double exponent, SignalArray& operand, SignalArray& result) {
  show_message("power");
  if (complex_on()) fail_statement("POWER NOT COMPLEX");
  // Integral and parity come from the double itself, so every exponent is classified without a
  // conversion to an integer type; an infinite or NaN exponent counts as not integral.
  const bool integral = exponent - std::trunc(exponent) == 0.0;
  const bool odd = integral && std::fmod(exponent, 2.0) != 0.0;
  for (int i = 0; i < kPoints; ++i) {
    const double x = operand.re[i];
    result.re[i] = integral ? integral_power(x, exponent, odd) : checked_pow(x, exponent);
    result.im[i] = 0.0;
  }
  show_message(" ");
  return 0;
}

}  // namespace vexa
