#pragma once
// The open workstation's device as the layer calls it, traced: each call goes on to the device,
// then, when a trace file is named, is written to the trace as served ("open 1 719", "pline
// 0,2850 32767,2850", ...). The lines are only built when there is a trace, so drawing without
// one does not allocate.

#include <span>
#include <string_view>

#include "platform/device.h"

namespace platform {

/// A Device that traces every call it passes on.
class TracingDevice final : public Device {
 public:
  /// Passes calls on to device, the driver of workstation, which answers integer_output_0 when
  /// opened (both only for the trace).
  TracingDevice(Device& device, int workstation, int integer_output_0)
      : device_(&device), workstation_(workstation), integer_output_0_(integer_output_0) {}

  void open() override;
  void close() override;
  void clear() override;
  void polyline(std::span<const NormalisedPoint> points) override;
  void text(NormalisedPoint at, std::string_view characters) override;
  void fill(std::span<const NormalisedPoint> corners, int interior) override;
  /// With a trace, every call is kept (in the trace); else as the device keeps them.
  bool keeps_drawing() const override;

  /// Traces function 25: the device does not see it, as the layer keeps the interior style for
  /// the fills that follow.
  void interior(int style);

 private:
  Device* device_;
  int workstation_;
  int integer_output_0_;
};

}  // namespace platform
