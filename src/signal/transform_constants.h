#pragma once
// The constants the transform and the polar form are defined by.

#include "interp/workspace.h"

namespace vexa {

/// pi with eight decimals, not the double nearest pi: the twiddle factors, and with them every
/// transform, the axis phases of AMP and the loss-of-significance limits are defined by it.
inline constexpr double kPi = 3.14159265;

/// pi/2 with eight decimals: the phase of a point on the imaginary axis.
inline constexpr double kHalfPi = 1.57079633;

}  // namespace vexa
