#include "platform/pc/script_input.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/pc/keyboard.h"

namespace platform {
namespace {

constexpr int kMostCounted = std::numeric_limits<int>::max();

}  // namespace

void ScriptInput::add_file(std::string name, int fd, bool shared) {
  Part& part = parts_.emplace_back();
  part.name = std::move(name);
  part.fd = fd;
  part.decoder = KeyDecoder(shared);
}

void ScriptInput::add_line(std::string name, int line, std::string text) {
  Part& part = parts_.emplace_back();
  part.name = std::move(name);
  part.first_line = line;
  part.text = std::move(text) + '\n';
  part.decoder = KeyDecoder(false);
}

void ScriptInput::add_line_source(std::string name, LineSource source) {
  Part& part = parts_.emplace_back();
  part.name = std::move(name);
  part.source = std::move(source);
  part.decoder = KeyDecoder(false);
}

int ScriptInput::key_of(Part& part) {
  if (part.fd >= 0) return part.decoder.read_key(part.fd);
  for (;;) {
    while (part.next < part.text.size()) {
      const int key = part.decoder.decode(static_cast<unsigned char>(part.text[part.next++]));
      if (key >= 0) return key;
    }
    if (!part.source || !part.source(part.text)) return kEndOfInput;
    part.text += '\n';
    part.next = 0;
  }
}

ScriptInput::Key ScriptInput::next_key() {
  while (current_ < parts_.size()) {
    Part& part = parts_[current_];
    const int key = key_of(part);
    if (key != kEndOfInput) {
      part.mid_line = key != kEnter;
      return {key, current_};
    }
    // The last line of a file without its line end is a line still: the next part's keys
    // start a line of their own.
    const bool ends_line = part.mid_line && current_ + 1 < parts_.size();
    part.mid_line = false;
    if (ends_line) return {kEnter, current_++};
    ++current_;
  }
  return {kEndOfInput, parts_.empty() ? 0 : parts_.size() - 1};
}

int ScriptInput::read_key() {
  Key key = ahead_count_ == 0 ? next_key() : ahead_[0];
  if (ahead_count_ > 0) {
    std::move(ahead_.begin() + 1, ahead_.begin() + static_cast<long>(ahead_count_), ahead_.begin());
    --ahead_count_;
  }
  if (key.part != delivered_part_) {
    delivered_part_ = key.part;
    enter_keys_ = 0;
  }
  // Counts stop at their largest value: a script of 2^31 lines still reads without overflow.
  line_ = enter_keys_ < kMostCounted ? enter_keys_ + 1 : kMostCounted;
  if (key.code == kEnter && enter_keys_ < kMostCounted) ++enter_keys_;
  return key.code;
}

std::optional<int> ScriptInput::skip_long_line(int limit) {
  // Only as far as the limit is read ahead: a line within it is delivered as it stands.
  const auto most = static_cast<std::size_t>(std::clamp(limit, 0, kMostAhead));
  for (std::size_t i = 0; i <= most; ++i) {
    if (i == ahead_count_) ahead_[ahead_count_++] = next_key();
    const int code = ahead_[i].code;
    if (code == kEnter || code == kEndOfInput) return std::nullopt;
  }
  int length = 0;
  for (int key = read_key(); key != kEnter && key != kEndOfInput; key = read_key()) {
    if (length < kMostCounted) ++length;
  }
  return length;
}

ScriptPlace ScriptInput::place() const {
  if (parts_.empty()) return {};
  const Part& part = parts_[delivered_part_];
  const long long line = static_cast<long long>(part.first_line) + line_ - 1;
  return {part.name, static_cast<int>(std::min<long long>(line, kMostCounted))};
}

}  // namespace platform
