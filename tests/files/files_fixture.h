#pragma once
// A fixture for the data-file commands: a fresh temporary working directory with an ASSIGN.SYS,
// a started graphics screen with scripted keys, a GSX_TRACE capture, and a fresh Workspace.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interp/errors.h"
#include "interp/workspace.h"
#include "platform/screen_backend.h"
#include "support/recording_screen.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace vexa::test {

/// What running a command came to: the message of the statement abort it threw, if any.
struct CommandOutcome {
  bool aborted = false;
  std::string message;  ///< the abort's message ("" for none)
};

/// The six files SAVE writes, in the order it writes them.
inline const std::array<std::string, 6> kSaveNames = {"a.dat",  "b.dat",  "c.dat",
                                                      "ia.dat", "ib.dat", "ic.dat"};

/// The message line's text while SAVE writes each of them.
inline const std::vector<std::string> kSaveMessages = {
    "saving A to A.DAT",   "saving B to B.DAT",   "saving C to C.DAT",
    "saving IA to IA.DAT", "saving IB to IB.DAT", "saving IC to IC.DAT"};

/// What stands in a test for the file a user kept at kSaveNames[k] before a SAVE.
std::string old_text(int k);

/// What SAVE writes for part k, whose points all hold k + 1.
std::string new_text(int k);

/// Runs a command as the main loop would, catching a statement abort.
template <class F>
CommandOutcome run_command(F command) {
  try {
    command();
  } catch (const StatementAbort& abort) {
    return {true, abort.message != nullptr ? abort.message : ""};
  }
  return {};
}

/// The fixture: each test runs in its own directory with the platform as at the start of a run.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest();
  ~FilesTest() override;

  /// Installs the recording back end with these keys, starts the trace and the graphics screen.
  RecordingScreen& start_screen(std::string_view keys = "");
  /// Starts the graphics screen on a back end of the test's, without a trace.
  void start_screen_on(std::unique_ptr<platform::ScreenBackend> backend);
  /// Closes the screen and puts the platform and the Workspace back as at the start of a run,
  /// for the next case of a table.
  void restart();

  /// The texts of the message line shown since the screen started (the text part, trailing
  /// blanks removed; a blank message line as "").
  std::vector<std::string> messages() const;
  /// A path inside the test's directory.
  std::string path(const std::string& name) const { return directory_ + "/" + name; }
  /// The names in the test's directory, sorted.
  std::vector<std::string> directory_names() const;

 private:
  TempDir temp_dir_;  // declared first: made before and removed after all the rest

 protected:
  std::string directory_;

 private:
  std::optional<TraceCapture> trace_;
  std::size_t mark_ = 0;
};

}  // namespace vexa::test
