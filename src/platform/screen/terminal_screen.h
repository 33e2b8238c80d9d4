#pragma once
// The terminal back end: the whole terminal through curses. Before the graphics screen opens it
// shows the 80 x 25 text screen of the title pages at its top left; from then on the graphics
// screen, scaled to the terminal's size, drawn on a TerminalCanvas (braille dots, or ASCII marks
// where the locale is not UTF-8). A resize draws everything again from the picture the back end
// keeps. The text screen is curses' own; the canvas's changed cells are written by the back end,
// one write each time it shows them, since curses writes each run of cells apart. Keys come raw
// (Ctrl-C is the key 3, not a signal), read by the back end itself, every byte waiting in one
// read (curses reads a byte a call), and decoded with the terminal type's key sequences
// (terminal_keys.h), an Esc alone once 25 ms pass without the rest of a sequence; a
// resize is noted by its signal (terminal_resize_signal.h) and taken from the window's size.
// Console text is held while curses owns the terminal and written out once the terminal is back
// in its normal mode.
//
// Where sixel images are chosen (terminal_graphics.h), the back end asks the terminal, as it
// starts, whether it shows them and how large its cells are (terminal_query.h; keys typed
// meanwhile are kept as the first keys read), and where it does the plot area is a
// TerminalImage instead of
// braille cells: each frame sends the rows of the image that changed, in the same write as the
// text cells. Leaving the graphics screen for the title pages, and the end of the program,
// clear the terminal, and with it the image.

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen/screen_picture.h"
#include "platform/screen/terminal_canvas.h"
#include "platform/screen/terminal_graphics.h"
#include "platform/screen/terminal_image.h"
#include "platform/screen/terminal_keys.h"
#include "platform/screen/terminal_resize_signal.h"
#include "platform/screen/terminal_restore.h"
#include "platform/screen/text_page.h"
#include "platform/screen_backend.h"

namespace platform {

/// The terminal back end.
class TerminalScreen final : public ScreenBackend {
 public:
  /// Starts curses on the terminal with keys from in and drawing to out, as terminal type
  /// term_type (nullptr: $TERM), drawing plots as graphics asks (auto: as the terminal's answer
  /// allows). nullptr when in or out is not a terminal or curses cannot start.
  static std::unique_ptr<TerminalScreen> start(
      std::FILE* in, std::FILE* out, const char* term_type = nullptr,
      TerminalGraphics graphics = TerminalGraphics::kBraille);
  /// Ends curses, restoring the terminal, then writes the console text held.
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void set_raster(ScreenRaster raster) override { picture_.set_raster(raster); }
  int read_key() override;
  void present() override { show(); }
  void bell() override;
  void console_write(std::string_view text) override;
  bool ninety_columns_fit() const override;
  void text_clear(int top, int left, int bottom, int right) override;
  void text_write(int row, int col, std::string_view characters) override;

  void open() override;
  void close() override;
  void clear() override;
  void polyline(std::span<const NormalisedPoint> points) override;
  void text(NormalisedPoint at, std::string_view characters) override;
  void fill(std::span<const NormalisedPoint> corners, int interior) override;

  /// Puts what changed on the terminal (read_key does this before it waits).
  void show();
  /// The cells of the graphics screen.
  const TerminalCanvas& canvas() const { return canvas_; }
  /// Whether the plot area is drawn as a sixel image.
  bool draws_images() const { return image_ != nullptr; }

 private:
  struct Curses;  // the curses screen, ended by its destructor
  TerminalScreen(std::unique_ptr<TerminalRestore> restore, std::unique_ptr<Curses> curses,
                 int in_fd, int out_fd, std::unique_ptr<TerminalImage> image);
  bool read_bytes(int wait_ms);
  void take_window_size();
  const std::string& cursor_to(int row, int column);
  void draw_last_item();
  void resized();
  void show_canvas();
  void show_image(int rows);
  void show_text_page();
  /// Ends the console text held with a line end, unless it has one.
  void end_console_line();

  std::unique_ptr<TerminalRestore> restore_;
  std::unique_ptr<Curses> curses_;
  std::unique_ptr<TerminalResizeSignal> resize_signal_;  // installed after curses' own handler
  int in_fd_;
  int out_fd_;
  bool utf8_;
  std::string cursor_addressing_;              // the terminal type's cup
  std::string frame_;                          // the bytes of one showing of the canvas
  std::vector<std::string> cursor_sequences_;  // cup of each cell, as first needed
  bool graphics_ = false;                      // showing the graphics screen, not the text screen
  bool text_changed_ = true;
  int pending_scan_code_ = -1;               // the second code of an extended key
  std::string typed_;                        // bytes read from the terminal, not yet decoded
  std::size_t typed_from_ = 0;               // the first of typed_ not yet decoded
  std::vector<KeySequence> key_sequences_;   // the terminal type's keys, to decode typed_
  std::array<bool, 256> starts_sequence_{};  // the bytes a key sequence, or Esc's, starts with
  TextPage text_page_;
  ScreenPicture picture_;
  TerminalCanvas canvas_;
  std::unique_ptr<TerminalImage> image_;  // the plot area's image; nullptr: braille
  bool image_shown_ = false;              // some image is on the terminal
  std::string console_;
};

}  // namespace platform
