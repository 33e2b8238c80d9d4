#include "platform/pc/text_screen.h"

#include <string>

#include "platform/screen_backend.h"
#include "platform/trace.h"

namespace platform {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// The cursor of video page 0.
struct Cursor {
  int row = 0;
  int col = 0;
};

Cursor& cursor() {
  static Cursor instance;
  return instance;
}

}  // namespace

void set_cursor(int row, int col) {
  trace_flush_text();
  cursor() = {row, col};
}

// Every byte is written as a character: the title lines hold no control characters, and one that
// slipped in shows in the trace as itself.
void teletype(char ch) {
  Cursor& c = cursor();
  trace_text_char(c.row, c.col, ch);
  screen_backend().text_write(c.row, c.col, std::string_view(&ch, 1));
  // Past the last column the cursor goes to the start of the next row, and stays on the last row.
  if (++c.col >= kColumns) {
    c.col = 0;
    if (c.row < kRows - 1) ++c.row;
  }
}

void clear_window(int top, int left, int bottom, int right) {
  if (trace_enabled())
    trace_line("vclear " + std::to_string(top) + "," + std::to_string(left) + " " +
               std::to_string(bottom) + "," + std::to_string(right));
  screen_backend().text_clear(top, left, bottom, right);
}

void reset_text_screen() noexcept {
  cursor() = {};
}

}  // namespace platform
