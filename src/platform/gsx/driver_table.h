#pragma once
// The workstation drivers that ASSIGN.SYS may name: which workstation each serves and what it
// answers when opened.

#include <array>
#include <optional>
#include <string_view>

#include "platform/gsx/gsx.h"
#include "platform/screen_backend.h"

namespace platform {

/// The kind of device a driver drives.
enum class DriverKind { kScreen, kPrinter, kPlotter };

/// One driver of the table.
struct DriverInfo {
  std::string_view file_name;  ///< as ASSIGN.SYS names it (matched ignoring case)
  int workstation;             ///< the only workstation it may serve
  DriverKind kind;
  int integer_output_0;  ///< the largest x raster, answered by open workstation
  ScreenRaster raster;   ///< the screen raster (screen drivers only)
};

/// Every driver there is.
inline constexpr std::array<DriverInfo, 4> kDrivers{{
    {"IBMHERP3.SYS", kScreenWorkstation, DriverKind::kScreen, 719, {720, 348}},
    {"IBMBLMP3.SYS", kScreenWorkstation, DriverKind::kScreen, 639, {640, 200}},
    {"DD3EPSNL.SYS", kPrinterWorkstation, DriverKind::kPrinter, 479, {0, 0}},
    {"IBMHP743.SYS", kPlotterWorkstation, DriverKind::kPlotter, 7200, {0, 0}},
}};

/// The driver with this file name, ignoring case; nullopt for a name not in the table.
std::optional<DriverInfo> find_driver(std::string_view file_name);

}  // namespace platform
