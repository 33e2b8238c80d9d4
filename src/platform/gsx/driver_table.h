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
  bool fits = false;     ///< a screen driver that takes the class fitting the screen at open
};

/// The 90-column and the 80-column screen drivers, which the fitting one chooses between.
inline constexpr DriverInfo kNinetyColumnScreen{
    "IBMHERP3.SYS", kScreenWorkstation, DriverKind::kScreen, 719, {720, 348}};
inline constexpr DriverInfo kEightyColumnScreen{
    "IBMBLMP3.SYS", kScreenWorkstation, DriverKind::kScreen, 639, {640, 200}};

/// Every driver there is. FITSCRN.SYS is ours: the 90-column class, or the 80-column class on
/// a screen smaller than the 90-column class wants when the screen workstation first opens.
inline constexpr std::array<DriverInfo, 5> kDrivers{{
    kNinetyColumnScreen,
    kEightyColumnScreen,
    {"DD3EPSNL.SYS", kPrinterWorkstation, DriverKind::kPrinter, 479, {0, 0}},
    {"IBMHP743.SYS", kPlotterWorkstation, DriverKind::kPlotter, 7200, {0, 0}},
    {"FITSCRN.SYS", kScreenWorkstation, DriverKind::kScreen, 719, {720, 348}, true},
}};

/// The driver with this file name, ignoring case; nullopt for a name not in the table.
std::optional<DriverInfo> find_driver(std::string_view file_name);

/// The driver a screen driver stands for on a screen that does or does not show the 90-column
/// class whole: the fitting one's choice, any other itself.
DriverInfo fitted_driver(const DriverInfo& driver, bool ninety_columns_fit);

}  // namespace platform
