// PRINT and PLOT against the disk failing under them: every call of their files failing at every
// point with each errno of a full or failing disk, an ending signal in the middle of a write and
// at every call, and a name taken by another program between the look and the rename. The
// copies made before keep their bytes, nothing half written is left, a failed copy fails the
// statement with the device's message, and a copy is only ever given a name that was free.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "display/hard_copy.h"
#include "display/screen_layout.h"
#include "display_fixture.h"
#include "interp/errors.h"
#include "platform/file_calls.h"
#include "platform/screen/terminal_screen.h"
#include "platform/screen_backend.h"
#include "support/fault_plan.h"
#include "support/platform_faults.h"
#include "support/pseudo_terminal.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

constexpr int kPrinterWorkstation = 21;
constexpr int kPlotterWorkstation = 11;

struct Device {
  const char* name;
  int workstation;
  const char* message;  ///< when the copy cannot be written
  const char* written;  ///< the notices of the first and second copies written
  const char* written_again;
};
constexpr Device kDevices[] = {{"PRINT", kPrinterWorkstation, "ERROR WRITING PRINTER FILE",
                                "PRINTED vexa-print-001.pdf", "PRINTED vexa-print-002.pdf"},
                               {"PLOT", kPlotterWorkstation, "ERROR WRITING PLOTTER FILE",
                                "PLOTTED vexa-plot-001.hpgl", "PLOTTED vexa-plot-002.hpgl"}};

/// The files the copies write are in the working directory; the trace is elsewhere.
bool in_working_directory(const std::string& path) {
  return path.empty() || path[0] != '/';
}

/// Every file of the working directory with its bytes.
std::map<std::string, std::string> directory_files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    files[entry.path().filename().string()] = read_file(entry.path().string());
  }
  return files;
}

/// The message of the statement abort a hard copy ends with, "" when it ends normally.
std::string copy_message(int workstation) {
  try {
    hard_copy(workstation, "\n\nPlease wait...");
  } catch (const StatementAbort& abort) {
    return abort.message != nullptr ? abort.message : "";
  }
  return "";
}

using HardCopyFaultsTest = DisplayTest;

TEST_F(HardCopyFaultsTest, EveryCallFailingAtEveryPointKeepsTheEarlierCopiesAndLeavesNoFile) {
  if (!kFaultMatrix) GTEST_SKIP() << kFaultMatrixSkipped;
  for (const Device& device : kDevices) {
    SCOPED_TRACE(device.name);
    start_screen();
    ASSERT_EQ(copy_message(device.workstation), device.written);  // the earlier copy, 001
    const std::map<std::string, std::string> before = directory_files();
    FaultPlan counting(std::nullopt, in_working_directory);
    {
      PlatformFaults faults(counting);
      ASSERT_EQ(copy_message(device.workstation), device.written_again);
    }
    restart();
    for (FileCall call : kFileCalls) {
      for (int n = 1; n <= counting.count(call); ++n) {
        for (int error : kDiskErrors) {
          SCOPED_TRACE(std::string(file_call_name(call)) + " " + std::to_string(n) + " errno " +
                       std::to_string(error));
          for (const auto& [name, bytes] : directory_files()) {
            if (!before.contains(name)) std::filesystem::remove(name);
          }
          start_screen();
          FaultPlan plan(Fault{call, n, error}, in_working_directory);
          std::string message;
          {
            PlatformFaults faults(plan);
            message = copy_message(device.workstation);
          }
          ASSERT_TRUE(plan.fired());
          EXPECT_EQ(message, device.message);
          EXPECT_EQ(directory_files(), before);
          restart();
        }
      }
    }
  }
}

/// In a child process: no core file from SIGQUIT, then the copy, which the signal ends in the
/// middle of its second write as a signal from outside would.
[[noreturn]] void copy_ended_by(const Device& device, int signal_number) {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  FaultPlan plan(Fault{FileCall::write, 2, 0, signal_number}, in_working_directory);
  PlatformFaults faults(plan);
  copy_message(device.workstation);
  _exit(0);
}

TEST_F(HardCopyFaultsTest, EndingSignalDuringAWriteRemovesTheFilesOfTheCopy) {
  for (const Device& device : kDevices) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
      SCOPED_TRACE(std::string(device.name) + " " + std::to_string(signal_number));
      start_screen();
      const std::map<std::string, std::string> before = directory_files();
      pid_t child = fork();
      if (child == 0) copy_ended_by(device, signal_number);
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), signal_number);
      EXPECT_EQ(directory_files(), before);
      restart();
    }
  }
}

TEST_F(HardCopyFaultsTest, EndingSignalDuringAWriteInATerminalRestoresItAndRemovesTheFiles) {
  for (const Device& device : kDevices) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
      SCOPED_TRACE(std::string(device.name) + " " + std::to_string(signal_number));
      write_assign(kWideAssign);
      const std::map<std::string, std::string> before = directory_files();
      PseudoTerminal terminal;
      ASSERT_TRUE(terminal.ok());
      const termios mode = terminal.mode();
      pid_t child = fork();
      if (child == 0) {
        std::FILE* tty = terminal.take_in_child();
        auto screen = platform::TerminalScreen::start(tty, tty, "xterm");
        if (!screen) _exit(3);
        platform::install_screen_backend(std::move(screen));
        start_graphics();
        copy_ended_by(device, signal_number);
      }
      const int status = terminal.drain_until_exit(child);
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), signal_number);
      EXPECT_TRUE(same_mode(terminal.mode(), mode));
      EXPECT_EQ(directory_files(), before);
    }
  }
}

/// The name a rename made by another program takes first: the next rename's target, filled
/// with kSquatterText just before the copy's own rename would take it.
int squatted_renames = 0;
int squat_at = 0;
const std::string kSquatterText = "another program's file\n";

int rename_after_another_program(const char* from, const char* to) {
  if (++squatted_renames == squat_at) write_file(to, kSquatterText);
  return platform::kSystemFileCalls.rename_noreplace(from, to);
}

TEST_F(HardCopyFaultsTest, ANameTakenMeanwhileMovesTheCopyOnToTheNextNumber) {
  const struct {
    const Device& device;
    int squat_at;                   ///< which rename of the copy finds its name taken
    const char* squatted;           ///< the name taken
    const char* notice;             ///< the copy's notice
    std::vector<std::string> copy;  ///< the names the copy took
  } cases[] = {
      {kDevices[0], 1, "vexa-print-001.pdf", "PRINTED vexa-print-002.pdf", {"vexa-print-002.pdf"}},
      {kDevices[1],
       2,
       "vexa-plot-001.svg",
       "PLOTTED vexa-plot-002.hpgl",
       {"vexa-plot-002.hpgl", "vexa-plot-002.svg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device.name);
    for (const auto& [name, bytes] : directory_files()) {
      if (name != "ASSIGN.SYS") std::filesystem::remove(name);
    }
    start_screen();
    platform::FileCalls calls = platform::kSystemFileCalls;
    calls.rename_noreplace = rename_after_another_program;
    squatted_renames = 0;
    squat_at = c.squat_at;
    std::string message;
    {
      platform::FileCallsOverride override(calls);
      message = copy_message(c.device.workstation);
    }
    EXPECT_EQ(message, c.notice);
    std::map<std::string, std::string> files = directory_files();
    EXPECT_EQ(files[c.squatted], kSquatterText);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
      if (name != "ASSIGN.SYS" && name != c.squatted) names.push_back(name);
    }
    EXPECT_EQ(names, c.copy);
    for (const std::string& name : c.copy) EXPECT_FALSE(files[name].empty()) << name;
    restart();
  }
}

/// Where the copies' files stand in one copy's run: the index of a call among all, counted by
/// a plan that only counts, and the index of the first rename that gives a name.
std::size_t call_index(const FaultPlan& counting, FileCall call, int n) {
  int seen = 0;
  for (std::size_t i = 0; i < counting.calls().size(); ++i) {
    if (counting.calls()[i] == call && ++seen == n) return i;
  }
  return counting.calls().size();
}

/// The directory holds exactly the names of expected, each file with its bytes (a PDF page or
/// an SVG preview whole, to its last line: their creation time and surface id differ from run
/// to run).
void expect_copies(const std::map<std::string, std::string>& expected) {
  const std::map<std::string, std::string> files = directory_files();
  std::vector<std::string> names;
  std::vector<std::string> expected_names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  for (const auto& [name, bytes] : expected) expected_names.push_back(name);
  ASSERT_EQ(names, expected_names);
  for (const auto& [name, bytes] : expected) {
    SCOPED_TRACE(name);
    if (name.ends_with(".svg")) {
      EXPECT_TRUE(files.at(name).ends_with("</svg>\n"));
    } else if (name.ends_with(".pdf")) {
      EXPECT_TRUE(files.at(name).ends_with("%%EOF\n"));
    } else {
      EXPECT_TRUE(files.at(name) == bytes);
    }
  }
}

// A signal raised inside every call of a copy in turn: before the copy's files are given their
// names it leaves the directory as it was; once they are, it waits until all of them have their
// names, whole. A temporary is never left.
TEST_F(HardCopyFaultsTest, SignalAtEveryCallLeavesNoCopyOrAWholeOne) {
  for (const Device& device : kDevices) {
    SCOPED_TRACE(device.name);
    for (const auto& [name, bytes] : directory_files()) {
      if (name != "ASSIGN.SYS") std::filesystem::remove(name);
    }
    start_screen();
    const std::map<std::string, std::string> before = directory_files();
    FaultPlan counting(std::nullopt, in_working_directory);
    {
      PlatformFaults faults(counting);
      ASSERT_EQ(copy_message(device.workstation), device.written);
    }
    const std::map<std::string, std::string> after = directory_files();
    restart();
    for (const auto& [name, bytes] : after) {
      if (!before.contains(name)) std::filesystem::remove(name);
    }
    const std::size_t first_name = call_index(counting, FileCall::rename_noreplace, 1);
    for (FileCall call : kFileCalls) {
      for (int n = 1; n <= counting.count(call); ++n) {
        SCOPED_TRACE(std::string(file_call_name(call)) + " " + std::to_string(n));
        start_screen();
        pid_t child = fork();
        if (child == 0) {
          rlimit no_core{0, 0};
          setrlimit(RLIMIT_CORE, &no_core);
          FaultPlan plan(Fault{call, n, 0, SIGTERM}, in_working_directory);
          PlatformFaults faults(plan);
          copy_message(device.workstation);
          _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        expect_copies(call_index(counting, call, n) < first_name ? before : after);
        restart();
        for (const auto& [name, bytes] : after) {
          if (!before.contains(name)) std::filesystem::remove(name);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vexa::test
