#pragma once
// Every operand an expression can name, turned into a full SignalArray.

#include "interp/workspace.h"

namespace vexa {

/// Fills destination with the operand of code: an array, a temporary, a literal or a waveform
/// (from vexa.dat); any other code is "FUNCTION NOT FOUND" and leaves destination unchanged.
void load_operand(TokenCode code, SignalArray& destination);

/// Reads every waveform table of the open vexa.dat into the Workspace, where load_operand takes
/// them from; a file too short for them all is the fatal "READING PROGRAM FILES".
void load_waveform_tables();

/// Copies all 256 real and 256 imaginary parts.
void copy_signal_array(const SignalArray& source, SignalArray& destination);

}  // namespace vexa
