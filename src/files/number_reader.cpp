#include "files/number_reader.h"

#include <cstdlib>
#include <cstring>

namespace vexa {
namespace {

/// The DOS end-of-file character: nothing after it is data.
constexpr int kDosEndOfFile = 26;

/// White space between items; a carriage return is white space, so CR LF line ends read as LF.
bool is_space(int byte) {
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

}  // namespace

bool parse_number(std::string_view item, double& value) {
  if (item.size() > static_cast<std::size_t>(kMaxNumberLength) || !is_number(item)) return false;
  // strtod gets a terminated copy of an item already checked, so it reads exactly the item (the
  // program runs with LC_NUMERIC "C", so the decimal point is '.').
  char text[kMaxNumberLength + 1];
  std::memcpy(text, item.data(), item.size());
  text[item.size()] = '\0';
  char* end = nullptr;
  double converted = std::strtod(text, &end);
  if (end != text + item.size()) return false;
  value = converted;
  return true;
}

int NumberReader::next_byte() {
  int byte = getc_unlocked(file_);  // one thread: no locking per byte
  if (byte == kDosEndOfFile) {
    ended_ = true;
    return EOF;
  }
  return byte;
}

bool NumberReader::next(double& value) {
  if (ended_) return false;
  int byte = next_byte();
  while (is_space(byte)) byte = next_byte();
  // One byte more than the longest number, so that a longer item is seen to be too long.
  char item[kMaxNumberLength + 1];
  std::size_t length = 0;
  for (; byte != EOF && !is_space(byte); byte = next_byte()) {
    if (length == sizeof item) break;
    item[length++] = static_cast<char>(byte);
  }
  // A read error ends the data as the end of the file does.
  if (byte == EOF) ended_ = true;
  if (length == 0 || !parse_number(std::string_view(item, length), value)) {
    ended_ = true;
    return false;
  }
  return true;
}

}  // namespace vexa
