#pragma once
// The plotter driver (IBMHP743.SYS, workstation 11): an HP 7470A pen plotter. Each plot, when
// the workstation closes, becomes an HP-GL program, vexa-plot-NNN.hpgl, and a preview of the
// same picture, vexa-plot-NNN.svg, in the current directory under the first NNN (from 001) for
// which neither name exists. Both are written or neither is kept.

#include "platform/gsx/paper_device.h"

namespace platform {

/// The plotter workstation.
class PlotterDriver final : public PaperDevice {
 private:
  std::optional<std::string> write_out(const Picture& picture) override;
};

}  // namespace platform
