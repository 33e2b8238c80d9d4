/*
 * Steers the trace through the process environment into a scratch file, which is reread whole at
 * each lines() call.
 */
#include "support/trace_capture.h"

#include <cstdlib>
#include <sstream>

#include "platform/trace.h"
#include "support/run_program.h"

namespace vexa::test {

TraceCapture::TraceCapture() : directory_("vexa-trace"), path_(directory_.file("trace.txt")) {
  setenv("GSX_TRACE", path_.c_str(), 1);
  platform::reset_trace();
}

TraceCapture::~TraceCapture() {
  // This body runs before directory_ is destroyed, so the folder still exists during the reset.
  unsetenv("GSX_TRACE");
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
