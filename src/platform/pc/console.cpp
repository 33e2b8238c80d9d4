#include "platform/pc/console.h"

#include "platform/screen_backend.h"
#include "platform/trace.h"

namespace platform {

void console_write(std::string_view text) {
  screen_backend().console_write(text);
}

void bell() {
  trace_line("bell");
  screen_backend().bell();
}

}  // namespace platform
