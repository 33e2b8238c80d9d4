#include "platform/web/transcript_lines.h"

#include <emscripten.h>

#include <deque>
#include <string>

namespace platform {
namespace {

// Records of keys read, the line and its messages, split by the ASCII record and unit
// separators, which no line or message holds.
EM_JS(void, vexa_web_lines, (const char* text, int length),
      { Module.vexaTranscriptLines(UTF8ToString(text, length)); });

constexpr char kRecordSeparator = '\x1e';
constexpr char kUnitSeparator = '\x1f';
// The page keeps no more: older lines typed ahead are not handed over.
constexpr std::size_t kKeptLines = 500;

struct Line {
  long keys_read;
  std::string text;
  std::string messages;
};

struct Noted {
  long keys_read = 0;
  std::deque<Line> lines;
};

Noted& noted() {
  static Noted instance;
  return instance;
}

}  // namespace

void count_key_read() {
  ++noted().keys_read;
}

void note_line_taken(std::string_view line) {
  Noted& n = noted();
  n.lines.push_back({n.keys_read, std::string(line), {}});
  if (n.lines.size() > kKeptLines) n.lines.pop_front();
}

void note_report(std::string_view message) {
  Noted& n = noted();
  if (n.lines.empty()) return;
  std::string& messages = n.lines.back().messages;
  if (!messages.empty()) messages.append("; ");
  messages.append(message);
}

void hand_over_lines() {
  Noted& n = noted();
  if (n.lines.empty()) return;
  std::string text;
  for (const Line& line : n.lines) {
    text.append(std::to_string(line.keys_read)).push_back(kUnitSeparator);
    text.append(line.text).push_back(kUnitSeparator);
    text.append(line.messages).push_back(kRecordSeparator);
  }
  n.lines.clear();
  vexa_web_lines(text.data(), static_cast<int>(text.size()));
}

}  // namespace platform
