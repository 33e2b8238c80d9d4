#pragma once
// The significant decimal digits of a double, rounded from its exact binary value with ties to
// even, as the C library's %e rounds them in the default rounding mode. Worked out in 128-bit
// integers, without tables: magnitudes whose exact quotient would not fit are left to the caller.

#include <cstdint>
#include <optional>

namespace vexa {

/// A finite double's magnitude as count significant digits: digits x 10^(exponent - count + 1).
struct DecimalDigits {
  std::uint64_t digits;  ///< count digits, the first not 0 (all 0 for a zero)
  int exponent;          ///< the power of ten of the first digit (0 for a zero)
};

/// Most significant digits decimal_digits gives.
inline constexpr int kMostSignificantDigits = 17;

/// |value| (finite) rounded to count significant digits, 1 to 17; nullopt for a count outside
/// them or a magnitude too far from 1 for 128-bit arithmetic (about 1e-20 and 1e20 and beyond).
std::optional<DecimalDigits> decimal_digits(double value, int count);

}  // namespace vexa
