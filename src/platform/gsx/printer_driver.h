#pragma once
// The printer driver (DD3EPSNL.SYS, workstation 21): a dot-matrix printer page. For now it takes
// every call and writes nothing.

#include "platform/gsx/device.h"

namespace platform {

/// The printer workstation.
class PrinterDriver final : public Device {
 public:
  void open() override;
  void close() override;
  void clear() override;
  void polyline(std::span<const NormalisedPoint>) override;
  void text(NormalisedPoint, std::string_view) override;
  void fill(std::span<const NormalisedPoint>, int) override;
};

}  // namespace platform
