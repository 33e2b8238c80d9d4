// Terminal keys as the PC keyboard's codes: decoded from the bytes read, and read from a
// pseudo-terminal by the terminal back end.

#include "platform/screen/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc/keyboard.h"
#include "platform/screen/terminal_screen.h"
#include "support/pseudo_terminal.h"
#include "support/run_program.h"

namespace platform::test {
namespace {

TEST(TerminalKeys, AsDosCodes) {
  const struct {
    int curses_key;
    DosKey key;
  } cases[] = {
      {'A', {'A', -1}},      {'a', {'a', -1}},         {3, {3, -1}},         {127, {8, -1}},
      {8, {8, -1}},          {KEY_BACKSPACE, {8, -1}}, {13, {13, -1}},       {10, {13, -1}},
      {KEY_ENTER, {13, -1}}, {27, {27, -1}},           {0xE9, {0xE9, -1}},   {0, {-1, -1}},
      {KEY_F(1), {0, 59}},   {KEY_F(10), {0, 68}},     {KEY_HOME, {0, 71}},  {KEY_UP, {0, 72}},
      {KEY_PPAGE, {0, 73}},  {KEY_LEFT, {0, 75}},      {KEY_RIGHT, {0, 77}}, {KEY_END, {0, 79}},
      {KEY_DOWN, {0, 80}},   {KEY_NPAGE, {0, 81}},     {KEY_IC, {0, 82}},    {KEY_DC, {0, 83}},
      {KEY_MOUSE, {-1, -1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dos_key(c.curses_key), c.key) << c.curses_key;
  }
}

// The bytes read are decoded with the terminal type's sequences: the longest that the bytes
// start with; else a whole control sequence the type does not list, taken and not delivered (a
// shifted or controlled cursor key); else one byte. What may still grow into a longer key is
// waited for.
TEST(TerminalKeys, FirstKeyOfTheBytesRead) {
  const KeySequence sequences[] = {
      {"\x1bOA", KEY_UP}, {"\x1b[2~", KEY_IC}, {"\x1b[24~", KEY_F(12)}, {"\x1b[2", KEY_F(1)}};
  const struct {
    std::string bytes;
    FirstKey first;
    bool may_continue;
  } cases[] = {
      {"k\x1bOA", {'k', 1}, false},
      {"\x1bOAk", {KEY_UP, 3}, false},
      {"\x1b[24~", {KEY_F(12), 5}, false},
      {"\x1b[2~", {KEY_IC, 4}, false},
      {"\x1b[2", {KEY_F(1), 3}, true},  // F12 may be on its way
      {"\xe9", {0xe9, 1}, false},
      {"\x1b", {0x1b, 1}, true},
      {"\x1bO", {0x1b, 1}, true},
      {"\x1b[", {0x1b, 1}, true},
      {"\x1b[1;5", {0x1b, 1}, true},
      {"\x1bx", {0x1b, 1}, false},  // Alt-x: Esc, then x
      {"\x1b[1;5Ak", {kUndeliveredKey, 6}, false},
      {"\x1b[1;2D", {kUndeliveredKey, 6}, false},
      {"\x1bOP", {kUndeliveredKey, 3}, false},
      {"\x1b[\x01", {0x1b, 1}, false},  // no control sequence: Esc, "[" and Ctrl-A
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const FirstKey first = first_key(c.bytes, sequences);
    EXPECT_EQ(first.curses_key, c.first.curses_key);
    EXPECT_EQ(first.length, c.first.length);
    EXPECT_EQ(key_may_continue(c.bytes, sequences), c.may_continue);
  }
}

// The state letter of a process (S sleeping, R running), as /proc shows it.
char state_of(pid_t pid) {
  const std::string stat = vexa::test::read_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : '?';
}

// Waits up to 10 seconds for the child to wait for a key, reading what it draws meanwhile.
bool waits_for_key(const vexa::test::PseudoTerminal& terminal, pid_t child) {
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       std::chrono::steady_clock::now() < end;) {
    char buffer[4096];
    while (poll(std::array{pollfd{terminal.master_fd(), POLLIN, 0}}.data(), 1, 20) > 0 &&
           read(terminal.master_fd(), buffer, sizeof buffer) > 0) {
    }
    if (state_of(child) == 'S') return true;
  }
  return false;
}

// The test types on a pseudo-terminal as xterm sends keys: keys and sequences in one piece
// (Ctrl-Up, which xterm's terminfo entry does not list, among them), an Esc alone and a key a
// little later, then resizes the terminal while the back end waits, then a last key. The back
// end reads the keys in order, and the size once the signal has come.
TEST(TerminalKeys, ReadFromTheTerminalInOrderWithTheResizeBetween) {
  vexa::test::PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  int results[2];
  ASSERT_EQ(pipe(results), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(results[0]);
    std::FILE* tty = terminal.take_in_child();
    auto screen = TerminalScreen::start(tty, tty, "xterm");
    if (!screen) _exit(3);
    std::vector<int> read;
    for (int i = 0; i < 7; ++i) read.push_back(screen->read_key());
    read.push_back(screen->canvas().columns());
    read.push_back(screen->canvas().rows());
    screen.reset();
    const auto bytes = static_cast<ssize_t>(read.size() * sizeof(int));
    _exit(write(results[1], read.data(), static_cast<std::size_t>(bytes)) == bytes ? 0 : 4);
  }
  close(results[1]);
  const auto type = [&](std::string_view keys) {
    ASSERT_EQ(write(terminal.master_fd(), keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  };
  ASSERT_TRUE(waits_for_key(terminal, child));
  type("AB\x1b[1;5A\x1bOA\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  type("x");
  ASSERT_TRUE(waits_for_key(terminal, child));
  winsize size{};
  size.ws_col = 100;
  size.ws_row = 30;
  ASSERT_EQ(ioctl(terminal.master_fd(), TIOCSWINSZ, &size), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(waits_for_key(terminal, child));
  type("q");
  const int status = terminal.drain_until_exit(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::vector<int> read(9);
  const auto bytes = static_cast<ssize_t>(read.size() * sizeof(int));
  EXPECT_EQ(::read(results[0], read.data(), static_cast<std::size_t>(bytes)), bytes);
  close(results[0]);
  EXPECT_EQ(read, (std::vector<int>{'A', 'B', 0, kScanUp, kEscape, 'x', 'q', 100, 30}));
}

}  // namespace
}  // namespace platform::test
