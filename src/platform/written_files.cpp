#include "platform/written_files.h"

#include <utility>

namespace platform {
namespace {

struct WrittenFiles {
  bool noting = false;
  std::vector<std::string> names;
};

WrittenFiles& written() {
  static WrittenFiles instance;
  return instance;
}

}  // namespace

void note_written_file(std::string_view name) {
  if (written().noting) written().names.emplace_back(name);
}

std::vector<std::string> take_written_files() {
  written().noting = true;
  return std::exchange(written().names, {});
}

}  // namespace platform
