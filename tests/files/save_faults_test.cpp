// SAVE against the disk failing under it: the order of its calls (each file synced before its
// rename, the directory after it); every call failing at every point with each errno of a full
// or failing disk; and an ending signal in the middle of a write, headless and in a terminal.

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

const std::array<std::string, 6> kNames = {"a.dat", "b.dat", "c.dat", "ia.dat", "ib.dat", "ic.dat"};
const std::vector<std::string> kDirectory = {"ASSIGN.SYS", "a.dat",  "b.dat", "c.dat",
                                             "ia.dat",     "ib.dat", "ic.dat"};
const std::vector<std::string> kSaveMessages = {"saving A to A.DAT",   "saving B to B.DAT",
                                                "saving C to C.DAT",   "saving IA to IA.DAT",
                                                "saving IB to IB.DAT", "saving IC to IC.DAT"};

/// The calls on the files of the working directory: the trace's own file is elsewhere.
bool in_working_directory(const std::string& path) {
  return path.empty() || path[0] != '/';
}

std::string old_text(int k) {
  return "old " + kNames[k] + "\n";
}

/// What SAVE writes for part k, whose points all hold k + 1.
std::string new_text(int k) {
  std::string text;
  for (int i = 0; i < kPoints; ++i) text += std::to_string(k + 1) + ".000000E+000\r\n";
  return text;
}

class SaveFaultsTest : public FilesTest {
 protected:
  /// The six old files, and parts that SAVE writes as new_text.
  void prepare() {
    for (int k = 0; k < 6; ++k) write_file(kNames[k], old_text(k));
    std::array<std::array<double, kPoints>*, 6> parts = {&workspace.a.re, &workspace.b.re,
                                                         &workspace.c.re, &workspace.a.im,
                                                         &workspace.b.im, &workspace.c.im};
    for (int k = 0; k < 6; ++k) parts[k]->fill(k + 1.0);
  }

  /// The files before the one SAVE stopped at are new, the ones after it old, and that one
  /// either; nothing else is in the directory.
  void expect_whole_files(int stopped_at) {
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(kNames[k]);
      const std::string text = read_file(kNames[k]);
      if (k < stopped_at) {
        EXPECT_EQ(text, new_text(k));
      } else if (k > stopped_at) {
        EXPECT_EQ(text, old_text(k));
      } else {
        EXPECT_TRUE(text == old_text(k) || text == new_text(k)) << text.substr(0, 40);
      }
    }
    EXPECT_EQ(directory_names(), kDirectory);
  }
};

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
  for (int k = 0; k < 6; ++k) {
    expected.insert(expected.end(), {mkstemp, write, fsync, close, rename, open, fsync, close});
  }
  EXPECT_EQ(plan.calls(), expected);
  expect_whole_files(6);
}

TEST_F(SaveFaultsTest, EveryCallFailingAtEveryPointKeepsEachFileWhole) {
  if (!kFaultMatrix) GTEST_SKIP() << kFaultMatrixSkipped;
  prepare();
  start_screen();
  FaultPlan counting(std::nullopt, in_working_directory);
  {
    PlatformFaults faults(counting);
    run_command(save_arrays);
  }
  for (FileCall call : kFileCalls) {
    for (int n = 1; n <= counting.count(call); ++n) {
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
        const std::vector<std::string> shown = messages();
        ASSERT_FALSE(shown.empty());
        const int stopped_at = static_cast<int>(shown.size()) - 1;
        EXPECT_EQ(shown, std::vector<std::string>(kSaveMessages.begin(),
                                                  kSaveMessages.begin() + stopped_at + 1));
        expect_whole_files(stopped_at);
      }
    }
  }
}

constexpr std::array<int, 4> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

/// In a child process: no core file from SIGQUIT, then SAVE, which the signal ends in the middle
/// of its third file's write as a signal from outside would.
[[noreturn]] void save_ended_by(int signal_number) {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  FaultPlan plan(Fault{FileCall::write, 3, 0, signal_number}, in_working_directory);
  PlatformFaults faults(plan);
  run_command(save_arrays);
  _exit(0);
}

TEST_F(SaveFaultsTest, EndingSignalDuringAWriteRemovesTheTemporaryHeadless) {
  for (int signal_number : kEndingSignals) {
    SCOPED_TRACE(signal_number);
    restart();
    prepare();
    start_screen();
    pid_t child = fork();
    if (child == 0) save_ended_by(signal_number);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    expect_whole_files(2);
    EXPECT_EQ(read_file("c.dat"), old_text(2));
  }
}

TEST_F(SaveFaultsTest, EndingSignalDuringAWriteRemovesTheTemporaryAndRestoresTheTerminal) {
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
      save_ended_by(signal_number);
    }
    const int status = terminal.drain_until_exit(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_TRUE(same_mode(terminal.mode(), before));
    expect_whole_files(2);
    EXPECT_EQ(read_file("c.dat"), old_text(2));
  }
}

}  // namespace
}  // namespace vexa::test
