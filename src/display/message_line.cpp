#include "display/message_line.h"

#include <cstring>

#include "display/gsx_binding.h"
#include "display/screen_layout.h"
#include "interp/workspace.h"
#include "platform/pc/console.h"

namespace vexa {
namespace {

/// A text placed at a fixed column of the message line.
struct Field {
  int column;
  const char* text;
};

constexpr Field kSuppressOff{41, "*SUPP*"};
constexpr Field kFastOn{51, "*FAST*"};
constexpr Field kComplexOn{61, "*COMPLEX*"};
constexpr Field kWideVersion{80, "VEXA v1.5"};
constexpr Field kNarrowVersion{72, "VEXA1.5"};

/// Characters drawn of the message line in the 90-column and the 80-column class.
constexpr int kWideLength = 89;
constexpr int kNarrowLength = 79;

int line_length() {
  return wide_class() ? kWideLength : kNarrowLength;
}

void draw_on_screen(const char* line, int length) {
  draw_text(line, message_line_x(), message_line_y(), length);
}

// The one seam of the display: tests see the message line here instead of on a screen.
MessageLineDrawer drawer = draw_on_screen;

// Where errors and notices go besides the screen; nowhere unless a run asks.
MessageReporter reporter = nullptr;

void put(char (&line)[90], Field field) {
  std::memcpy(line + field.column, field.text, std::strlen(field.text));
}

}  // namespace

void compose_message_line(const char* text, char (&line)[90]) {
  std::memset(line, ' ', sizeof line);
  std::memcpy(line, text, strnlen(text, kMessageColumns));
  // SUPPRESS shows while it is OFF, the other two while they are ON.
  if (workspace.suppress_flag == 0) put(line, kSuppressOff);
  if (workspace.fast_conv_flag == 1) put(line, kFastOn);
  if (workspace.complex_flag == 1) put(line, kComplexOn);
  put(line, wide_class() ? kWideVersion : kNarrowVersion);
  line[line_length()] = '\0';
}

void show_message(const char* text) {
  char line[90];
  compose_message_line(text, line);
  drawer(line, line_length());
}

MessageLineDrawer replace_message_line_drawer(MessageLineDrawer replacement) {
  const MessageLineDrawer previous = drawer;
  drawer = replacement != nullptr ? replacement : draw_on_screen;
  return previous;
}

MessageReporter replace_message_reporter(MessageReporter replacement) {
  const MessageReporter previous = reporter;
  reporter = replacement;
  return previous;
}

void show_report(const char* text) {
  show_message(text);
  if (reporter != nullptr) reporter(text);
}

void beep() {
  platform::bell();
}

}  // namespace vexa
