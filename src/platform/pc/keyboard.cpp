#include "platform/pc/keyboard.h"

#include "platform/screen_backend.h"
#include "platform/trace.h"

namespace platform {
namespace {

// Both DOS functions read the same way here: the break check is the caller's (a 3 is reported).
int read_key() {
  // Text teletyped so far is traced before waiting, so a run stopped at a key keeps it.
  trace_flush_text();
  int key = screen_backend().read_key();
  if (key == kEndOfInput) {
    trace_flush();
  } else {
    trace_key(key, key == kExtendedKey);
  }
  return key;
}

}  // namespace

int read_key_no_break() {
  return read_key();
}

int read_key_with_break() {
  return read_key();
}

}  // namespace platform
