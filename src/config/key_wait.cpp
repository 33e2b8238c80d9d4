#include "config/key_wait.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "config/console.h"

namespace vexa::config {
namespace {

// The terminal's mode before the key wait. Global because the signal handlers restore it.
termios saved_mode;
termios key_mode;

extern "C" void restore_and_raise(int signal_number) {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  signal(signal_number, SIG_DFL);
  raise(signal_number);  // acts as soon as this handler returns: CONFIG ends or stops
}

void install(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, previous);
}

extern "C" void resume_key_mode(int) {
  install(SIGTSTP, restore_and_raise, nullptr);
  tcsetattr(STDIN_FILENO, TCSANOW, &key_mode);
}

struct Handler {
  int signal_number;
  void (*handler)(int);
};

// The signals that end or stop CONFIG by default put the terminal back first; after a stop, the
// key mode comes back with SIGCONT.
constexpr std::array<Handler, 6> kHandlers = {{
    {SIGINT, restore_and_raise},
    {SIGQUIT, restore_and_raise},
    {SIGTERM, restore_and_raise},
    {SIGHUP, restore_and_raise},
    {SIGTSTP, restore_and_raise},
    {SIGCONT, resume_key_mode},
}};

// Puts the terminal into single-key mode without echo for its lifetime; ISIG stays on, so the
// interrupt key still raises SIGINT. Does nothing when standard input is not a terminal.
class KeyMode {
 public:
  KeyMode() {
    if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return;
    active_ = true;
    for (std::size_t i = 0; i < kHandlers.size(); ++i) {
      install(kHandlers[i].signal_number, kHandlers[i].handler, &previous_[i]);
    }
    key_mode = saved_mode;
    key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &key_mode);
  }
  ~KeyMode() {
    if (!active_) return;
    // The signals wait while the terminal and the handlers go back: a stop in between would
    // otherwise leave a SIGCONT that puts the key mode back after the wait has ended.
    sigset_t blocked;
    sigset_t before;
    sigemptyset(&blocked);
    for (const Handler& h : kHandlers) sigaddset(&blocked, h.signal_number);
    sigprocmask(SIG_BLOCK, &blocked, &before);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
    for (std::size_t i = 0; i < kHandlers.size(); ++i)
      sigaction(kHandlers[i].signal_number, &previous_[i], nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
  }
  KeyMode(const KeyMode&) = delete;
  KeyMode& operator=(const KeyMode&) = delete;

  /// Whether standard input is a terminal.
  bool active() const { return active_; }

 private:
  bool active_ = false;
  std::array<struct sigaction, kHandlers.size()> previous_{};
};

void read_terminal_key() {
  // Straight from the terminal, one byte: the stdio buffer is still empty, since the key comes
  // before every answer, and must not swallow keys typed after this one.
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace

void wait_for_key() {
  flush_console();
  KeyMode mode;
  if (mode.active()) {
    read_terminal_key();
  } else {
    std::getc(stdin);  // the key is the first byte of the answers
  }
}

}  // namespace vexa::config
