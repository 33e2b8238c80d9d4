#include "platform/pc/keyboard.h"

#include <optional>
#include <utility>

#include "platform/pc/key_decoder.h"
#include "platform/screen_backend.h"
#include "platform/trace.h"
#include "platform/write_signals.h"

namespace platform {
namespace {

// Where keys come from when not from the screen back end, and the input lines read so far.
struct KeySource {
  std::optional<ScriptInput> script;
  int enter_keys = 0;  // delivered so far
  int line = 0;        // of the key delivered last
};

KeySource& key_source() {
  static KeySource instance;
  return instance;
}

// Both DOS functions read the same way here: the break check is the caller's (a 3 is reported).
int read_key() {
  // Text teletyped so far is traced before waiting, so a run stopped at a key keeps it.
  trace_flush_text();
  KeySource& source = key_source();
  // Once nothing reads what the program writes, its input ends before the next key is taken,
  // so the keys not yet read are left for whoever reads them next.
  if (standard_output_closed()) {
    trace_flush();
    return kEndOfInput;
  }
  // A script's key is taken at once; the screen is first brought up to date, as the back end
  // would before it waits, so that a run on a screen can be watched.
  if (source.script) screen_backend().present();
  int key = source.script ? source.script->read_key() : screen_backend().read_key();
  source.line = source.enter_keys + 1;
  if (key == kEnter) ++source.enter_keys;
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

void read_keys_from(ScriptInput script) {
  key_source() = KeySource{};
  key_source().script.emplace(std::move(script));
}

void read_keys_from_screen() {
  key_source() = KeySource{};
}

bool keys_from_script() {
  return key_source().script.has_value();
}

std::optional<int> skip_long_script_line(int limit) {
  KeySource& source = key_source();
  if (!source.script) return std::nullopt;
  return source.script->skip_long_line(limit);
}

ScriptPlace script_place() {
  const KeySource& source = key_source();
  return source.script ? source.script->place() : ScriptPlace{};
}

int input_line() {
  return key_source().line;
}

}  // namespace platform
