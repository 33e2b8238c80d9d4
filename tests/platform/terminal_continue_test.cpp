// A stop (SIGTSTP) and a continue (SIGCONT) while the terminal back end waits for a key, on a
// pseudo-terminal: curses leaves the terminal on the stop and takes it back on the continue, but
// sends the keypad's mode only at its next key read. A terminal then sends the first cursor key
// in its normal form (Esc [ A), read as Esc, "[" and "A". The keypad's mode must be sent as soon
// as the program continues, before any key is read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/pc/keyboard.h"
#include "platform/screen/terminal_screen.h"
#include "support/run_program.h"

namespace platform::test {
namespace {

using vexa::test::read_file;

// xterm's keypad transmit mode, and its Up key in that mode.
constexpr std::string_view kKeypadTransmit = "\x1b[?1h\x1b=";
constexpr std::string_view kUpKey = "\x1bOA";

// The state letter of a process (S sleeping, T stopped), as /proc shows it.
char state_of(pid_t pid) {
  std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : '?';
}

// In a session of its own on the terminal, a process group that is not orphaned (its parent is
// in the session too), so that a stop stops it, as under a shell with job control: the group
// reads the first key and exits with 0 when it is the Up key.
[[noreturn]] void run_reader(const std::string& terminal, int pid_pipe) {
  setsid();
  int fd = open(terminal.c_str(), O_RDWR);  // the controlling terminal
  pid_t reader = fork();
  if (reader == 0) {
    setpgid(0, 0);
    // A group not yet in the foreground may take it only while SIGTTOU is ignored.
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(fd, getpid());
    signal(SIGTTOU, SIG_DFL);
    std::FILE* tty = fdopen(fd, "r+");
    auto screen = TerminalScreen::start(tty, tty, "xterm");
    if (!screen) _exit(3);
    int first = screen->read_key();
    int second = screen->read_key();
    screen.reset();  // ends curses: the terminal's mode comes back
    _exit(first == 0 && second == kScanUp ? 0 : 1);
  }
  setpgid(reader, reader);
  if (write(pid_pipe, &reader, sizeof reader) != sizeof reader) _exit(4);
  int status = 0;
  waitpid(reader, &status, WUNTRACED);  // the stop is seen here first
  while (WIFSTOPPED(status)) waitpid(reader, &status, 0);
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 5);
}

class TerminalContinueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
  }
  // A failed test leaves no process behind.
  void TearDown() override {
    if (reader_ > 0) kill(reader_, SIGKILL);
    if (session_ > 0) {
      kill(session_, SIGKILL);
      waitpid(session_, nullptr, 0);
    }
    close(master_);
  }

  // Reads what the terminal was sent until test holds, for up to 10 seconds.
  bool read_until(const std::function<bool()>& test) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < end;) {
      if (test()) return true;
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 20) > 0) {
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
      }
    }
    return test();
  }

  // The terminal's mode (the master side reads the terminal's own), as stty -g shows it.
  std::string mode() const {
    termios t{};
    tcgetattr(master_, &t);
    return std::string(reinterpret_cast<const char*>(&t), sizeof t);
  }

  int master_ = -1;
  pid_t session_ = -1;
  pid_t reader_ = -1;
  std::string output_;
};

TEST_F(TerminalContinueTest, KeypadModeIsSentAgainAsSoonAsTheProgramContinues) {
  const std::string terminal = ptsname(master_);
  const std::string initial = mode();
  int pids[2];
  ASSERT_EQ(pipe(pids), 0);
  session_ = fork();
  if (session_ == 0) run_reader(terminal, pids[1]);
  close(pids[1]);
  ASSERT_EQ(read(pids[0], &reader_, sizeof reader_), static_cast<ssize_t>(sizeof reader_));
  close(pids[0]);
  const pid_t reader = reader_;

  // The reader is up and waiting for a key.
  ASSERT_TRUE(read_until([&] {
    return output_.find(kKeypadTransmit) != std::string::npos && state_of(reader) == 'S';
  })) << testing::PrintToString(output_)
      << " " << state_of(reader);
  const std::string program = mode();
  ASSERT_NE(program, initial);  // raw, no echo
  ASSERT_EQ(kill(reader, SIGTSTP), 0);
  ASSERT_TRUE(read_until([&] { return state_of(reader) == 'T'; }));
  EXPECT_EQ(mode(), initial);  // the stopped program leaves the terminal as it found it
  const std::size_t stopped_at = output_.size();
  ASSERT_EQ(kill(reader, SIGCONT), 0);
  EXPECT_TRUE(read_until([&] {
    return output_.find(kKeypadTransmit, stopped_at) != std::string::npos;
  })) << "no keypad mode after the continue";
  EXPECT_TRUE(read_until([&] { return mode() == program; }));
  ASSERT_EQ(write(master_, kUpKey.data(), kUpKey.size()), static_cast<ssize_t>(kUpKey.size()));
  int status = 0;
  ASSERT_TRUE(read_until([&] { return waitpid(session_, &status, WNOHANG) == session_; }));
  session_ = reader_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(mode(), initial);
}

}  // namespace
}  // namespace platform::test
