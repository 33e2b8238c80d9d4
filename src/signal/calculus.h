#pragma once
// Derivative, running integral, shifts, mirroring, trend removal and smoothing.

#include "signal/handler.h"

namespace vexa {

/// DERIV: forward difference, the last repeated.
int derivative(SignalArray& operand, SignalArray& result);
/// INTEG: running sum.
int integral(SignalArray& operand, SignalArray& result);
/// SHIFT: circular shift by 25 points towards higher indices.
int shift_up(SignalArray& operand, SignalArray& result);
/// MSHIFT: circular shift by 25 points towards lower indices.
int shift_down(SignalArray& operand, SignalArray& result);
/// MIRROR: the upper half reflected onto the lower.
int mirror(SignalArray& operand, SignalArray& result);
/// FORCE: the end-to-end trend removed.
int force_end_condition(SignalArray& operand, SignalArray& result);
/// SMOOTH: three-point smoothing.
int smooth(SignalArray& operand, SignalArray& result);

}  // namespace vexa
