#pragma once
// ASSIGN.SYS, the driver assignment file: one line "NN DRIVER.SYS" a workstation, closed by
// ":EOA". Lines end in CR LF or LF; blank lines are passed over; text after ":EOA" is not read.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gsx/driver_table.h"

namespace platform {

/// The file's name, looked up by it exactly first, else as the one entry of a folder that
/// matches it ignoring case.
inline constexpr const char* kAssignFileName = "ASSIGN.SYS";

/// What ASSIGN.SYS binds: the driver of each workstation it names with a known driver.
struct Assignment {
  std::map<int, DriverInfo> drivers;  ///< by workstation number
};

/// Reads the text of ASSIGN.SYS. A line naming an unknown driver, or not of the form number,
/// blanks, name, assigns nothing (that workstation cannot be opened). nullopt when the text
/// cannot be used: no screen driver, or a known driver named for a workstation it does not serve.
std::optional<Assignment> parse_assignment(std::string_view text);

/// The path of ASSIGN.SYS: in the working directory, else in the user's configuration folder
/// (pc/search_folders.h), its name in any case; nullopt when neither holds one.
std::optional<std::string> find_assign_file();

/// The bytes of the ASSIGN.SYS find_assign_file() finds; nullopt when there is none or it cannot
/// be read.
std::optional<std::string> read_assign_file();

}  // namespace platform
