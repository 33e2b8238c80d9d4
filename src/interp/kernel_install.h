#pragma once
// vexa --install-kernel: the Jupyter kernel for the user who runs it, in the kernels folder of
// the user's Jupyter data folder, running this vexa. The kernel's files are the ones installed
// beside the program (share/jupyter/kernels/vexa), or a build tree's.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vexa {

/// Why the kernel cannot be installed.
struct InstallError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Where Jupyter looks for this user's kernels, from the variables as Jupyter reads them:
/// $JUPYTER_DATA_DIR/kernels, else $XDG_DATA_HOME/jupyter/kernels, else
/// ~/.local/share/jupyter/kernels (an unset or empty variable, or a relative XDG_DATA_HOME,
/// counts as unset). Throws InstallError for a relative JUPYTER_DATA_DIR or no HOME.
std::filesystem::path user_kernels_folder();

/// kernel.json for a kernel that runs program: the kernelspec of jupyter/kernel.json.in with
/// program named by --vexa. Throws InstallError when program is not valid UTF-8 (JSON holds
/// none other).
std::string kernel_json(const std::string& program);

/// Installs the kernel `vexa` for this user, each file put in place whole; returns the exit
/// status: 0 with where on standard output, or 1 with why on standard error.
int install_kernel();

}  // namespace vexa
