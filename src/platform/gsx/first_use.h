#pragma once
// The first use of an installation: with no ASSIGN.SYS in the working directory or the user's
// configuration folder, the program writes its default into that folder and goes on, so that
// an installed vexa runs at once. The default names a printer, a plotter and the screen driver
// that takes the class fitting the screen each run (FITSCRN.SYS); vexa-config writes any other
// choice.

#include <string_view>

namespace platform {

/// The ASSIGN.SYS of the first use, as the file holds it.
inline constexpr std::string_view kFirstUseAssignment =
    "21 DD3EPSNL.SYS\r\n11 IBMHP743.SYS\r\n01 FITSCRN.SYS\r\n:EOA";

/// The name the default is written under, as vexa-config writes it.
inline constexpr const char* kFirstUseFileName = "assign.sys";

/// When neither folder holds an ASSIGN.SYS, writes the default into the configuration folder
/// (making it), and says so in one line on standard error; a folder that cannot be written is
/// named there instead, with why, and nothing is left of the file. Whether an ASSIGN.SYS is
/// now to be found.
bool provide_first_use_assignment();

}  // namespace platform
