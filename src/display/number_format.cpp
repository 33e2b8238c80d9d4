#include "display/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "display/decimal_digits.h"

namespace vexa {
namespace {

/// Room for any one conversion of a double (the widest is %.Nf of 1e308, not used here).
constexpr std::size_t kScratch = 128;

/// One conversion of a format: where it starts and ends, its width and flags.
struct Conversion {
  const char* begin = nullptr;  ///< its '%'
  const char* end = nullptr;    ///< one past its conversion letter
  int width = 0;
  int precision = -1;        ///< -1 when the format gives none
  char letter = 0;           ///< e, E, g or G
  bool left = false;         ///< '-': padded on the right
  bool zeros = false;        ///< '0': padded with zeros after the sign
  bool other_flags = false;  ///< '+', ' ' or '#', which only the C library's conversion writes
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
      conversion.other_flags |= *p == '+' || *p == ' ' || *p == '#';
    }
    for (; *p >= '0' && *p <= '9'; ++p) {
      if (conversion.width < 1000) conversion.width = conversion.width * 10 + (*p - '0');
    }
    if (*p == '.') {
      ++p;
      conversion.precision = 0;
      for (; *p >= '0' && *p <= '9'; ++p) {
        if (conversion.precision < 1000) {
          conversion.precision = conversion.precision * 10 + (*p - '0');
        }
      }
    }
    if (std::strchr("eEgG", *p) == nullptr || *p == '\0') return false;
    conversion.letter = *p;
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

/// The significant digits of a conversion, as characters.
struct DigitText {
  char digits[kMostSignificantDigits];
  int count;
  int exponent;  ///< the power of ten of the first digit
};

/// value's magnitude rounded to count significant digits (1 to 17) as the C library rounds
/// them; false when the library must convert it.
bool digit_text(double value, int count, DigitText& text) {
  const std::optional<DecimalDigits> decimal = decimal_digits(value, count);
  if (!decimal) return false;
  std::uint64_t rest = decimal->digits;
  for (int i = count - 1; i >= 0; --i, rest /= 10) {
    text.digits[i] = static_cast<char>('0' + rest % 10);
  }
  text.count = count;
  text.exponent = decimal->exponent;
  return true;
}

char* put(char* out, const char* text, int length) {
  std::memcpy(out, text, static_cast<std::size_t>(length));
  return out + length;
}

/// The first digit, then the rest after a point (none when there is no rest).
char* put_mantissa(char* out, const char* digits, int count) {
  *out++ = digits[0];
  if (count == 1) return out;
  *out++ = '.';
  return put(out, digits + 1, count - 1);
}

/// "e", the sign and at least two digits of the exponent, as the library writes it.
char* put_exponent(char* out, int exponent) {
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int power = std::abs(exponent);
  if (power < 10) *out++ = '0';
  return std::to_chars(out, out + 4, power).ptr;
}

/// The count of digits without the zeros that end them, keeping the first.
int without_final_zeros(const DigitText& text) {
  int count = text.count;
  while (count > 1 && text.digits[count - 1] == '0') --count;
  return count;
}

/// %e of a finite value with precision digits after the point; the end of the text, or
/// nullptr when the library must convert it.
char* scientific(char* out, double value, int precision) {
  DigitText text;
  if (!digit_text(value, precision + 1, text)) return nullptr;
  if (std::signbit(value)) *out++ = '-';
  out = put_mantissa(out, text.digits, text.count);
  return put_exponent(out, text.exponent);
}

/// %g of a finite value with precision significant digits: fixed when the exponent lies from -4
/// to below the precision, else scientific, the zeros that end the fraction dropped either way.
char* general(char* out, double value, int precision) {
  DigitText text;
  if (!digit_text(value, precision, text)) return nullptr;
  if (std::signbit(value)) *out++ = '-';
  const int count = without_final_zeros(text);
  const int exponent = text.exponent;
  if (exponent < -4 || exponent >= precision) {
    out = put_mantissa(out, text.digits, count);
    return put_exponent(out, exponent);
  }
  if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > exponent; --i) *out++ = '0';
    return put(out, text.digits, count);
  }
  // exponent + 1 digits before the point, all of them written even when they end in zeros.
  out = put(out, text.digits, exponent + 1);
  if (count <= exponent + 1) return out;
  *out++ = '.';
  return put(out, text.digits + exponent + 1, count - exponent - 1);
}

/// Converts a finite value without the C library when the conversion allows (no '+', ' ' or
/// '#', at most 17 significant digits, a magnitude decimal_digits takes); false to leave it to
/// the library.
bool convert_directly(char (&text)[kScratch], const Conversion& conversion, double value) {
  if (conversion.other_flags || !std::isfinite(value)) return false;
  const int precision = conversion.precision < 0 ? 6 : conversion.precision;
  if (precision > kMostSignificantDigits) return false;
  const bool upper = conversion.letter == 'E' || conversion.letter == 'G';
  char* end = conversion.letter == 'e' || conversion.letter == 'E'
                  ? scientific(text, value, precision)
                  : general(text, value, precision == 0 ? 1 : precision);
  if (end == nullptr) return false;
  *end = '\0';
  if (upper) {
    if (char* e = std::strchr(text, 'e')) *e = 'E';
  }
  return true;
}

/// The conversion of value without its width, the exponent as the C library writes it.
void convert(char (&text)[kScratch], const Conversion& conversion, double value) {
  if (convert_directly(text, conversion, value)) return;
  char spec[32];
  strip_width(conversion, spec);
  std::snprintf(text, kScratch, spec, value);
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
  char text[kScratch];
  convert(text, conversion, value);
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
