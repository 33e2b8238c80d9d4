#pragma once
// The screen back end: the graphics screen (workstation 1), the text screen of the title pages,
// the keyboard, the console and the bell, all on one device. Chosen by the screen setting
// (GSX_SCREEN or --screen) among the back ends of screen/screen_backends.h: "terminal"
// (ncurses), "window" (SDL2) or "headless" (none: keys from standard input, for scripts and
// tests). The default is terminal when standard input and output are terminals, else headless.

#include <memory>
#include <span>
#include <string_view>

#include "platform/device.h"

namespace platform {

/// The raster of the screen device named in ASSIGN.SYS.
struct ScreenRaster {
  int width;   ///< 720 (90-column class) or 640 (80-column class)
  int height;  ///< 348 or 200
};

/// One screen back end.
class ScreenBackend : public Device {
 public:
  /// Sets the raster of the screen driver that ASSIGN.SYS named (before the first open).
  virtual void set_raster(ScreenRaster raster) = 0;
  /// One key as its DOS code (see pc/keyboard.h), or kEndOfInput.
  virtual int read_key() = 0;
  /// Shows what was drawn since, as read_key does before it waits: keys from a script are read
  /// without the back end. Nothing for a back end without a screen.
  virtual void present() {}
  /// Sounds the bell.
  virtual void bell() = 0;
  /// Console text, outside the graphics screen.
  virtual void console_write(std::string_view text) = 0;
  /// Blanks a window of the 80 x 25 text screen (inclusive bounds).
  virtual void text_clear(int top, int left, int bottom, int right) = 0;
  /// Writes characters on the text screen from a position.
  virtual void text_write(int row, int col, std::string_view characters) = 0;
  /// Whether the 90-column class shows whole on this screen now: a terminal smaller than it
  /// wants does not; a raster of its own always does.
  virtual bool ninety_columns_fit() const { return true; }
  /// Hears of a line the line editor took (a statement, or a name FILE asked for); the browser's
  /// page keeps them as its transcript. Nothing by default.
  virtual void line_taken(std::string_view /*line*/) {}
  /// Hears of a panel plotted: its name as drawn (A, or IA for the imaginary part), its two
  /// value labels as drawn and the values it drew; the browser's page reads them out and plays
  /// them as sound. Nothing by default.
  virtual void panel_plotted(std::string_view /*name*/, bool /*imaginary*/,
                             std::string_view /*min*/, std::string_view /*max*/,
                             std::span<const double> /*values*/) {}
};

/// The back end in use, made on first use.
ScreenBackend& screen_backend();

/// Whether the back end in use is the headless one (made on first use, as screen_backend()).
bool screen_backend_headless();

/// Whether the window was asked for and cannot open (no display; standard error says why): the
/// program is to end. The headless back end stands in meanwhile, for the console text.
bool screen_backend_failed();

/// Writes the snapshot held for standard output (--snapshot=-) at the screen's last close, if
/// any; a failure is said on standard error. Called once the run's screen has closed for good.
void write_held_snapshot();

/// Ends the back end in use (restoring the terminal); the next use makes a new one.
void reset_screen_backend() noexcept;

/// Puts a back end of the caller's in place of the one the settings choose (a seam for tests).
void install_screen_backend(std::unique_ptr<ScreenBackend> backend);

}  // namespace platform
