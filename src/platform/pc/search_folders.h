#pragma once
// Where the program's files are looked for. The working directory comes first for each: a
// directory can carry its own vexa.dat and ASSIGN.SYS. Beyond it, vexa.dat is looked for in the
// installation's data folder and, for a program run from its build tree, in that tree;
// ASSIGN.SYS in the user's configuration folder. The first folder holding the file is the one
// used, whether or not the file there can be read.

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The working directory as an absolute path ("." when it cannot be named).
std::string working_directory();

/// The folders vexa.dat is looked for in, in order and each once: the working directory, the
/// data folder beside the running program's bin folder (share/vexa), the data folder the program
/// was built to be installed in, and the build tree when the program runs from it.
std::vector<std::string> program_data_folders();

/// The user's configuration folder, from the settings in force: $XDG_CONFIG_HOME/vexa, else
/// ~/.config/vexa (an unset, empty or relative XDG_CONFIG_HOME counts as unset); "" when HOME is
/// not set either.
std::string configuration_folder();

/// The folders ASSIGN.SYS is looked for in: the working directory, then the configuration
/// folder when there is one.
std::vector<std::string> assign_file_folders();

/// The path of name in the first of folders that holds it, by its exact name or, with
/// ignoring_case, as the one entry matching it ignoring case; nullopt when none holds it.
std::optional<std::string> find_in_folders(const std::vector<std::string>& folders,
                                           const std::string& name, bool ignoring_case);

/// The folders joined for a message: "a, b, c".
std::string folder_list(const std::vector<std::string>& folders);

}  // namespace platform
