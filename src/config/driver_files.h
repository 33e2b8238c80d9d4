#pragma once
// The two files CONFIG writes in the current directory: assign.sys, from which GSX learns the
// device driver of each workstation, and runvexa.bat, which prepares the adapter and starts VEXA.

#include <string_view>

namespace vexa::config {

/// Name of the driver assignment file.
inline constexpr const char* kAssignSys = "assign.sys";
/// Name of the start-up batch file.
inline constexpr const char* kRunVexaBat = "runvexa.bat";

/// Number of graphics adapters CONFIG can configure (1 Hercules, 2 CGA, EGA, VGA).
inline constexpr int kAdapters = 2;
/// Number of output device answers (1 none, 2 printer, 3 plotter, 4 both).
inline constexpr int kOutputDeviceChoices = 4;

/// Content of assign.sys for an adapter (1 or 2) and output devices (1 to 4), "\n" line breaks.
std::string_view assign_sys_content(int adapter, int output_devices);

/// Content of runvexa.bat for an adapter (1 or 2), "\n" line breaks.
std::string_view runvexa_bat_content(int adapter);

/// Deletes a file if there is one; a failure (no such file, a directory) is ignored.
void delete_file(const char* name);

/// Creates the file and writes content with every "\n" as carriage return and line feed, as DOS
/// text files are; config_error("creating driver files") when that fails.
void write_driver_file(const char* name, std::string_view content);

}  // namespace vexa::config
