#pragma once
// The printer driver (DD3EPSNL.SYS, workstation 21): each page, when the workstation closes,
// becomes a one-page PDF, A4 landscape, in the current directory under the first free name
// vexa-print-NNN.pdf (NNN from 001).

#include "platform/gsx/paper_device.h"

namespace platform {

/// The printer workstation.
class PrinterDriver final : public PaperDevice {
 private:
  std::optional<std::string> write_out(const Picture& picture) override;
};

}  // namespace platform
