#pragma once
// vexa-config's command line, with getopt_long's conventions: --help and --version describe the
// program; the dialogue itself takes no arguments.

#include <optional>

namespace vexa::config {

/// Reads the options. Returns the exit status when they end the program: 0 after --help or
/// --version (on standard output); 2 after an unknown option or an argument (a line naming it and
/// the usage, on standard error). Returns nothing when the dialogue is to run.
std::optional<int> read_command_line(int argc, char* argv[]);

}  // namespace vexa::config
