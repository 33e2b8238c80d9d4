// Amplitude/phase form: amplitude in the real half, phase in radians in the imaginary half, in
// the range -pi < phase <= pi. The axis phases are the eight-decimal constants of the program,
// so that a point on an axis gets exactly the value the rest of the program uses for pi and pi/2.

#include "signal/polar.h"

#include <cmath>
#include <limits>

#include "display/message_line.h"
#include "signal/checked_math.h"
#include "signal/transform_constants.h"

namespace vexa {
namespace {

/// Phase of a + ib: the axes by exact comparison, the quadrants from atan(|b / a|).
double phase(double a, double b) {
  // A NaN part matches no case: the phase is not a number either.
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  if (a == 0.0) {
    if (b == 0.0) return 0.0;
    return b > 0.0 ? kHalfPi : -kHalfPi;
  }
  if (b == 0.0) return a > 0.0 ? 0.0 : kPi;
  const double t = checked_atan(std::fabs(b / a));
  if (a > 0.0) return b > 0.0 ? t : -t;
  return b > 0.0 ? kPi - t : t - kPi;
}

}  // namespace

int to_amplitude_phase(SignalArray& operand, SignalArray& result) {
  show_message("converting to amp/phase");
  for (int i = 0; i < kPoints; ++i) {
    const double a = operand.re[i];
    const double b = operand.im[i];
    result.re[i] = checked_sqrt(b * b + a * a);
    result.im[i] = phase(a, b);
  }
  show_message(" ");
  return 0;
}

int to_real_imaginary(SignalArray& operand, SignalArray& result) {
  show_message("converting to real/imag");
  for (int i = 0; i < kPoints; ++i) {
    const double a = operand.re[i];
    const double b = operand.im[i];
    result.re[i] = a * checked_cos(b);
    result.im[i] = a * checked_sin(b);
  }
  show_message(" ");
  return 0;
}

}  // namespace vexa
