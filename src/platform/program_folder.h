#pragma once
// Where the running program lies, for finding what is installed beside it (vexa.dat, the native
// part).

#include <filesystem>

namespace platform {

/// The folder of the running program, from the kernel's link to it (symbolic links resolved, so
/// a link to the program in another folder still finds the installation); empty when unknown.
std::filesystem::path program_folder();

}  // namespace platform
