#include "config/key_wait.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>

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
    // The key mode is complete before the SIGCONT handler that applies it is in place.
    key_mode = saved_mode;
    key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
    for (std::size_t i = 0; i < kHandlers.size(); ++i) {
      install(kHandlers[i].signal_number, kHandlers[i].handler, &previous_[i]);
    }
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

constexpr unsigned char kEscape = 0x1B;
// How long the rest of a key may take to follow its first byte, in milliseconds.
constexpr int kKeyRestWait = 100;

/// One byte straight from the terminal (none at its end); with a wait, none unless it comes
/// within that many milliseconds.
std::optional<unsigned char> read_byte(int wait_ms = -1) {
  for (;;) {
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, wait_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    unsigned char byte = 0;
    ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return std::nullopt;
    return byte;
  }
}

/// How many continuation bytes a UTF-8 character takes after its first byte.
int utf8_continuations(unsigned char first) {
  if ((first & 0xE0) == 0xC0) return 1;
  if ((first & 0xF0) == 0xE0) return 2;
  if ((first & 0xF8) == 0xF0) return 3;
  return 0;
}

/// The rest of an escape sequence: ESC [ parameters final byte, ESC O and one byte, or ESC and
/// one byte (a key pressed with Alt).
void read_escape_rest() {
  std::optional<unsigned char> second = read_byte(kKeyRestWait);
  if (!second) return;  // the Esc key itself
  if (*second == 'O') {
    read_byte(kKeyRestWait);
  } else if (*second == '[') {
    for (std::optional<unsigned char> b = read_byte(kKeyRestWait); b && *b >= 0x20 && *b < 0x40;
         b = read_byte(kKeyRestWait)) {
    }
  }
}

void read_terminal_key() {
  // Straight from the terminal: the stdio buffer is still empty, since the key comes before
  // every answer, and must not swallow keys typed after this one. A cursor or function key or a
  // letter beyond ASCII sends several bytes: all of them are the one key, else the rest would
  // begin the next answer.
  std::optional<unsigned char> first = read_byte();
  if (!first) return;
  if (*first == kEscape) return read_escape_rest();
  for (int i = utf8_continuations(*first); i > 0; --i) read_byte(kKeyRestWait);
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
