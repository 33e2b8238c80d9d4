#pragma once
// A fixture for the display tests: a fresh temporary working directory with an ASSIGN.SYS, the
// recording back end with scripted keys, a GSX_TRACE capture, and a fresh Workspace and layout.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interp/errors.h"
#include "support/recording_screen.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace vexa::test {

/// Hercules screen, printer and plotter.
inline constexpr const char* kWideAssign =
    "01 IBMHERP3.SYS\r\n21 DD3EPSNL.SYS\r\n11 IBMHP743.SYS\r\n:EOA\r\n";
/// CGA screen only.
inline constexpr const char* kNarrowAssign = "01 IBMBLMP3.SYS\r\n:EOA\r\n";

/// n blanks.
inline std::string spaces(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

/// The trace line of a message line with every mode indicator off, 90-column class.
inline std::string wide_message(const std::string& text) {
  return "text 100,3050 \"" + text + spaces(80 - static_cast<int>(text.size())) + "VEXA v1.5\"";
}

/// The same in the 80-column class.
inline std::string narrow_message(const std::string& text) {
  return "text 200,5600 \"" + text + spaces(72 - static_cast<int>(text.size())) + "VEXA1.5\"";
}

/// The trace line of a text call.
inline std::string text_line(int x, int y, const std::string& characters) {
  return "text " + std::to_string(x) + "," + std::to_string(y) + " \"" + characters + "\"";
}

/// The two trace lines of erase_rectangle.
inline std::vector<std::string> erase_lines(int x1, int y1, int x2, int y2) {
  auto point = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
  return {"interior 0", "fill " + point(x1, y1) + " " + point(x1, y2) + " " + point(x2, y2) + " " +
                            point(x2, y1)};
}

/// Runs f and returns the exit status of the ProgramEnd it throws (-1 if it throws none).
template <class F>
int program_end_status(F f) {
  try {
    f();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

/// The fixture: each test runs in its own directory with the platform as at the start of a run.
class DisplayTest : public ::testing::Test {
 protected:
  DisplayTest();
  ~DisplayTest() override;

  /// Writes ASSIGN.SYS into the test's directory.
  void write_assign(const std::string& text);
  /// Installs the recording back end with these keys.
  RecordingScreen& script_keys(std::string_view keys);
  /// Writes ASSIGN.SYS, installs the keys, starts the graphics screen and marks the trace.
  void start_screen(const char* assign = kWideAssign, std::string_view keys = "");
  /// Writes a vexa.dat of numbered text lines ("help 01", "summary 01", "title 01") and opens it
  /// as the program data file.
  void open_program_data();
  /// Closes the screen and puts the platform, the Workspace and the layout back as at the start
  /// of a run, for the next case of a table.
  void restart();
  /// Forgets the trace lines so far.
  void mark_trace();
  /// The trace lines since the last mark.
  std::vector<std::string> traced() const;
  /// Only the trace lines since the mark that start with prefix.
  std::vector<std::string> traced_starting(std::string_view prefix) const;
  /// Whether a workstation is open, as the layer shows it: only then is a clear served (and
  /// traced). Clears the open workstation.
  bool workstation_answers();

 private:
  TempDir temp_dir_;  // declared first: made before and removed after all the rest

 protected:
  std::string directory_;
  RecordingScreen* screen_ = nullptr;

 private:
  std::optional<TraceCapture> trace_;
  std::size_t mark_ = 0;
};

}  // namespace vexa::test
