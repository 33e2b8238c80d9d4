#pragma once
// The operands the kernel, plain-loop and signal benchmarks run on, one definition for all, so
// that their figures are of the same values.

#include <cmath>

#include "interp/workspace.h"

namespace vexa::bench {

/// Positive values with some structure and fractions, as a signal would have: valid operands of
/// every function.
inline SignalArray operand(double scale) {
  SignalArray x;
  for (int i = 0; i < kPoints; ++i) {
    x.re[i] = scale * (1.5 + std::sin(0.05 * i));
    x.im[i] = scale * (0.5 + std::cos(0.03 * i));
  }
  return x;
}

}  // namespace vexa::bench
