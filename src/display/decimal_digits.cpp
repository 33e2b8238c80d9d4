#include "display/decimal_digits.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace vexa {

#ifdef __SIZEOF_INT128__
namespace {

__extension__ using Wide = unsigned __int128;

/// Powers of ten that fit in 128 bits: 10^0 to 10^38.
constexpr int kWidePowers = 39;

constexpr std::array<Wide, kWidePowers> make_powers() {
  std::array<Wide, kWidePowers> powers{};
  Wide p = 1;
  for (Wide& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}

constexpr std::array<Wide, kWidePowers> kPowers = make_powers();

int bit_width(Wide w) {
  const auto high = static_cast<std::uint64_t>(w >> 64);
  if (high != 0) return 64 + std::bit_width(high);
  return std::bit_width(static_cast<std::uint64_t>(w));
}

/// m x 2^e x 10^k as an integer part and whether rounding it (ties to even) goes up.
struct Scaled {
  Wide whole;
  bool rounds_up;
};

/// m x 2^e x 10^k; nullopt when the numerator or the denominator of that quotient would pass
/// 127 bits (so twice the remainder still fits).
std::optional<Scaled> scaled(std::uint64_t m, int e, int k) {
  if (k >= kWidePowers || -k >= kWidePowers) return std::nullopt;
  Wide numerator = m;
  Wide denominator = k >= 0 ? 1 : kPowers[static_cast<std::size_t>(-k)];
  if (k > 0) {
    const Wide power = kPowers[static_cast<std::size_t>(k)];
    if (bit_width(numerator) + bit_width(power) > 127) return std::nullopt;
    numerator *= power;
  }
  if (e >= 0) {
    if (bit_width(numerator) + e > 127) return std::nullopt;
    numerator <<= e;
  } else {
    if (bit_width(denominator) - e > 127) return std::nullopt;
    denominator <<= -e;
  }
  Wide whole;
  if ((numerator >> 64) == 0 && (denominator >> 64) == 0) {
    whole = static_cast<std::uint64_t>(numerator) / static_cast<std::uint64_t>(denominator);
  } else {
    whole = numerator / denominator;
  }
  const Wide twice_rest = 2 * (numerator - whole * denominator);
  return Scaled{whole, twice_rest > denominator || (twice_rest == denominator && (whole & 1) != 0)};
}

}  // namespace

std::optional<DecimalDigits> decimal_digits(double value, int count) {
  if (count < 1 || count > kMostSignificantDigits) return std::nullopt;
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) return DecimalDigits{0, 0};
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int field = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // magnitude = m x 2^e exactly; a subnormal has no hidden bit.
  const std::uint64_t m = field == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int e = (field == 0 ? 1 : field) - 1075;
  // log10 may miss the first digit's power by one near a power of ten: the count of the
  // digits before rounding settles it. Rounding may then carry into the next power (9.96 to two
  // digits is 10), which is that power's first digit.
  // From the power of two: 2^p <= magnitude < 2^(p+1) gives floor(p log10 2) or one less
  // (78913 / 2^18 is log10 2 to six digits, exact enough for |p| below 1100).
  const int p = e + std::bit_width(m) - 1;
  int exponent = (p * 78913) >> 18;
  const Wide low = kPowers[static_cast<std::size_t>(count - 1)];
  const Wide high = kPowers[static_cast<std::size_t>(count)];
  for (int tries = 0; tries < 3; ++tries) {
    const std::optional<Scaled> digits = scaled(m, e, count - 1 - exponent);
    if (!digits) return std::nullopt;
    if (digits->whole >= high) {
      ++exponent;
    } else if (digits->whole < low) {
      --exponent;
    } else {
      const Wide rounded = digits->whole + (digits->rounds_up ? 1 : 0);
      if (rounded == high) return DecimalDigits{static_cast<std::uint64_t>(low), exponent + 1};
      return DecimalDigits{static_cast<std::uint64_t>(rounded), exponent};
    }
  }
  return std::nullopt;
}

#else

std::optional<DecimalDigits> decimal_digits(double, int) {
  return std::nullopt;  // without 128-bit integers the C library converts every value
}

#endif

}  // namespace vexa
