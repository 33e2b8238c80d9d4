#pragma once
// The sums of CONV and CORR over 256 points each, several outputs at a time: each output keeps
// its terms in the defined order and each term its rounding, so every path gives the same bits.

#include <cstdint>

namespace vexa {

/// out[s - 128] = sum of right[s - j] * left[j] for s = 128..383, over the j with both indices
/// in 0..255, each product added to the sum so far in increasing j, starting from 0.0.
void convolution_sums(const double* left, const double* right, double* out);

/// Truncates 256 values toward zero into to; false, with to unspecified, when one of them does
/// not truncate to a signed 32-bit integer (NaN and the infinities do not).
bool truncate_to_int32(const double* from, std::int32_t* to);

/// The sums of convolution_sums in 32-bit integers, products and sums taken modulo 2^32.
void integer_convolution_sums(const std::int32_t* left, const std::int32_t* right,
                              std::int32_t* out);

}  // namespace vexa
