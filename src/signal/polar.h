#pragma once
// Amplitude and phase form (amplitude in the real half, phase in radians in the imaginary half)
// and back.

#include "signal/handler.h"

namespace vexa {

/// AMP: real/imaginary to amplitude/phase.
int to_amplitude_phase(SignalArray& operand, SignalArray& result);
/// RE: amplitude/phase to real/imaginary.
int to_real_imaginary(SignalArray& operand, SignalArray& result);

}  // namespace vexa
