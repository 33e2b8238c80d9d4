#include "interp/serve_request.h"

#include <array>
#include <optional>

namespace vexa {
namespace {

// The picture formats a request may ask for.
constexpr std::array<std::string_view, 2> kPictureFormats = {"png", "svg"};

constexpr std::string_view kPictureField = "picture";

std::optional<unsigned> hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

// A reader of the one JSON object a request is: members whose values are strings. Escapes in
// strings are taken as JSON defines them; a \u escape beyond ASCII stands for a byte no field
// name or format has, so it only has to make the string differ.
class ObjectReader {
 public:
  explicit ObjectReader(std::string_view text) : text_(text) {}

  /// The members, read into picture; "" when the object is whole, else what is wrong.
  std::string read(std::string& picture);

 private:
  void skip_spaces() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  bool take(char c) {
    skip_spaces();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  std::optional<std::string> string();
  std::optional<std::string> string_from_quote();
  std::optional<char> escape();
  std::string expected(std::string_view what) const {
    return "expected " + std::string(what) + " at column " + std::to_string(at_ + 1);
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<char> ObjectReader::escape() {
  if (at_ >= text_.size()) return std::nullopt;
  constexpr std::string_view kFrom = "\"\\/bfnrt";
  constexpr std::string_view kTo = "\"\\/\b\f\n\r\t";
  const char c = text_[at_++];
  if (const std::size_t k = kFrom.find(c); k != std::string_view::npos) return kTo[k];
  if (c != 'u' || at_ + 4 > text_.size()) return std::nullopt;
  unsigned code = 0;
  for (int i = 0; i < 4; ++i) {
    const std::optional<unsigned> digit = hex_digit(text_[at_++]);
    if (!digit) return std::nullopt;
    code = code * 16 + *digit;
  }
  return code < 0x80 ? static_cast<char>(code) : '\x80';
}

// A string that cannot be read is reported where it starts.
std::optional<std::string> ObjectReader::string() {
  skip_spaces();
  const std::size_t start = at_;
  std::optional<std::string> value = string_from_quote();
  if (!value) at_ = start;
  return value;
}

std::optional<std::string> ObjectReader::string_from_quote() {
  if (!take('"')) return std::nullopt;
  std::string value;
  while (at_ < text_.size() && text_[at_] != '"') {
    const char c = text_[at_++];
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (c != '\\') {
      value += c;
      continue;
    }
    const std::optional<char> escaped = escape();
    if (!escaped) return std::nullopt;
    value += *escaped;
  }
  if (at_ >= text_.size()) return std::nullopt;
  ++at_;
  return value;
}

std::string ObjectReader::read(std::string& picture) {
  if (!take('{')) return expected("'{'");
  if (!take('}')) {
    do {
      const std::optional<std::string> name = string();
      if (!name) return expected("a field name in double quotes");
      if (!take(':')) return expected("':'");
      const std::optional<std::string> value = string();
      if (!value) return expected("a string in double quotes");
      if (*name != kPictureField) return "unknown field \"" + *name + "\"";
      picture = *value;
    } while (take(','));
    if (!take('}')) return expected("',' or '}'");
  }
  skip_spaces();
  if (at_ < text_.size()) return expected("the end of the line");
  return "";
}

}  // namespace

bool is_request_line(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '{';
}

ServeRequest read_request(std::string_view line) {
  std::string picture;
  const std::string wrong = ObjectReader(line).read(picture);
  if (!wrong.empty()) return {"", "request: " + wrong};
  for (std::string_view format : kPictureFormats) {
    if (picture == format) return {picture, ""};
  }
  if (picture.empty())
    return {
        "",
        "request: nothing asked for (a request is {\"picture\":\"png\"} or {\"picture\":\"svg\"})"};
  return {"", "request: no picture format " + picture + " (png or svg)"};
}

}  // namespace vexa
