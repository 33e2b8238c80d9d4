#include "platform/screen/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <vector>

#include "platform/write_all.h"

namespace platform {
namespace {

constexpr char kEscape = '\x1b';
// An answer is a control sequence of a few numbers: one far longer is no answer of ours.
constexpr std::size_t kLongestAnswer = 64;
// The attribute by which a terminal says it shows sixel images.
constexpr int kSixelAttribute = 4;
// The answer to CSI 16 t starts with this number, then the cell's height and width.
constexpr int kCellSizeReport = 6;
// The answer to CSI ? 2 ; 1 ; 0 S: the item (2, the largest image), the status (0, done), then the
// width and the height in pixels.
constexpr int kImageSizeItem = 2;
constexpr std::size_t kImageSizeReportNumbers = 4;

enum class Shape { kNone, kPartial, kWhole };

// A control sequence at the start of bytes: ESC [, an optional '?', digits and ';', a final
// byte.
struct Sequence {
  Shape shape = Shape::kNone;
  std::size_t length = 0;
  bool private_marker = false;
  std::string_view parameters;
  char final = 0;
};

Sequence control_sequence(std::string_view bytes) {
  Sequence s;
  if (bytes.size() < 2) {
    s.shape = bytes.empty() || bytes[0] != kEscape ? Shape::kNone : Shape::kPartial;
    return s;
  }
  if (bytes[0] != kEscape || bytes[1] != '[') return s;
  std::size_t at = 2;
  if (at < bytes.size() && bytes[at] == '?') {
    s.private_marker = true;
    ++at;
  }
  const std::size_t first = at;
  while (at < bytes.size() && at < kLongestAnswer &&
         ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';'))
    ++at;
  if (at >= kLongestAnswer) return s;
  if (at == bytes.size()) {
    s.shape = Shape::kPartial;
    return s;
  }
  s.shape = Shape::kWhole;
  s.parameters = bytes.substr(first, at - first);
  s.final = bytes[at];
  s.length = at + 1;
  return s;
}

// The numbers of a parameter list, an empty one read as 0; -1 for one too large to hold.
std::vector<int> numbers(std::string_view parameters) {
  std::vector<int> values;
  for (;;) {
    const std::size_t end = std::min(parameters.find(';'), parameters.size());
    int value = 0;
    if (end > 0) {
      auto [next, error] = std::from_chars(parameters.data(), parameters.data() + end, value);
      if (error != std::errc{} || next != parameters.data() + end) value = -1;
    }
    values.push_back(value);
    if (end == parameters.size()) return values;
    parameters.remove_prefix(end + 1);
  }
}

// Takes the sequence as one of the answers; false when it is none of them.
bool take_answer(const Sequence& s, TerminalAnswers& answers) {
  const std::vector<int> values = numbers(s.parameters);
  if (s.private_marker && s.final == 'S') {
    if (values.size() != kImageSizeReportNumbers || values[0] != kImageSizeItem || values[1] != 0 ||
        values[2] <= 0 || values[3] <= 0)
      return values.size() >= 2 && values[0] == kImageSizeItem;  // a refusal is an answer too
    answers.max_image_width = values[2];
    answers.max_image_height = values[3];
    return true;
  }
  if (s.private_marker) {
    if (s.final != 'c') return false;
    for (int v : values) answers.sixel = answers.sixel || v == kSixelAttribute;
    return true;
  }
  if (s.final == 'R' && values == std::vector<int>{1, 1}) {
    answers.fenced = true;
    return true;
  }
  if (s.final == 't' && values.size() == 3 && values[0] == kCellSizeReport && values[1] > 0 &&
      values[2] > 0) {
    answers.cell_height = values[1];
    answers.cell_width = values[2];
    return true;
  }
  return false;
}

}  // namespace

std::string terminal_question(bool ask_cell) {
  std::string question = "\x1b[c\x1b[?2;1;0S";
  if (ask_cell) question += "\x1b[16t";
  question += "\x1b[H\x1b[6n";
  return question;
}

TerminalAnswers parse_terminal_answers(std::string_view bytes, bool more_may_come) {
  TerminalAnswers answers;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (!answers.fenced) {
      const Sequence s = control_sequence(bytes.substr(at));
      if (s.shape == Shape::kPartial && more_may_come) break;
      if (s.shape == Shape::kWhole && take_answer(s, answers)) {
        at += s.length;
        continue;
      }
    }
    answers.typed += bytes[at++];
  }
  return answers;
}

// The terminal's answer may come in pieces, keys typed among them: everything read is parsed
// again each time, until the fence is whole or the time is up.
TerminalAnswers ask_terminal(int in_fd, int out_fd, bool ask_cell, std::chrono::milliseconds wait) {
  std::string bytes;
  if (!write_all(out_fd, terminal_question(ask_cell))) return parse_terminal_answers(bytes, false);
  const auto end = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{in_fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char buffer[256];
    const ssize_t n = read(in_fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (parse_terminal_answers(bytes, true).fenced) break;
  }
  return parse_terminal_answers(bytes, false);
}

}  // namespace platform
