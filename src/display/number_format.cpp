#include "display/number_format.h"

#include <cstdio>
#include <cstring>

namespace vexa {
namespace {

/// Room for any one conversion of a double (the widest is %.Nf of 1e308, not used here).
constexpr std::size_t kScratch = 128;

/// One conversion of a format: where it starts and ends, its width and flags.
struct Conversion {
  const char* begin = nullptr;  ///< its '%'
  const char* end = nullptr;    ///< one past its conversion letter
  int width = 0;
  bool left = false;   ///< '-': padded on the right
  bool zeros = false;  ///< '0': padded with zeros after the sign
};

/// Finds the one conversion of format ("%%" is literal text) and reads its flags and width.
bool find_conversion(const char* format, Conversion& conversion) {
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    conversion.begin = p++;
    for (; std::strchr("-+ #0", *p) != nullptr && *p != '\0'; ++p) {
      conversion.left |= *p == '-';
      conversion.zeros |= *p == '0';
    }
    for (; *p >= '0' && *p <= '9'; ++p) {
      if (conversion.width < 1000) conversion.width = conversion.width * 10 + (*p - '0');
    }
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    if (std::strchr("eEgG", *p) == nullptr || *p == '\0') return false;
    conversion.end = p + 1;
    return true;
  }
  return false;
}

/// The conversion without its width: flags, precision and letter.
void strip_width(const Conversion& conversion, char (&spec)[32]) {
  std::size_t out = 0;
  const char* p = conversion.begin;
  spec[out++] = *p++;
  for (; std::strchr("-+ #0", *p) != nullptr && *p != '\0'; ++p) spec[out++] = *p;
  while (*p >= '0' && *p <= '9') ++p;
  for (; p < conversion.end && out + 1 < sizeof spec; ++p) spec[out++] = *p;
  spec[out] = '\0';
}

/// Widens the exponent of text (if it has one) to at least three digits, in place.
void widen_exponent(char (&text)[kScratch]) {
  char* e = std::strpbrk(text, "eE");
  if (e == nullptr || (e[1] != '+' && e[1] != '-')) return;
  char* digits = e + 2;
  std::size_t count = std::strlen(digits);
  if (count >= 3) return;
  std::size_t missing = 3 - count;
  if (std::strlen(text) + missing >= kScratch) return;
  std::memmove(digits + missing, digits, count + 1);
  std::memset(digits, '0', missing);
}

/// Pads text to width as the flags ask: spaces on the left or right, or zeros after the sign.
void pad(char (&text)[kScratch], const Conversion& conversion) {
  std::size_t length = std::strlen(text);
  std::size_t width = static_cast<std::size_t>(conversion.width);
  if (width >= kScratch) width = kScratch - 1;
  if (length >= width) return;
  std::size_t missing = width - length;
  if (conversion.left) {
    std::memset(text + length, ' ', missing);
    text[width] = '\0';
    return;
  }
  // Zeros go after a sign, and never into INF or NAN.
  bool finite = std::strpbrk(text, "IiNn") == nullptr;
  std::size_t at = conversion.zeros && finite && std::strchr("+- ", text[0]) != nullptr ? 1 : 0;
  std::memmove(text + at + missing, text + at, length - at + 1);
  std::memset(text + at, conversion.zeros && finite ? '0' : ' ', missing);
}

/// Appends literal format text from begin to end ("%%" is one '%').
void append_literal(char* out, std::size_t size, std::size_t& length, const char* begin,
                    const char* end) {
  for (const char* p = begin; p < end; ++p) {
    if (*p == '%' && p + 1 < end && p[1] == '%') ++p;
    if (length + 1 < size) out[length++] = *p;
  }
}

}  // namespace

int format_number(char* out, std::size_t size, const char* format, double value) {
  if (size == 0) return 0;
  Conversion conversion;
  if (!find_conversion(format, conversion)) {
    out[0] = '\0';
    return 0;
  }
  // The C library writes two exponent digits where the original platform wrote three; the
  // width is applied after widening so that it counts the three-digit form.
  char spec[32];
  strip_width(conversion, spec);
  char text[kScratch];
  std::snprintf(text, sizeof text, spec, value);
  widen_exponent(text);
  pad(text, conversion);

  std::size_t length = 0;
  append_literal(out, size, length, format, conversion.begin);
  for (const char* p = text; *p != '\0' && length + 1 < size; ++p) out[length++] = *p;
  append_literal(out, size, length, conversion.end, conversion.end + std::strlen(conversion.end));
  out[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace vexa
