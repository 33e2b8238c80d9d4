#include "platform/gsx/printer_driver.h"

namespace platform {

// The page output is still to come: until then the workstation takes every call and keeps
// nothing.

void PrinterDriver::open() {}

void PrinterDriver::close() {}

void PrinterDriver::clear() {}

void PrinterDriver::polyline(std::span<const NormalisedPoint>) {}

void PrinterDriver::text(NormalisedPoint, std::string_view) {}

void PrinterDriver::fill(std::span<const NormalisedPoint>, int) {}

}  // namespace platform
