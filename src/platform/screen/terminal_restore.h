#pragma once
// Puts the terminal back in its normal mode when a signal ends the program while the terminal
// screen is up (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT: see platform/ending_signals.h), and
// the keypad back in its mode as soon as the program continues after a stop (SIGCONT). Curses
// leaves the terminal on a stop and takes it back on the continue, but sends the keypad's mode
// only at the start of its next key read: a read already waiting would take the first cursor
// key in the terminal's normal form (Esc [ A) for Esc, "[" and "A". The restoring makes only
// calls that are safe in a signal handler: it sets the mode saved at the start with tcsetattr
// and writes byte sequences kept in fixed buffers. Normal ways out restore through curses
// (endwin).

#include <string_view>

#include "platform/ending_signals.h"

namespace platform {

/// The modes of the terminal on fd, saved for the signals; one at a time.
class TerminalRestore {
 public:
  /// Saves the mode of the terminal on fd as its normal mode and installs the handlers.
  explicit TerminalRestore(int fd);
  /// Puts back the handlers there were before.
  ~TerminalRestore();
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;

  /// The bytes an ending signal writes to the terminal after restoring its mode (at most 255
  /// kept). Called once curses has started on the terminal: the keypad's mode sequence of the
  /// terminal type is then kept too, for a continue.
  void set_reset_sequences(std::string_view bytes);
  /// The console text an ending signal writes after the reset (its last 4096 bytes kept).
  void set_console_text(std::string_view text);

 private:
  EndingSignalHandlers handlers_;
};

}  // namespace platform
