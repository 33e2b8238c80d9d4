// The full edition's key wait on a real terminal (a pseudo-terminal): the key is taken without
// echo, and the interrupt key ends CONFIG with the terminal's mode put back and nothing written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using vexa::test::build_path;
using vexa::test::TempDir;
namespace fs = std::filesystem;

const std::string kKeyPrompt = "press any key to continue...";
const std::string kRequirementsQ = "(Y) or (N) ? ";

// CONFIG running with a pseudo-terminal as its controlling terminal and standard streams.
class TerminalRun {
 public:
  explicit TerminalRun(const std::string& dir) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    std::string slave_name = ptsname(master_);
    slave_ = open(slave_name.c_str(), O_RDWR | O_NOCTTY);  // kept to read the terminal's mode
    tcgetattr(slave_, &initial_mode_);                     // before CONFIG can change it
    std::string program = build_path("vexa-config");
    child_ = fork();
    if (child_ == 0) {
      setsid();
      int tty = open(slave_name.c_str(), O_RDWR);  // becomes the controlling terminal
      if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) < 0 || chdir(dir.c_str()) != 0) _exit(126);
      dup2(tty, 0);
      dup2(tty, 1);
      dup2(tty, 2);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalRun() {
    if (child_ > 0 && status_ < 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }

  bool started() const { return child_ > 0 && slave_ >= 0; }

  /// Reads what CONFIG shows until text has appeared (or a minute has passed).
  bool wait_for_output(const std::string& text) {
    for (int waited = 0; output_.find(text) == std::string::npos; ++waited) {
      if (waited > 600) return false;
      pollfd fd = {master_, POLLIN, 0};
      if (poll(&fd, 1, 100) <= 0) continue;
      char buffer[4096];
      ssize_t got = read(master_, buffer, sizeof buffer);
      if (got > 0) output_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

  /// Waits until the terminal no longer echoes: CONFIG is then waiting for its key.
  bool wait_for_key_mode() {
    for (int waited = 0; waited < 600; ++waited) {
      if ((mode().c_lflag & (ICANON | ECHO)) == 0) return true;
      usleep(100000);
    }
    return false;
  }

  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  int wait_for_end() {
    int status = 0;
    waitpid(child_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }

  termios mode() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

  /// The terminal's mode before CONFIG started.
  const termios& initial_mode() const { return initial_mode_; }

  const std::string& output() const { return output_; }

 private:
  termios initial_mode_{};
  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  int status_ = -1;
  std::string output_;
};

TEST(ConfigKeyWait, KeyIsTakenWithoutEchoAndTheTerminalModeComesBack) {
  const TempDir dir("config-tty");  // made first, removed after the run has ended
  TerminalRun run(dir.path());
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for_output(kKeyPrompt));
  ASSERT_TRUE(run.wait_for_key_mode());
  EXPECT_NE(run.mode().c_lflag & ISIG, 0u) << "the interrupt key must still work";
  run.type("k");
  ASSERT_TRUE(run.wait_for_output(kRequirementsQ));
  EXPECT_EQ(run.output().find(kKeyPrompt + "k"), std::string::npos) << "the key was echoed";
  EXPECT_NE(run.mode().c_lflag & ICANON, 0u);
  EXPECT_NE(run.mode().c_lflag & ECHO, 0u);
  run.type("n\n");
  EXPECT_EQ(run.wait_for_end(), 1);
}

// Keys that a terminal sends as several bytes: the whole key is taken, so the first answer is
// read as typed ("n": the requirements are missing, status 1).
struct MultiByteKey {
  const char* name;
  const char* bytes;
};

class ConfigKeyWaitMultiByte : public testing::TestWithParam<MultiByteKey> {};

TEST_P(ConfigKeyWaitMultiByte, TakesTheWholeKey) {
  const TempDir dir("config-tty");
  TerminalRun run(dir.path());
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for_output(kKeyPrompt));
  ASSERT_TRUE(run.wait_for_key_mode());
  run.type(GetParam().bytes);
  ASSERT_TRUE(run.wait_for_output(kRequirementsQ));
  run.type("n\n");
  EXPECT_TRUE(run.wait_for_output("without those minimum hardware requirements"));
  EXPECT_EQ(run.wait_for_end(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConfigKeyWaitMultiByte,
    testing::Values(MultiByteKey{"CursorUp", "\x1b[A"}, MultiByteKey{"F5", "\x1b[15~"},
                    MultiByteKey{"F1", "\x1bOP"}, MultiByteKey{"AltX", "\x1bx"},
                    MultiByteKey{"EAcute", "\xc3\xa9"}, MultiByteKey{"Euro", "\xe2\x82\xac"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigKeyWait, InterruptKeyEndsWithStatus130AndRestoresTheTerminal) {
  const TempDir dir("config-tty");
  TerminalRun run(dir.path());
  ASSERT_TRUE(run.started());
  const termios before = run.initial_mode();
  ASSERT_TRUE(run.wait_for_output(kKeyPrompt));
  ASSERT_TRUE(run.wait_for_key_mode());
  run.type(std::string(1, static_cast<char>(before.c_cc[VINTR])));
  EXPECT_EQ(run.wait_for_end(), 130);
  termios after = run.mode();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
  EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing is written before the key";
}

}  // namespace
