// CONFIG's files against the disk failing under them, in-process: every call failing at every
// point with each errno of a full or failing disk, for the files of a full edition's run in the
// order the dialogue writes them (assign.sys, then runvexa.bat). The failure is "creating driver
// files", no half-written file is left, assign.sys goes as every failure has it go, and the
// other files of the directory keep their bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "config/config_error.h"
#include "config/driver_files.h"
#include "config/file_calls.h"
#include "support/fault_plan.h"
#include "support/output_capture.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vexa::test {
namespace {

namespace config = vexa::config;

FaultPlan* active = nullptr;

ssize_t planned_write(int fd, const void* bytes, size_t length) {
  if (active->watches(fd) && active->hit(FileCall::write)) return -1;
  return config::kSystemFileCalls.write(fd, bytes, length);
}

int planned_close(int fd) {
  bool watched = active->watches(fd);
  active->forget_fd(fd);
  if (watched && active->hit(FileCall::close)) {
    int error = errno;
    config::kSystemFileCalls.close(fd);
    errno = error;
    return -1;
  }
  return config::kSystemFileCalls.close(fd);
}

int planned_open(const char* name, int flags, mode_t mode) {
  if (active->hit(FileCall::open)) return -1;
  int fd = config::kSystemFileCalls.open(name, flags, mode);
  if (fd >= 0) active->watch_fd(fd);
  return fd;
}

/// Puts plan's calls in place of CONFIG's while it lives.
class ConfigFaults {
 public:
  explicit ConfigFaults(FaultPlan& plan) : override_({planned_write, planned_close, planned_open}) {
    active = &plan;
  }
  ~ConfigFaults() { active = nullptr; }
  ConfigFaults(const ConfigFaults&) = delete;
  ConfigFaults& operator=(const ConfigFaults&) = delete;

 private:
  config::FileCallsOverride override_;
};

/// Every file of the working directory with its bytes.
std::map<std::string, std::string> directory_files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    files[entry.path().filename().string()] = read_file(entry.path().string());
  }
  return files;
}

/// The files of a full edition's run (Hercules, both devices), as the dialogue writes them, and
/// a failure handled as CONFIG's main handles it; the failure's message, "" for none.
std::string write_the_files() {
  try {
    config::delete_file(config::kAssignSys);
    config::write_driver_file(config::kAssignSys, config::assign_sys_content(1, 4));
    config::delete_file(config::kRunVexaBat);
    config::write_driver_file(config::kRunVexaBat, config::runvexa_bat_content(1));
  } catch (const config::ConfigFailure& failure) {
    config::report_failure(failure);
    return failure.message();
  }
  return "";
}

TEST(DriverFileFaults, EveryCallFailingLeavesNoHalfWrittenFile) {
  const TempDir dir("vexa-config-faults");
  TempDir work("vexa-config-work");
  work.enter();
  write_file("other.txt", "kept\n");
  FaultPlan counting;
  {
    ConfigFaults faults(counting);
    ASSERT_EQ(write_the_files(), "");
  }
  const std::string assign = read_file(config::kAssignSys);
  const std::string runvexa = read_file(config::kRunVexaBat);
  ASSERT_EQ(runvexa, "ECHO OFF\r\nCLS\r\nBREAK OFF\r\nHGC FULL\r\nVEXA\r\n");
  for (FileCall call : kFileCalls) {
    for (int n = 1; n <= counting.count(call); ++n) {
      for (int error : kDiskErrors) {
        SCOPED_TRACE(std::string(file_call_name(call)) + " " + std::to_string(n) + " errno " +
                     std::to_string(error));
        write_file(config::kAssignSys, "old assign\n");
        write_file(config::kRunVexaBat, "old runvexa\n");
        FaultPlan plan(Fault{call, n, error});
        std::string message;
        OutputCapture out(1, dir.file("stdout.txt"));
        {
          ConfigFaults faults(plan);
          message = write_the_files();
        }
        ASSERT_TRUE(plan.fired());
        EXPECT_EQ(message, "creating driver files");
        EXPECT_EQ(out.text(), "\n\acreating driver files");
        // Each file takes one open, one write and one close: the first of a kind is assign.sys's.
        // assign.sys goes either way; an old runvexa.bat stays when assign.sys failed.
        const bool in_assign = n == 1;
        std::map<std::string, std::string> expected = {{"other.txt", "kept\n"}};
        if (in_assign) expected[config::kRunVexaBat] = "old runvexa\n";
        EXPECT_EQ(directory_files(), expected);
        if (!kFaultMatrix) return;
      }
    }
  }
}

}  // namespace
}  // namespace vexa::test
