#include "platform/gsx/tracing_device.h"

#include <string>

#include "platform/trace.h"

namespace platform {
namespace {

std::string point_text(NormalisedPoint p) {
  return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string points_line(std::string line, std::span<const NormalisedPoint> points) {
  for (NormalisedPoint p : points) line.append(" ").append(point_text(p));
  return line;
}

}  // namespace

void TracingDevice::open() {
  device_->open();
  if (trace_enabled()) {
    trace_line("open " + std::to_string(workstation_) + " " + std::to_string(integer_output_0_));
  }
}

void TracingDevice::close() {
  device_->close();
  trace_line("close");
}

void TracingDevice::clear() {
  device_->clear();
  trace_line("clear");
}

void TracingDevice::polyline(std::span<const NormalisedPoint> points) {
  device_->polyline(points);
  if (trace_enabled()) trace_line(points_line("pline", points));
}

void TracingDevice::text(NormalisedPoint at, std::string_view characters) {
  device_->text(at, characters);
  if (trace_enabled()) trace_line("text " + point_text(at) + " " + trace_quote(characters));
}

void TracingDevice::fill(std::span<const NormalisedPoint> corners, int interior) {
  device_->fill(corners, interior);
  if (trace_enabled()) trace_line(points_line("fill", corners));
}

bool TracingDevice::keeps_drawing() const {
  return trace_enabled() || device_->keeps_drawing();
}

void TracingDevice::interior(int style) {
  if (trace_enabled()) trace_line("interior " + std::to_string(style));
}

}  // namespace platform
