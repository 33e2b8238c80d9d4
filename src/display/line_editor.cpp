#include "display/line_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "display/gsx_binding.h"
#include "display/message_line.h"
#include "display/screen_layout.h"
#include "interp/errors.h"
#include "platform/pc/keyboard.h"
#include "platform/screen_backend.h"

namespace vexa {
namespace {

using platform::kBackspace;
using platform::kCtrlC;
using platform::kEnter;
using platform::kEscape;
using platform::kExtendedKey;

/// Spaces that blank a text row.
constexpr char kBlankRow[] = "                                          ";
constexpr int kBlankRowLength = 42;
static_assert(sizeof kBlankRow == kBlankRowLength + 1);

/// The input row, at the very bottom.
constexpr int kInputY = 0;

/// Letters, digits, punctuation and the white-space characters other than Enter's code. Written
/// as ranges of codes so that the locale (set for the terminal) plays no part.
bool accepted(int key) {
  return (key >= ' ' && key <= '~') || key == '\t' || key == '\n' || key == '\v' || key == '\f';
}

char upper_case(int key) {
  return static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
}

/// Ends the program: closing the workstation returns the screen to text mode first.
[[noreturn]] void end_at_key(int status) {
  close_workstation();
  end_program(status);
}

void draw_cursor() {
  draw_text("_", 0, kInputY, 1);
}

/// Blanks a text row and draws text on it.
void redraw_row(int y, const char* text) {
  draw_text(kBlankRow, 0, y, kBlankRowLength);
  draw_text(text, 0, y, static_cast<int>(std::strlen(text)));
}

/// Tells the back end of a line taken.
void tell_taken(const char* line) {
  platform::screen_backend().line_taken(line);
}

/// Copies text into a history line, cut to fit.
void set_history_line(char (&target)[100], const char* text) {
  std::size_t length = std::min(std::strlen(text), sizeof target - 1);
  std::memmove(target, text, length);
  target[length] = '\0';
}

// A script's line longer than the editor takes is refused whole, before any of it is typed: run
// in pieces it would be statements the script never wrote. Its message counts what was there.
void refuse_long_script_line(char* line) {
  const std::optional<int> length = platform::skip_long_script_line(kMaxLineLength);
  if (!length) return;
  static char message[64];
  std::snprintf(message, sizeof message, "LINE TOO LONG (%d characters; at most %d)", *length,
                kMaxLineLength);
  line[0] = '\0';
  fail_statement(message);
}

}  // namespace

int read_key() {
  for (;;) {
    int key = platform::read_key_no_break();
    if (key == kCtrlC) end_at_key(kInterruptStatus);
    if (key == platform::kEndOfInput) end_at_key(0);
    if (key != kExtendedKey) return key;
    // A function or cursor key: its second code is dropped.
    if (platform::read_key_no_break() == platform::kEndOfInput) end_at_key(0);
    beep();
  }
}

int read_line(char* line, char (&history)[2][100]) {
  const int width = screen_layout.char_width;
  int x = 0;
  int length = 0;
  refuse_long_script_line(line);
  draw_cursor();
  int key = read_key();
  // A message stays on the line until the user starts typing.
  show_message(" ");
  for (;; key = read_key()) {
    if (key == kBackspace) {
      if (x > width / 2 && length > 0) {
        x -= width;
        draw_text("_ ", x, kInputY, 2);
        --length;
      }
    } else if (key == kEnter) {
      line[length] = '\0';
      x = show_history(line, history);
      if (length > 0) {
        tell_taken(line);
        return 0;
      }
    } else if (key == kEscape) {
      draw_text(kBlankRow, 0, kInputY, kBlankRowLength);
      x = 0;
      draw_cursor();
      length = 0;
    } else if (accepted(key)) {
      const char echo[2] = {upper_case(key), '_'};
      draw_text(echo, x, kInputY, 2);
      x += width;
      // The first character of a line stands a little apart from the second.
      if (x == width) x += screen_layout.first_char_gap;
      line[length++] = echo[0];
      if (length == kMaxLineLength) {
        line[length] = '\0';  // before the report, which names the statement
        tell_taken(line);
        beep();
        show_report("LINE TOO LONG");
        show_history(line, history);
        return 0;
      }
    } else {
      line[length] = '\0';
      show_history(line, history);
      tell_taken(line);
      fail_statement("ILLEGAL CHAR");
    }
  }
}

int show_history(const char* line, char (&history)[2][100]) {
  set_history_line(history[1], history[0]);
  set_history_line(history[0], line);
  redraw_row(older_history_y(), history[1]);
  redraw_row(newer_history_y(), history[0]);
  draw_text(kBlankRow, 0, kInputY, kBlankRowLength);
  draw_cursor();
  return 0;
}

}  // namespace vexa
