#pragma once
// The browser back end: the screen is a <canvas> that the page's renderer (web/page.js) draws
// from the picture kept here, and the keys are the page's key events, already DOS codes. Waiting
// for a key returns to the browser's event loop (the program is built with ASYNCIFY) until the
// page hands one over; keys typed ahead are handed over many at once and taken without waiting.
// Before each wait the picture or the text page goes to the page as a flat record (web_frame.h),
// which the page copies and draws once per animation frame.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/screen/screen_picture.h"
#include "platform/screen/text_page.h"
#include "platform/screen_backend.h"

namespace platform {

/// The browser back end.
class WebScreen final : public ScreenBackend {
 public:
  void set_raster(ScreenRaster raster) override { picture_.set_raster(raster); }
  int read_key() override;
  void present() override;
  void bell() override;
  void console_write(std::string_view text) override;
  void text_clear(int top, int left, int bottom, int right) override;
  void text_write(int row, int col, std::string_view characters) override;
  void line_taken(std::string_view line) override;
  void panel_plotted(std::string_view name, bool imaginary, std::string_view min,
                     std::string_view max, std::span<const double> values) override;

  void open() override;
  void close() override;
  void clear() override;
  void polyline(std::span<const NormalisedPoint> points) override;
  void text(NormalisedPoint at, std::string_view characters) override;
  void fill(std::span<const NormalisedPoint> corners, int interior) override;

 private:
  /// Marks the screen changed: the next present() hands it to the page.
  void touch() { changed_ = true; }

  /// Keys typed ahead that the page handed over together, taken one by one without a call into
  /// the page. The page reads next and count too (the keys not yet read) and, when another tab
  /// takes the working directory over, drops those left (web/page.js).
  struct HeldKeys {
    std::int32_t next = 0;
    std::int32_t count = 0;
    std::array<std::int32_t, 64> keys{};
  };
  static_assert(offsetof(HeldKeys, count) == 4 && offsetof(HeldKeys, keys) == 8,
                "the page reads the held keys at these offsets");

  ScreenPicture picture_;
  TextPage text_page_;
  bool graphics_shown_ = false;  ///< the graphics screen is up (else the text page shows)
  bool changed_ = true;
  std::vector<std::int32_t> frame_;  ///< the record last handed to the page, kept for its storage
  HeldKeys held_;
};

}  // namespace platform
