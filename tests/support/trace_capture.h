#pragma once
// A trace file for one test: named by the settings on construction, read back as lines, removed
// at the end.
//
//   vexa::test::TraceCapture trace;
//   ... run the code under test ...
//   EXPECT_EQ(trace.lines(), (std::vector<std::string>{"open 1 719", "clear"}));

#include <string>
#include <vector>

#include "support/scoped_settings.h"
#include "support/temp_dir.h"

namespace vexa::test {

/// Points the trace setting at a fresh temporary file and restarts the trace; undoes both at the
/// end.
class TraceCapture {
 public:
  TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  ~TraceCapture();

  /// The lines traced so far, held lines (a vtext, a "key 0") put out first.
  std::vector<std::string> lines() const;
  /// The trace file's path.
  const std::string& path() const { return path_; }

 private:
  TempDir directory_;
  std::string path_;
  ScopedSettings settings_;
};

}  // namespace vexa::test
