#pragma once
// Puts the terminal back in its normal mode when a signal ends the program while the terminal
// screen is up (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT). The handler only makes calls that are
// safe in a signal handler: it sets the mode saved at the start with tcsetattr, writes the
// terminal's own reset sequences and the console text held so far, and raises the signal again
// with its default action, so the program ends as the signal asked. Normal ways out restore
// through curses (endwin).

#include <string_view>

namespace platform {

/// The mode of the terminal on fd, saved for the signals; one at a time.
class TerminalRestore {
 public:
  /// Saves the mode of the terminal on fd and installs the handlers.
  explicit TerminalRestore(int fd);
  /// Puts back the handlers there were before.
  ~TerminalRestore();
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;

  /// The bytes a signal writes to the terminal after restoring its mode (at most 255 kept).
  void set_reset_sequences(std::string_view bytes);
  /// The console text a signal writes after the reset (its last 4096 bytes kept).
  void set_console_text(std::string_view text);
};

}  // namespace platform
