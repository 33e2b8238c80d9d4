#pragma once
// FAST CONV of values beyond 16 bits. The sums wrap modulo 2^32, a ring, where Karatsuba's
// identity holds exactly: each halving of the operands takes three products of half the length
// instead of four, down to blocks that the vector units multiply term by term.

#include <cstdint>

namespace vexa {

/// The sums of integer_convolution_sums for 256 truncated values each, whatever their range.
void wide_convolution_sums(const std::int32_t* left, const std::int32_t* right, std::int32_t* out);

}  // namespace vexa
