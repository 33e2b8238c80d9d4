#include "platform/screen/terminal_restore.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>

#include "platform/screen/curses_library.h"

namespace platform {
namespace {

// What the handlers need, set before the handlers can run (the sequences later, their length
// last), read only by the handlers.
struct SavedTerminal {
  int fd = -1;
  bool have_mode = false;
  termios mode{};
  std::array<char, 255> reset{};
  volatile std::sig_atomic_t reset_length = 0;
  std::array<char, 4096> console{};
  volatile std::sig_atomic_t console_length = 0;
  std::array<char, 255> resume{};
  volatile std::sig_atomic_t resume_length = 0;
  bool continue_installed = false;
  struct sigaction previous_continue {};
};

SavedTerminal saved;

void write_all(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = write(saved.fd, bytes + done, length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

// Copies bytes into a buffer the handler reads: the length is cleared first and set last. The
// fences keep the compiler from moving the copy past either store.
template <std::size_t N>
void keep(std::string_view bytes, std::array<char, N>& buffer, volatile std::sig_atomic_t& length) {
  length = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::size_t n = std::min(bytes.size(), N);
  std::copy_n(bytes.end() - static_cast<std::ptrdiff_t>(n), n, buffer.begin());
  std::atomic_signal_fence(std::memory_order_seq_cst);
  length = static_cast<std::sig_atomic_t>(n);
}

// Called by the ending signals' handler.
void restore_terminal_on_signal() {
  if (saved.have_mode) tcsetattr(saved.fd, TCSANOW, &saved.mode);
  write_all(saved.reset.data(), static_cast<std::size_t>(saved.reset_length));
  write_all(saved.console.data(), static_cast<std::size_t>(saved.console_length));
}

// Runs as the program continues, before curses, whose handler of the stop is still running,
// takes the terminal back: the keypad is in its mode again before any key can be read.
extern "C" void resume_keypad_mode(int) {
  write_all(saved.resume.data(), static_cast<std::size_t>(saved.resume_length));
}

// The keypad's mode sequence of the terminal curses runs on (curses is loaded by then); "" when
// it has none.
std::string_view keypad_transmit_sequence() {
  const char* cap = curses_library()->tigetstr("smkx");
  if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return {};
  return cap;
}

}  // namespace

TerminalRestore::TerminalRestore(int fd) {
  saved.fd = fd;
  saved.have_mode = tcgetattr(fd, &saved.mode) == 0;
  saved.reset_length = 0;
  set_terminal_restore(restore_terminal_on_signal);
}

TerminalRestore::~TerminalRestore() {
  set_terminal_restore(nullptr);
  if (saved.continue_installed) sigaction(SIGCONT, &saved.previous_continue, nullptr);
  saved.continue_installed = false;
  saved.reset_length = 0;
  saved.console_length = 0;
  saved.resume_length = 0;
  saved.have_mode = false;
}

void TerminalRestore::set_reset_sequences(std::string_view bytes) {
  keep(bytes.substr(0, saved.reset.size()), saved.reset, saved.reset_length);
  std::string_view resume = keypad_transmit_sequence();
  keep(resume.substr(0, saved.resume.size()), saved.resume, saved.resume_length);
  if (saved.continue_installed) return;
  struct sigaction action {};
  action.sa_handler = resume_keypad_mode;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  saved.continue_installed = sigaction(SIGCONT, &action, &saved.previous_continue) == 0;
}

void TerminalRestore::set_console_text(std::string_view text) {
  keep(text, saved.console, saved.console_length);
}

}  // namespace platform
