#include "platform/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/file_calls.h"
#include "platform/printable_ascii.h"
#include "platform/settings.h"
#include "platform/unwritten_outputs.h"
#include "platform/write_all.h"

namespace platform {
namespace {

// The trace file, opened (and emptied) at first use from the trace setting. A file that cannot
// be opened or written is named on standard error with the reason, once, after the variable or
// option that named it; the program goes on, since the trace is a diagnostic. A line that
// cannot be written is lost, and the next is tried.
class TraceFile {
 public:
  TraceFile() : setting_(settings().trace) {
    if (setting_.value.empty()) return;
    fd_ = file_calls().open(setting_.value.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) report_failure();
  }
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile() {
    if (fd_ >= 0 && file_calls().close(fd_) != 0) report_failure();
  }

  bool open() const { return fd_ >= 0; }

  // One write(2) a line, so that nothing waits in a buffer.
  void write_line(std::string line) {
    if (fd_ < 0) return;
    line += '\n';
    if (!write_all(fd_, line, file_calls().write)) report_failure();
  }

 private:
  void report_failure() {
    if (reported_) return;
    reported_ = true;
    report_unwritten_output(setting_, std::strerror(errno));
  }

  NamedSetting setting_;
  int fd_ = -1;
  bool reported_ = false;
};

// Whether the trace file is open, once its file is made: it stays as it opened until
// reset_trace, so the check made at every key and every graphics call reads this flag rather
// than the file.
enum class Enabled : unsigned char { kNotKnown, kNo, kYes };
Enabled enabled = Enabled::kNotKnown;

// The trace: its file and the lines held back until they are complete.
struct Trace {
  std::optional<TraceFile> file;
  std::optional<std::string> held_text;  // "vtext r,c " and the characters so far, unquoted
  int held_text_prefix = 0;              // length of the "vtext r,c " part of held_text
  std::optional<int> held_key;           // the first code of an extended key

  TraceFile& out() {
    if (!file) file.emplace();
    return *file;
  }

  void flush_text() {
    if (!held_text) return;
    std::string line = held_text->substr(0, static_cast<std::size_t>(held_text_prefix));
    line += trace_quote(std::string_view(*held_text).substr(held_text_prefix));
    held_text.reset();
    out().write_line(std::move(line));
  }

  void flush_key() {
    if (!held_key) return;
    std::string line = "key " + std::to_string(*held_key);
    held_key.reset();
    out().write_line(std::move(line));
  }

  void flush() {
    flush_text();
    flush_key();
  }

  ~Trace() {
    if (file) flush();
    enabled = Enabled::kNotKnown;
  }
};

Trace& trace() {
  static Trace instance;
  return instance;
}

}  // namespace

bool trace_enabled() {
  if (enabled == Enabled::kNotKnown) enabled = trace().out().open() ? Enabled::kYes : Enabled::kNo;
  return enabled == Enabled::kYes;
}

void trace_line(std::string_view line) {
  if (!trace_enabled()) return;
  trace().flush();
  trace().out().write_line(std::string(line));
}

std::string trace_quote(std::string_view characters) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (char ch : characters) {
    auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      quoted += '\\';
      quoted += ch;
    } else if (is_printable_ascii(ch)) {
      quoted += ch;
    } else {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    }
  }
  quoted += '"';
  return quoted;
}

void trace_text_char(int row, int col, char ch) {
  if (!trace_enabled()) return;
  Trace& t = trace();
  if (!t.held_text) {
    t.flush_key();
    t.held_text = "vtext " + std::to_string(row) + "," + std::to_string(col) + " ";
    t.held_text_prefix = static_cast<int>(t.held_text->size());
  }
  *t.held_text += ch;
}

void trace_flush_text() {
  if (trace_enabled()) trace().flush_text();
}

void trace_key(int code, bool starts_extended) {
  if (!trace_enabled()) return;
  Trace& t = trace();
  t.flush_text();
  if (t.held_key) {
    std::string line = "key " + std::to_string(*t.held_key) + " " + std::to_string(code);
    t.held_key.reset();
    t.out().write_line(std::move(line));
  } else if (starts_extended) {
    t.held_key = code;
  } else {
    t.out().write_line("key " + std::to_string(code));
  }
}

void trace_flush() {
  if (trace_enabled()) trace().flush();
}

void reset_trace() noexcept {
  Trace& t = trace();
  try {
    if (t.file) t.flush();
  } catch (...) {
    // Tracing is a diagnostic: a failure to put out the last held line must not end the program.
  }
  t.held_text.reset();
  t.held_key.reset();
  t.file.reset();
  enabled = Enabled::kNotKnown;
}

}  // namespace platform
