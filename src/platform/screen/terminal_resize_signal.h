#pragma once
// Notes each change of the terminal's size (SIGWINCH) for the terminal back end, which reads its
// keys itself: the signal ends a read that waits for a key (the handler is installed without
// SA_RESTART), and a signal that came while the program was busy is seen before the next read
// waits. The handler that was there before (curses' own, which keeps curses' screen in step)
// runs too, after the note. One object at a time.

#include <signal.h>

namespace platform {

/// The terminal's size changes, noted while the object lives.
class TerminalResizeSignal {
 public:
  /// Installs the handler in front of the one there is.
  TerminalResizeSignal();
  /// Puts the handler there was back.
  ~TerminalResizeSignal();
  TerminalResizeSignal(const TerminalResizeSignal&) = delete;
  TerminalResizeSignal& operator=(const TerminalResizeSignal&) = delete;

  /// Whether the size changed since the last call.
  bool take();

 private:
  bool installed_ = false;
};

}  // namespace platform
