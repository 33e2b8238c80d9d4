#include "platform/screen/terminal_restore.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>

namespace platform {
namespace {

constexpr std::array<int, 5> kSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT};

// What the handler needs, set before the handlers are installed (the sequences later, their
// length last), read only by the handler.
struct SavedTerminal {
  int fd = -1;
  bool have_mode = false;
  termios mode{};
  std::array<char, 255> reset{};
  volatile std::sig_atomic_t reset_length = 0;
  std::array<char, 4096> console{};
  volatile std::sig_atomic_t console_length = 0;
  std::array<struct sigaction, kSignals.size()> previous{};
  std::array<bool, kSignals.size()> installed{};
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

extern "C" void restore_terminal_on_signal(int signal_number) {
  if (saved.have_mode) tcsetattr(saved.fd, TCSANOW, &saved.mode);
  write_all(saved.reset.data(), static_cast<std::size_t>(saved.reset_length));
  write_all(saved.console.data(), static_cast<std::size_t>(saved.console_length));
  // The handler was reset to the default on entry (SA_RESETHAND): the signal raised here is
  // delivered as soon as the handler returns, and ends the program.
  raise(signal_number);
}

}  // namespace

TerminalRestore::TerminalRestore(int fd) {
  saved.fd = fd;
  saved.have_mode = tcgetattr(fd, &saved.mode) == 0;
  saved.reset_length = 0;
  struct sigaction action {};
  action.sa_handler = restore_terminal_on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    // A signal the program was started to ignore stays ignored.
    saved.installed[i] = sigaction(kSignals[i], nullptr, &saved.previous[i]) == 0 &&
                         saved.previous[i].sa_handler != SIG_IGN &&
                         sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

TerminalRestore::~TerminalRestore() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (saved.installed[i]) sigaction(kSignals[i], &saved.previous[i], nullptr);
  }
  saved.reset_length = 0;
  saved.console_length = 0;
  saved.have_mode = false;
}

void TerminalRestore::set_reset_sequences(std::string_view bytes) {
  keep(bytes.substr(0, saved.reset.size()), saved.reset, saved.reset_length);
}

void TerminalRestore::set_console_text(std::string_view text) {
  keep(text, saved.console, saved.console_length);
}

}  // namespace platform
