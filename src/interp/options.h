#pragma once
// The command line, read with getopt_long's conventions. The options that name a screen back
// end, a trace file or a snapshot file stand in for GSX_SCREEN, GSX_TRACE and GSX_SNAPSHOT and
// win over them.

#include <optional>
#include <string>
#include <vector>

#include "platform/settings.h"

namespace vexa {

/// What the command line asks of the run.
struct Options {
  std::string screen{};    ///< --screen: a screen back end's name; "" to leave GSX_SCREEN's
  std::string graphics{};  ///< --graphics: how the terminal draws plots; "" for VEXA_GRAPHICS's
  std::string trace{};     ///< --trace: the trace file; "" to leave GSX_TRACE's
  std::string snapshot{};  ///< --snapshot: the snapshot file; "" to leave GSX_SNAPSHOT's
  std::string run{};       ///< --run: the file the statements come from ("-": standard input)
  std::vector<std::string> eval{};  ///< --eval, -e: statement lines to run after run's, in order
  bool strict = false;    ///< --strict: the first failed statement ends the run with status 1
  bool serve = false;     ///< --serve: the machine interface on standard input and output
  bool keywords = false;  ///< --keywords: list the keywords with their help lines and end
  /// --install-kernel: install the Jupyter kernel for the user who runs it and end
  bool install_kernel = false;

  /// Whether the statements come from the command line (--run or --eval), not the keyboard.
  bool scripted() const { return !run.empty() || !eval.empty(); }
};

/// The command line as read: the options to run with, or an end at once.
struct CommandLine {
  Options options;
  std::optional<int> exit_status;  ///< set when the program is to end at once with it
  std::string out;                 ///< what to write to standard output before ending
  std::string err;                 ///< what to write to standard error before ending
};

/// Reads the arguments after argv[0]. --help and --version end with status 0 and their text on
/// out; an unknown option, a missing, empty or wrong argument, an --eval holding a line end, or
/// an argument that is no option, or --serve with --run, -e, --strict, --screen or --snapshot=-
/// ends with status 2, one line saying what is wrong and the
/// usage on err.
CommandLine read_command_line(int argc, char** argv);

/// The text --help shows: the usage line, every option, where to read more.
std::string usage_text();

/// The settings with the screen, trace and snapshot options put over what the variables named,
/// each named by its option ("--trace"); a script (--run, --eval) without --screen runs
/// headless, and --serve runs headless keeping the screen's picture.
platform::Settings apply_options(const Options& options, platform::Settings settings);

}  // namespace vexa
