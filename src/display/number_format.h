#pragma once
// printf-style number texts as this system writes them: exponents with a sign and three digits
// (1E+003, 1.000000E+000), the form of the original platform, for every caller.

#include <cstddef>

namespace vexa {

/// Formats one double with a single %E or %G conversion (flags, width, precision allowed) into
/// out; the exponent gets at least three digits. Returns the length written.
int format_number(char* out, std::size_t size, const char* format, double value);

}  // namespace vexa
