#include "platform/gsx/plotter_driver.h"

namespace platform {

// The HP-GL output is still to come: until then the workstation takes every call and keeps
// nothing.

void PlotterDriver::open() {}

void PlotterDriver::close() {}

void PlotterDriver::clear() {}

void PlotterDriver::polyline(std::span<const NormalisedPoint>) {}

void PlotterDriver::text(NormalisedPoint, std::string_view) {}

void PlotterDriver::fill(std::span<const NormalisedPoint>, int) {}

}  // namespace platform
