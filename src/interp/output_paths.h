#pragma once
// The outputs a run is asked for (the trace, the snapshot) checked against its inputs before
// anything runs: an output never replaces an input. A trace or snapshot that is the key script
// of --run, standard input, the ASSIGN.SYS or the vexa.dat in use (the same file, through any
// link, when it is a regular file or a FIFO) is refused, and so is one named ASSIGN.SYS (any
// case) or vexa.dat in the working directory, which would hide the files there are meant to be
// read. A terminal or another character device is never such an input (--trace=/dev/stderr). A
// snapshot replaces only a regular file, or is made under a new name.

#include <optional>
#include <string>

#include "platform/settings.h"

namespace vexa {

/// Why the run may not write the outputs settings name: one line for standard error
/// ("vexa: --trace: cannot write k.keys: it is the --run file"), or nullopt when it may.
/// run_file is the --run file ("" for none).
std::optional<std::string> refused_output(const platform::Settings& settings,
                                          const std::string& run_file);

/// The exit status of a run refused so: a command line that cannot be run.
inline constexpr int kRefusedOutputStatus = 2;

}  // namespace vexa
