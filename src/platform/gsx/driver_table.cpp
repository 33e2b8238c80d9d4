#include "platform/gsx/driver_table.h"

#include "platform/ascii_case.h"

namespace platform {

std::optional<DriverInfo> find_driver(std::string_view file_name) {
  for (const DriverInfo& driver : kDrivers) {
    if (equal_ignoring_case(driver.file_name, file_name)) return driver;
  }
  return std::nullopt;
}

DriverInfo fitted_driver(const DriverInfo& driver, bool ninety_columns_fit) {
  if (!driver.fits) return driver;
  return ninety_columns_fit ? kNinetyColumnScreen : kEightyColumnScreen;
}

}  // namespace platform
