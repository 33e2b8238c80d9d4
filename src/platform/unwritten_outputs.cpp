#include "platform/unwritten_outputs.h"

#include <cstdio>
#include <string>

namespace platform {
namespace {

bool& unwritten() {
  static bool instance = false;
  return instance;
}

}  // namespace

void report_unwritten_output(const NamedSetting& setting, std::string_view why) {
  std::fprintf(stderr, "vexa: %s: cannot write %s: %s\n", setting.named_by.c_str(),
               setting.value.c_str(), std::string(why).c_str());
  note_unwritten_output();
}

void note_unwritten_output() {
  unwritten() = true;
}

bool output_unwritten() {
  return unwritten();
}

void reset_unwritten_outputs() {
  unwritten() = false;
}

}  // namespace platform
