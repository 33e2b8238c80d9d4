#include "platform/written_files.h"

#include <utility>

namespace platform {
namespace {

std::vector<std::string>& written() {
  static std::vector<std::string> instance;
  return instance;
}

}  // namespace

void note_written_file(std::string_view name) {
  written().emplace_back(name);
}

std::vector<std::string> take_written_files() {
  return std::exchange(written(), {});
}

}  // namespace platform
