#include "platform/gsx/paper_device.h"

namespace platform {

void PaperDevice::close() {
  output_name_ = write_out(picture_);
  picture_.clear();
}

}  // namespace platform
