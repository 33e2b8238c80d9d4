#include "files/number_reader.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vexa {
namespace {

/// The DOS end-of-file character: nothing after it is data.
constexpr char kDosEndOfFile = 26;

/// Bytes read from the file at once: a partial item is moved to the block's start before the
/// next read, so the block must be far longer than an item.
constexpr std::size_t kBlockSize = 64 * 1024;
static_assert(kBlockSize > 2 * (kMaxNumberLength + 1));

/// White space between items; a carriage return is white space, so CR LF line ends read as LF.
bool is_space(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
         byte == '\r';
}

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

/// Whether text equals word (upper case) ignoring the case of ASCII letters.
bool equals_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (ch != word[i]) return false;
  }
  return true;
}

/// Skips the digits at text[at]; returns how many there were.
std::size_t skip_digits(std::string_view text, std::size_t& at) {
  std::size_t start = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  return at - start;
}

/// Whether text (after its sign) is digits with an optional point and an optional exponent.
bool is_decimal(std::string_view text) {
  std::size_t at = 0;
  std::size_t digits = skip_digits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += skip_digits(text, at);
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (skip_digits(text, at) == 0) return false;
  }
  return at == text.size();
}

/// Whether item is one number of the accepted forms.
bool is_number(std::string_view item) {
  std::string_view body = item;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  return is_decimal(body) || equals_word(body, "INF") || equals_word(body, "INFINITY") ||
         equals_word(body, "NAN");
}

/// strtod on a terminated copy of an item already checked, so it reads exactly the item (the
/// program runs with LC_NUMERIC "C", so the decimal point is '.').
double convert_with_strtod(std::string_view item) {
  char text[kMaxNumberLength + 1];
  std::memcpy(text, item.data(), item.size());
  text[item.size()] = '\0';
  return std::strtod(text, nullptr);
}

/// The correctly rounded value of an item already checked. The library's from_chars reads it in
/// place; it refuses a leading '+' and leaves out-of-range values to the caller, so those few
/// (overflow to infinity, underflow to zero) are strtod's. A library without from_chars for
/// double (the browser edition's) converts every item with strtod.
double convert(std::string_view item) {
#if defined(__cpp_lib_to_chars)
  std::string_view body = item.front() == '+' ? item.substr(1) : item;
  double value = 0.0;
  const std::from_chars_result result =
      std::from_chars(body.data(), body.data() + body.size(), value);
  if (result.ec == std::errc() && result.ptr == body.data() + body.size()) return value;
#endif
  return convert_with_strtod(item);
}

}  // namespace

bool parse_number(std::string_view item, double& value) {
  if (item.size() > static_cast<std::size_t>(kMaxNumberLength) || !is_number(item)) return false;
  value = convert(item);
  return true;
}

NumberReader::NumberReader(std::FILE* file) : file_(file), block_(new char[kBlockSize]) {}

bool NumberReader::refill(std::size_t keep) {
  std::memmove(block_.get(), block_.get() + keep, filled_ - keep);
  filled_ -= keep;
  at_ -= keep;
  if (input_ended_) return false;
  char* fresh = block_.get() + filled_;
  const std::size_t wanted = kBlockSize - filled_;
  std::size_t got = std::fread(fresh, 1, wanted, file_);
  // A short read is the end of the file or a read error: either ends the data.
  if (got < wanted) input_ended_ = true;
  if (const void* stop = std::memchr(fresh, kDosEndOfFile, got)) {
    got = static_cast<std::size_t>(static_cast<const char*>(stop) - fresh);
    input_ended_ = true;
  }
  filled_ += got;
  return got > 0;
}

std::string_view NumberReader::next_item() {
  for (;;) {
    while (at_ < filled_ && is_space(block_[at_])) ++at_;
    if (at_ < filled_) break;
    if (!refill(at_)) return {};
  }
  // One byte more than the longest number, so that a longer item is seen to be too long.
  constexpr std::size_t kLongest = kMaxNumberLength + 1;
  std::size_t start = at_;
  for (;;) {
    while (at_ < filled_ && at_ - start < kLongest && !is_space(block_[at_])) ++at_;
    if (at_ < filled_ || at_ - start == kLongest) break;
    // The block ends inside the item: the item's bytes so far go to the block's start.
    const bool more = refill(start);
    start = 0;
    if (!more) break;
  }
  return {block_.get() + start, at_ - start};
}

bool NumberReader::next(double& value) {
  if (ended_) return false;
  if (!parse_number(next_item(), value)) {
    ended_ = true;
    return false;
  }
  return true;
}

}  // namespace vexa
