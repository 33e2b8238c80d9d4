// SAVE against the disk failing under it: the order of its calls (all six files written and
// synced before the first rename, the directories after the renames); every call failing at
// every point with each errno of a full or failing disk; an ending signal at every call, and in
// the middle of a write headless and in a terminal: the six files are all old or all new.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "files/array_files.h"
#include "files_fixture.h"
#include "platform/screen/terminal_screen.h"
#include "support/fault_plan.h"
#include "support/platform_faults.h"
#include "support/pseudo_terminal.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

const std::vector<std::string> kDirectory = {"ASSIGN.SYS", "a.dat",  "b.dat", "c.dat",
                                             "ia.dat",     "ib.dat", "ic.dat"};

/// The calls on the files of the working directory: the trace's own file is elsewhere.
bool in_working_directory(const std::string& path) {
  return path.empty() || path[0] != '/';
}

class SaveFaultsTest : public FilesTest {
 protected:
  /// The six old files, and parts that SAVE writes as new_text.
  void prepare() {
    for (int k = 0; k < 6; ++k) write_file(kSaveNames[k], old_text(k));
    std::array<std::array<double, kPoints>*, 6> parts = {&workspace.a.re, &workspace.b.re,
                                                         &workspace.c.re, &workspace.a.im,
                                                         &workspace.b.im, &workspace.c.im};
    for (int k = 0; k < 6; ++k) parts[k]->fill(k + 1.0);
  }

  /// The first new_files files are new and the others old; nothing else is in the directory.
  void expect_files(int new_files) {
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(kSaveNames[k]);
      EXPECT_EQ(read_file(kSaveNames[k]), k < new_files ? new_text(k) : old_text(k));
    }
    EXPECT_EQ(directory_names(), kDirectory);
  }
};

/// Where a call stands in SAVE's run: its index among all calls, counted by a plan that only
/// counts, and the index of the first rename.
struct CallPoint {
  std::size_t index;
  std::size_t first_rename;
};

CallPoint call_point(const FaultPlan& counting, FileCall call, int n) {
  const std::vector<FileCall>& calls = counting.calls();
  CallPoint point{calls.size(), calls.size()};
  int seen = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == FileCall::rename && point.first_rename == calls.size()) point.first_rename = i;
    if (calls[i] == call && ++seen == n) point.index = i;
  }
  return point;
}

/// The plan that only counts the calls of a whole SAVE.
FaultPlan counted_save() {
  FaultPlan counting(std::nullopt, in_working_directory);
  PlatformFaults faults(counting);
  run_command(save_arrays);
  return counting;
}

TEST_F(SaveFaultsTest, SyncsEachFileBeforeItsRenameAndTheDirectoryAfter) {
  prepare();
  start_screen();
  FaultPlan plan(std::nullopt, in_working_directory);
  {
    PlatformFaults faults(plan);
    EXPECT_FALSE(run_command(save_arrays).aborted);
  }
  using enum FileCall;
  std::vector<FileCall> expected;
  for (int k = 0; k < 6; ++k) expected.insert(expected.end(), {mkstemp, write, fsync, close});
  for (int k = 0; k < 6; ++k) expected.push_back(rename);
  for (int k = 0; k < 6; ++k) expected.insert(expected.end(), {open, fsync, close});
  EXPECT_EQ(plan.calls(), expected);
  expect_files(6);
}

// A failure before the renames keeps all six old files; a rename that fails keeps the ones
// renamed before it new (nothing can undo them) and the rest old; a directory that cannot be
// synced leaves all six new, not sure to last.
TEST_F(SaveFaultsTest, EveryCallFailingAtEveryPointKeepsAllOldFilesUntilTheRenames) {
  if (!kFaultMatrix) GTEST_SKIP() << kFaultMatrixSkipped;
  prepare();
  start_screen();
  const FaultPlan counting = counted_save();
  for (FileCall call : kFileCalls) {
    for (int n = 1; n <= counting.count(call); ++n) {
      const CallPoint point = call_point(counting, call, n);
      const bool writing = point.index < point.first_rename;
      const int new_files = writing ? 0 : call == FileCall::rename ? n - 1 : 6;
      // Each file takes four calls until it is synced and closed.
      const std::size_t messages_shown = writing ? point.index / 4 + 1 : 6;
      for (int error : kDiskErrors) {
        SCOPED_TRACE(std::string(file_call_name(call)) + " " + std::to_string(n) + " errno " +
                     std::to_string(error));
        restart();
        prepare();
        start_screen();
        FaultPlan plan(Fault{call, n, error}, in_working_directory);
        CommandOutcome outcome;
        {
          PlatformFaults faults(plan);
          outcome = run_command(save_arrays);
        }
        ASSERT_TRUE(plan.fired());
        EXPECT_EQ(outcome.message, "ERROR WRITING DATA FILE");
        EXPECT_EQ(messages(), std::vector<std::string>(kSaveMessages.begin(),
                                                       kSaveMessages.begin() + messages_shown));
        expect_files(new_files);
      }
    }
  }
}

constexpr std::array<int, 4> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

/// In a child process: no core file from SIGQUIT, then SAVE, which the signal of fault ends at
/// its call as a signal from outside would.
[[noreturn]] void save_ended_by(const Fault& fault) {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  FaultPlan plan(fault, in_working_directory);
  PlatformFaults faults(plan);
  run_command(save_arrays);
  _exit(0);
}

/// The status a child ended with, waited for.
int wait_for(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST_F(SaveFaultsTest, EndingSignalDuringAWriteRemovesTheTemporariesHeadless) {
  for (int signal_number : kEndingSignals) {
    SCOPED_TRACE(signal_number);
    restart();
    prepare();
    start_screen();
    pid_t child = fork();
    if (child == 0) save_ended_by(Fault{FileCall::write, 3, 0, signal_number});
    const int status = wait_for(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    expect_files(0);
  }
}

// The signal raised inside every call of SAVE in turn: before the renames it ends SAVE with
// all six files old; once they have begun it waits until all six are new.
TEST_F(SaveFaultsTest, SignalAtEveryCallLeavesAllSixOldOrAllSixNew) {
  prepare();
  start_screen();
  const FaultPlan counting = counted_save();
  for (FileCall call : kFileCalls) {
    for (int n = 1; n <= counting.count(call); ++n) {
      SCOPED_TRACE(std::string(file_call_name(call)) + " " + std::to_string(n));
      const CallPoint point = call_point(counting, call, n);
      restart();
      prepare();
      start_screen();
      pid_t child = fork();
      if (child == 0) save_ended_by(Fault{call, n, 0, SIGTERM});
      const int status = wait_for(child);
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), SIGTERM);
      expect_files(point.index < point.first_rename ? 0 : 6);
    }
  }
}

TEST_F(SaveFaultsTest, EndingSignalDuringAWriteRemovesTheTemporariesAndRestoresTheTerminal) {
  for (int signal_number : kEndingSignals) {
    SCOPED_TRACE(signal_number);
    restart();
    prepare();
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    const termios before = terminal.mode();
    pid_t child = fork();
    if (child == 0) {
      std::FILE* tty = terminal.take_in_child();
      auto screen = platform::TerminalScreen::start(tty, tty, "xterm");
      if (!screen) _exit(3);
      start_screen_on(std::move(screen));
      save_ended_by(Fault{FileCall::write, 3, 0, signal_number});
    }
    const int status = terminal.drain_until_exit(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_TRUE(same_mode(terminal.mode(), before));
    expect_files(0);
  }
}

}  // namespace
}  // namespace vexa::test
