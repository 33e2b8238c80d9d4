#pragma once
// Runs a built program as a user would: given standard input, a working directory and extra
// environment variables; collects its standard output and exit status. Unless the run names
// one, XDG_CONFIG_HOME is a fresh scratch folder of the run's own, so that no run reads or
// writes the user's configuration.

#include <string>
#include <utility>
#include <vector>

namespace vexa::test {

/// What a finished program left behind.
struct ProgramResult {
  std::string out;  ///< everything written to standard output
  std::string err;  ///< everything written to standard error
  int status = -1;  ///< exit status, or 128 + signal number when killed by a signal
};

/// Options of one run.
struct RunOptions {
  std::string input;                                     ///< bytes given on standard input
  std::string directory;                                 ///< working directory ("" = current)
  std::vector<std::pair<std::string, std::string>> env;  ///< variables added or replaced
  std::vector<std::string> unset;                        ///< variables removed
  std::vector<std::string> args;                         ///< arguments after argument zero
  int timeout_seconds = 60;                              ///< the program is killed after this
};

/// Runs program (a path) to its end with the given options.
ProgramResult run_program(const std::string& program, const RunOptions& options);

/// Path of a program or file in the build tree.
std::string build_path(const std::string& name);

/// The names in a directory, sorted.
std::vector<std::string> names_in(const std::string& directory);

/// Reads a whole file; "" when it cannot be read.
std::string read_file(const std::string& path);

/// Writes a whole file, replacing it.
void write_file(const std::string& path, const std::string& bytes);

}  // namespace vexa::test
