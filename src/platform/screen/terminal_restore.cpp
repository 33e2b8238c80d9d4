#include "platform/screen/terminal_restore.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>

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
  std::array<struct sigaction, kSignals.size()> previous{};
  std::array<bool, kSignals.size()> installed{};
};

SavedTerminal saved;

extern "C" void restore_terminal_on_signal(int signal_number) {
  if (saved.have_mode) tcsetattr(saved.fd, TCSANOW, &saved.mode);
  std::size_t length = static_cast<std::size_t>(saved.reset_length);
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = write(saved.fd, saved.reset.data() + done, length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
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
  saved.have_mode = false;
}

void TerminalRestore::set_reset_sequences(std::string_view bytes) {
  saved.reset_length = 0;
  std::size_t n = std::min(bytes.size(), saved.reset.size());
  std::copy_n(bytes.begin(), n, saved.reset.begin());
  saved.reset_length = static_cast<std::sig_atomic_t>(n);
}

}  // namespace platform
