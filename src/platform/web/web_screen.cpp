#include "platform/web/web_screen.h"

#include <emscripten.h>

#include <cstdio>

#include "platform/device.h"
#include "platform/printable_ascii.h"

namespace platform {
namespace {

// The page's side (web/vexa.js): it resolves the promise with the next key's DOS code, draws
// a frame, sounds the bell and shows console text.
EM_ASYNC_JS(int, vexa_web_next_key, (), { return await Module.vexaNextKey(); });
EM_JS(void, vexa_web_show_frame, (const char* frame),
      { Module.vexaShowFrame(UTF8ToString(frame)); });
EM_JS(void, vexa_web_bell, (), { Module.vexaBell(); });
EM_JS(void, vexa_web_console, (const char* text, int length),
      { Module.vexaConsole(UTF8ToString(text, length)); });

// The text screen's cell: 80 columns and 25 rows across the normalised space, as the window
// draws it.
constexpr TextMetrics kTextPageMetrics{kNormalisedExtent / TextPage::kColumns,
                                       kNormalisedExtent / TextPage::kRows};

void append_number(std::string& out, int value) {
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%d", value);
  out.append(digits, static_cast<std::size_t>(n));
}

// Text as a JSON string of shown characters: only '"' and '\' need escaping then.
void append_text(std::string& out, std::string_view characters) {
  out += '"';
  for (char ch : characters) {
    char shown = shown_character(ch);
    if (shown == '"' || shown == '\\') out += '\\';
    out += shown;
  }
  out += '"';
}

// One item as [kind, [x, y, ...], "text"]: kind 0 a polyline, 1 text, 2 a background fill.
void append_item(std::string& out, const PictureItem& item) {
  out += '[';
  append_number(out, static_cast<int>(item.kind));
  out += ",[";
  for (std::size_t i = 0; i < item.points.size(); ++i) {
    if (i > 0) out += ',';
    append_number(out, item.points[i].x);
    out += ',';
    append_number(out, item.points[i].y);
  }
  out += ']';
  if (item.kind == PictureItem::Kind::text) {
    out += ',';
    append_text(out, item.characters);
  }
  out += ']';
}

// The frame the page draws: its size in pixels, the character cell and the items, as JSON.
void write_frame(std::string& out, SnapshotSize size, TextMetrics cell, const Picture& picture) {
  out.clear();
  out += "{\"width\":";
  append_number(out, size.width);
  out += ",\"height\":";
  append_number(out, size.height);
  out += ",\"charWidth\":";
  append_number(out, cell.char_width);
  out += ",\"lineHeight\":";
  append_number(out, cell.line_height);
  out += ",\"items\":[";
  bool first = true;
  for (const PictureItem& item : picture.items()) {
    if (!first) out += ',';
    first = false;
    append_item(out, item);
  }
  out += "]}";
}

}  // namespace

int WebScreen::read_key() {
  present();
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
  vexa_web_show_frame(frame_.c_str());
}

void WebScreen::bell() {
  vexa_web_bell();
}

void WebScreen::console_write(std::string_view text) {
  vexa_web_console(text.data(), static_cast<int>(text.size()));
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
