#include "interp/serve.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "interp/serve_json.h"
#include "interp/serve_picture.h"
#include "interp/serve_request.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/script_input.h"
#include "platform/write_all.h"

namespace vexa {
namespace {

// A line is kept up to this many bytes; the rest of a longer one is dropped (a statement line
// of more than 40 is refused whole all the same).
constexpr std::size_t kMostLineBytes = 65536;

// The name a statement's line goes by in the messages of the run's end.
constexpr const char* kInputName = "-";

// Standard input read a line at a time, in blocks, so that nothing is read past the lines the
// program has been sent.
class LineReader {
 public:
  /// The next line, without its line feed and a carriage return before it; false at the end.
  bool next(std::string& line);

 private:
  bool fill();

  std::array<char, 4096> buffer_{};
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  bool ended_ = false;
};

bool LineReader::fill() {
  while (!ended_) {
    const ssize_t n = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at_ = 0;
    size_ = static_cast<std::size_t>(n);
    return true;
  }
  ended_ = true;
  return false;
}

bool LineReader::next(std::string& line) {
  line.clear();
  bool any = false;
  while (at_ < size_ || fill()) {
    any = true;
    const char* start = buffer_.data() + at_;
    const auto* end = static_cast<const char*>(std::memchr(start, '\n', size_ - at_));
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - start) : size_ - at_;
    line.append(start, std::min(length, kMostLineBytes - std::min(kMostLineBytes, line.size())));
    at_ += length;
    if (end == nullptr) continue;
    ++at_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  return any;
}

void write_object(const std::string& object) {
  platform::write_all(STDOUT_FILENO, object + "\n");
}

void write_statement(const StatementRecord& record) {
  write_object(statement_object(record));
}

void answer_request(int line, const std::string& text) {
  const ServeRequest request = read_request(text);
  if (!request.error.empty()) return write_object(request_error_object(line, text, request.error));
  const ScreenPictureBytes picture = screen_picture_bytes(request.picture);
  if (!picture.error.empty()) {
    return write_object(request_error_object(line, text, "picture: " + picture.error));
  }
  write_object(picture_object(line, text, request.picture, picture.bytes));
}

// Standard input and the lines counted in it, requests among them.
struct ServeInput {
  LineReader reader;
  int line = 0;
};

// The next line for the keyboard. Requests are answered as they are read; a line holding a
// carriage return would be two lines to the line editor, and is refused; a blank line where a
// statement would start is no statement (the line editor waits on past it) and is answered at
// once.
bool next_statement_line(ServeInput& input, std::string& text) {
  while (input.reader.next(text)) {
    if (input.line < std::numeric_limits<int>::max()) ++input.line;
    if (is_request_line(text)) {
      answer_request(input.line, text);
    } else if (text.find('\r') != std::string::npos) {
      write_object(request_error_object(input.line, text, "a line holds a carriage return"));
    } else if (text.empty() && !statement_has_line()) {
      StatementRecord blank;
      blank.line = input.line;
      write_statement(blank);
    } else {
      note_statement_line(input.line, text);
      return true;
    }
  }
  return false;
}

}  // namespace

int serve(RunMode mode) {
  write_object(version_object());
  ServeInput input;
  platform::ScriptInput script;
  script.add_line_source(kInputName,
                         [&input](std::string& text) { return next_statement_line(input, text); });
  platform::read_keys_from(std::move(script));
  mode.sink = write_statement;
  const int status = run_vexa(mode);
  platform::read_keys_from_screen();
  return status;
}

}  // namespace vexa
