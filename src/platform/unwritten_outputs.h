#pragma once
// The outputs a run was asked for and could not write: a trace, a snapshot, a hard copy. Each is
// said on standard error where it fails, naming the option or the variable that asked for it as
// the user wrote it, and remembered, so that a script's run can end with a status that says an
// output is missing.

#include <string_view>

#include "platform/settings.h"

namespace platform {

/// Writes "vexa: NAMED_BY: cannot write FILE: WHY" on standard error for the file the setting
/// names, and remembers that an output is missing.
void report_unwritten_output(const NamedSetting& setting, std::string_view why);

/// Remembers that an output is missing whose message is said elsewhere (a hard copy's).
void note_unwritten_output();

/// Whether an output asked for in this run is missing.
bool output_unwritten();

/// Forgets the missing outputs: a new run starts.
void reset_unwritten_outputs();

}  // namespace platform
