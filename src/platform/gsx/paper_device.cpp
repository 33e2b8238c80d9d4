#include "platform/gsx/paper_device.h"

#include <cstdio>

#include "platform/native_part.h"

namespace platform {

const NativePart* page_drawing_part() {
  const NativePart* native = native_part();
  if (native == nullptr) {
    std::fprintf(stderr, "vexa: the hard copy cannot be drawn: %s\n", native_part_error().c_str());
  }
  return native;
}

void PaperDevice::close() {
  output_name_ = write_out(picture_);
  picture_.clear();
}

}  // namespace platform
