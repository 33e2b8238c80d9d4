#include "platform/web/web_screen.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/device.h"
#include "platform/web/spoken_text.h"
#include "platform/web/transcript_lines.h"
#include "platform/web/web_frame.h"

namespace platform {
namespace {

// The page's side (web/page.js): the keys already typed, written into the held keys' record (at
// most capacity; their count), a promise of the next key's DOS code, a frame handed over as the
// address and length of its record, the bell and console text.
EM_JS(int, vexa_web_typed_ahead, (void* record, int capacity),
      { return Module.vexaTypedAhead(record, capacity); });
EM_ASYNC_JS(int, vexa_web_next_key, (), { return await Module.vexaNextKey(); });
EM_JS(void, vexa_web_show_frame, (const std::int32_t* record, int length),
      { Module.vexaShowFrame(HEAP32.subarray(record >> 2, (record >> 2) + length)); });
EM_JS(void, vexa_web_bell, (), { Module.vexaBell(); });
EM_JS(void, vexa_web_console, (const char* text, int length),
      { Module.vexaConsole(UTF8ToString(text, length)); });

// The text screen's cell: 80 columns and 25 rows across the normalised space, as the window
// draws it.
constexpr TextMetrics kTextPageMetrics{kNormalisedExtent / TextPage::kColumns,
                                       kNormalisedExtent / TextPage::kRows};

}  // namespace

// A key typed ahead is taken at once: the picture goes to the page, and the program returns to
// the browser (unwinding its stack through ASYNCIFY and rewinding it after), only when it
// really waits. Keys typed ahead come over in one call as many as there are room for: a call
// into the page for each costs more than the key's work (a statement reads a key for each
// character).
int WebScreen::read_key() {
  count_key_read();
  if (held_.next == held_.count) {
    // None held while the page hands them over: an action it runs first counts none of them.
    held_.next = 0;
    held_.count = 0;
    held_.count = vexa_web_typed_ahead(&held_, static_cast<int>(held_.keys.size()));
  }
  if (held_.next < held_.count) return held_.keys[static_cast<std::size_t>(held_.next++)];
  present();
  hand_over_lines();
  hand_over_spoken();
  return vexa_web_next_key();
}

void WebScreen::present() {
  if (!changed_) return;
  changed_ = false;
  const SnapshotSize size = snapshot_size(picture_.raster().width);
  if (graphics_shown_) {
    write_frame(frame_, size, picture_.glyph_metrics(), picture_.picture());
  } else {
    Picture page;
    for (int r = 0; r < TextPage::kRows; ++r) {
      int y = kNormalisedExtent - (r + 1) * kTextPageMetrics.line_height;
      page.text({0, y}, text_page_.row(r), kTextPageMetrics);
    }
    write_frame(frame_, size, kTextPageMetrics, page);
  }
  vexa_web_show_frame(frame_.data(), static_cast<int>(frame_.size()));
}

void WebScreen::bell() {
  vexa_web_bell();
}

void WebScreen::console_write(std::string_view text) {
  vexa_web_console(text.data(), static_cast<int>(text.size()));
}

void WebScreen::line_taken(std::string_view line) {
  note_line_taken(line);
}

void WebScreen::panel_plotted(std::string_view name, bool imaginary, std::string_view min,
                              std::string_view max, std::span<const double> values) {
  speak_panel(name, imaginary, min, max, values);
}

void WebScreen::text_clear(int top, int left, int bottom, int right) {
  graphics_shown_ = false;
  touch();
  text_page_.clear(top, left, bottom, right);
}

void WebScreen::text_write(int row, int col, std::string_view characters) {
  graphics_shown_ = false;
  touch();
  text_page_.write(row, col, characters);
}

void WebScreen::open() {
  picture_.open();
  graphics_shown_ = true;
  touch();
}

void WebScreen::close() {
  present();
  picture_.close();
}

void WebScreen::clear() {
  picture_.clear();
  touch();
}

void WebScreen::polyline(std::span<const NormalisedPoint> points) {
  picture_.polyline(points);
  touch();
}

void WebScreen::text(NormalisedPoint at, std::string_view characters) {
  picture_.text(at, characters);
  touch();
}

void WebScreen::fill(std::span<const NormalisedPoint> corners, int interior) {
  if (picture_.fill(corners, interior)) touch();
}

}  // namespace platform
