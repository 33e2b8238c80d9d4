#pragma once
// The signals that end the program from outside: SIGTERM, SIGHUP, SIGINT, SIGQUIT (and SIGABRT).
// While anything needs them, one handler stands for all of them: it removes the files being
// written that are not whole yet (the temporary of a replacement, an output file not kept), puts
// the terminal back when the terminal screen is up, and raises the signal again with its default
// action, so that the program ends as the signal asked (status 128 + N). The handler makes only
// calls that are safe in a signal handler: unlink of paths kept in fixed buffers, and the
// terminal's own restoring function. A signal the program was started to ignore stays ignored.

#include <signal.h>

namespace platform {

/// Keeps the handler installed while it lives; the handlers there were before come back when
/// the last one goes.
class EndingSignalHandlers {
 public:
  /// Installs the handler if no other object holds it.
  EndingSignalHandlers();
  /// Puts back the handlers there were before once no other object holds it.
  ~EndingSignalHandlers();
  EndingSignalHandlers(const EndingSignalHandlers&) = delete;
  EndingSignalHandlers& operator=(const EndingSignalHandlers&) = delete;
};

/// Holds back the ending signals while it lives (a signal that comes meanwhile is delivered at
/// its end): a file is made and watched, or renamed and let go, with no signal in between.
class EndingSignalsHeld {
 public:
  /// Blocks the ending signals.
  EndingSignalsHeld();
  /// Puts the signal mask back as it was.
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

/// A path that an ending signal removes while it is watched: a file that is not whole yet.
class RemovedOnSignal {
 public:
  /// Watches nothing.
  RemovedOnSignal() = default;
  /// Watches path (relative paths are taken from the current directory, which never changes).
  /// A path too long for the fixed buffers, or more paths at once than they hold, is not
  /// watched.
  explicit RemovedOnSignal(const char* path);
  RemovedOnSignal(RemovedOnSignal&& other) noexcept;
  RemovedOnSignal& operator=(RemovedOnSignal&& other) noexcept;
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
  /// Stops watching.
  ~RemovedOnSignal() { release(); }

  /// Stops watching: the file has become whole, or is gone.
  void release() noexcept;

 private:
  int slot_ = -1;
};

/// Sets the function the handler calls to put the terminal back (nullptr: none). It must make
/// only calls that are safe in a signal handler.
void set_terminal_restore(void (*restore)());

}  // namespace platform
