#pragma once
// The window back end: an SDL2 window showing the screen at 4:3, scaled to the window, drawn by
// the renderer (render/renderer.h); before the graphics screen opens, the 80 x 25 text screen of
// the title pages. Keys come from the window; closing it is the end of input. Console text and
// the bell go to standard output at once, as the window is not the terminal.
//
// The screen's pixels are kept between frames. A frame draws again only the rectangles that the
// calls since the last one touched (a key: the input row; a statement: the message line, the
// input rows and one panel), and hands just those to the window's surface, which SDL shows
// without OpenGL. Clearing, the text screen and a resize draw the whole screen.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/picture.h"
#include "platform/render/renderer.h"
#include "platform/screen/screen_picture.h"
#include "platform/screen/text_page.h"
#include "platform/screen_backend.h"

namespace platform {

/// A window's size in pixels.
struct WindowSize {
  int width;
  int height;
  /// Whether both sides are the same.
  bool operator==(const WindowSize&) const = default;
};

/// The size the window opens at: the raster's width at 4:3, times the display's scale (its dots
/// an inch over 96, at least 1). The window may be made no smaller than half of it.
WindowSize window_size(ScreenRaster raster, double scale);

/// The window back end.
class WindowScreen final : public ScreenBackend {
 public:
  /// Opens the window; nullptr, with a line on standard error saying why, when there is no
  /// display to open it on. SDL's offscreen and dummy drivers count as none unless
  /// SDL_VIDEODRIVER names them.
  static std::unique_ptr<WindowScreen> start();
  /// Closes the window.
  ~WindowScreen() override;
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  /// Sets the raster and sizes the window for it.
  void set_raster(ScreenRaster raster) override;
  int read_key() override;
  void present() override {
    if (changed_) show();
  }
  void bell() override { console_write("\a"); }
  void console_write(std::string_view text) override;
  void text_clear(int top, int left, int bottom, int right) override;
  void text_write(int row, int col, std::string_view characters) override;

  void open() override;
  void close() override;
  void clear() override;
  void polyline(std::span<const NormalisedPoint> points) override;
  void text(NormalisedPoint at, std::string_view characters) override;
  void fill(std::span<const NormalisedPoint> corners, int interior) override;

  /// Draws the window again (read_key does this before it waits).
  void show();
  /// The text screen as a picture: each row a text of 80 characters.
  Picture text_page_picture() const;
  /// The window's size now.
  WindowSize size() const;
  /// What the graphics screen shows: the calls since its last clear.
  const ScreenPicture& screen_picture() const { return picture_; }
  /// The screen as the window shows it: the pixels of its 4:3 area, row by row, each 0xRRGGBB.
  std::vector<std::uint32_t> shown_pixels() const;

 private:
  struct Sdl;  // the window and the screen's pixels
  /// A box in normalised coordinates that the calls since the last frame drew over.
  struct Damage {
    int left;
    int bottom;
    int right;
    int top;
  };
  static constexpr std::size_t kDamageSlots = 8;

  explicit WindowScreen(std::unique_ptr<Sdl> sdl);
  int next_event_key();
  /// Gives a window resized to another shape 4:3 again, at its width.
  void keep_aspect(WindowSize size);
  /// Marks the bounds of points, widened by the cells of characters characters, for the next frame.
  void damage(std::span<const NormalisedPoint> points, std::size_t characters = 0);
  /// Marks the whole screen for the next frame.
  void damage_all();
  /// Draws the marked parts of the screen into its pixels; the pixel rectangles drawn.
  std::size_t draw_damage(std::array<PixelRect, kDamageSlots>& drawn);

  std::unique_ptr<Sdl> sdl_;
  bool graphics_ = false;
  bool changed_ = true;
  bool damaged_all_ = true;
  std::array<Damage, kDamageSlots> damage_{};
  std::size_t damage_count_ = 0;
  std::string pending_;             // keys already decoded, not yet delivered
  WindowSize reshaped_from_{0, 0};  // the size last given back 4:3
  TextPage text_page_;
  ScreenPicture picture_;
};

}  // namespace platform
