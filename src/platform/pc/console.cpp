#include "platform/pc/console.h"

#include "platform/pc/keyboard.h"
#include "platform/screen_backend.h"
#include "platform/trace.h"

namespace platform {

// A script's run keeps standard output for what it asks to be written there (a snapshot, the
// terminal's screen): the console's texts and bells would only be mixed into it. What they say
// reaches standard error, one line an event, from the program's own reports.
void console_write(std::string_view text) {
  if (keys_from_script()) return;
  screen_backend().console_write(text);
}

namespace {

long& bell_count() {
  static long instance = 0;
  return instance;
}

}  // namespace

void bell() {
  trace_line("bell");
  ++bell_count();
  if (keys_from_script()) return;
  screen_backend().bell();
}

long bells_rung() {
  return bell_count();
}

}  // namespace platform
