// The browser edition has no native part to load: the snapshot and the printer's and plotter's
// drawn pages, which need cairo, report it as the reason they cannot be written.

#include <string>
#include <vector>

#include "platform/native_part.h"

namespace platform {

const NativePart* native_part() {
  return nullptr;
}

const std::string& native_part_error() {
  static const std::string kError = "not in the browser edition";
  return kError;
}

std::vector<std::string> native_part_paths() {
  return {};
}

}  // namespace platform
