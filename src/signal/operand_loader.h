#pragma once
// Every operand an expression can name, turned into a full SignalArray.

#include "interp/workspace.h"

namespace vexa {

/// Fills destination with the operand of code: an array, a temporary, a literal or a waveform
/// (from vexa.dat); any other code is "FUNCTION NOT FOUND" and leaves destination unchanged.
void load_operand(TokenCode code, SignalArray& destination);

/// Copies all 256 real and 256 imaginary parts.
void copy_signal_array(const SignalArray& source, SignalArray& destination);

}  // namespace vexa
