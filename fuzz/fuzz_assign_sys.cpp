// The text of ASSIGN.SYS, as CONFIG or a user's editor left it: any bytes. What is read is either
// refused or binds only known drivers to the workstations they serve, among them a screen.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/gsx/assign_file.h"
#include "platform/gsx/driver_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto assignment = platform::parse_assignment(text);
  if (!assignment) return 0;
  bool screen = false;
  for (const auto& [workstation, driver] : assignment->drivers) {
    if (driver.workstation != workstation) std::abort();
    if (!platform::find_driver(driver.file_name)) std::abort();
    screen = screen || driver.kind == platform::DriverKind::kScreen;
  }
  if (!screen) std::abort();
  return 0;
}
