#pragma once
// The plotter driver (IBMHP743.SYS, workstation 11): a pen plotter. For now it takes every
// call and writes nothing.

#include "platform/gsx/device.h"

namespace platform {

/// The plotter workstation.
class PlotterDriver final : public Device {
 public:
  void open() override;
  void close() override;
  void clear() override;
  void polyline(std::span<const NormalisedPoint>) override;
  void text(NormalisedPoint, std::string_view) override;
  void fill(std::span<const NormalisedPoint>, int) override;
};

}  // namespace platform
