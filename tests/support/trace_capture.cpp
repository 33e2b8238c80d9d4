#include "support/trace_capture.h"

#include <sstream>

#include "platform/trace.h"
#include "support/run_program.h"

namespace vexa::test {

TraceCapture::TraceCapture()
    : directory_("vexa-trace"),
      path_(directory_.file("trace.txt")),
      settings_([&](platform::Settings& s) {
        s.trace = {path_, "GSX_TRACE"};
      }) {
  platform::reset_trace();
}

TraceCapture::~TraceCapture() {
  platform::reset_trace();
}

std::vector<std::string> TraceCapture::lines() const {
  platform::trace_flush();
  // An unreadable file gives no lines, not an error.
  std::istringstream in(read_file(path_));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vexa::test
