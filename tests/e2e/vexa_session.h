#pragma once
// Runs the built vexa as a user would, headless, with a key script: in a fresh working directory
// that holds vexa.dat and an ASSIGN.SYS, with GSX_TRACE on. Checks use the trace, the standard
// output and the exit status.

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vexa::test {

/// The key script tests/e2e/scripts/<name>.keys, which the browser edition's test types too.
std::string key_script(const std::string& name);

/// A fixture file of tests/e2e/scripts/ (an ASSIGN.SYS, a data file).
std::string script_fixture(const std::string& name);

/// ASSIGN.SYS texts as CONFIG writes them.
inline const std::string kHerculesAssign = script_fixture("assign-90.sys");
inline const std::string kCgaAssign = script_fixture("assign-80.sys");

/// The keys that pass the two title pages and the opening summary.
inline const std::string kPastStartUp = "\n\n\n";

/// What one run left behind.
struct SessionResult {
  std::string out;                 ///< standard output (console text and bells)
  std::string err;                 ///< standard error (the messages a script reads)
  int status = -1;                 ///< exit status
  std::vector<std::string> trace;  ///< the GSX_TRACE lines
  std::string directory;           ///< the working directory, kept for the files it holds
};

/// A working directory for vexa and the runs made in it.
class VexaSession {
 public:
  /// A fresh directory with vexa.dat (a link to the built one) and assign_sys as ASSIGN.SYS
  /// ("" for none).
  explicit VexaSession(const std::string& assign_sys = kHerculesAssign);

  /// Runs vexa with keys on standard input (GSX_SCREEN=headless), plus extra environment and
  /// arguments.
  SessionResult run(const std::string& keys,
                    const std::vector<std::pair<std::string, std::string>>& env = {},
                    const std::vector<std::string>& args = {}) const;

  /// Runs a shell command line in the directory, with the trace and vexa's path in $VEXA.
  SessionResult run_shell(const std::string& command, const std::string& keys) const;

  /// The working directory.
  const std::string& directory() const { return directory_.path(); }
  /// A path inside it.
  std::string path(const std::string& name) const { return directory_.file(name); }

 private:
  TempDir directory_;
};

/// The trace lines from the first that starts with prefix (inclusive), to the end.
std::vector<std::string> lines_from(const std::vector<std::string>& trace,
                                    const std::string& prefix);

/// Only the trace lines that start with one of the prefixes.
std::vector<std::string> only(const std::vector<std::string>& trace,
                              const std::vector<std::string>& prefixes);

/// The message line's text call as the 90-column class draws it for text and indicators.
std::string message_call_wide(const std::string& text, bool complex = false, bool fast = false,
                              bool supp = false);

}  // namespace vexa::test
