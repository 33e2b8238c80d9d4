#pragma once
// The sums of CONV and CORR over 256 points each, several outputs at a time: each output keeps
// its terms in the defined order and each term its rounding, so every path gives the same bits.

#include "interp/workspace.h"

namespace vexa {

/// The sum index of result point 0: the full convolution has the sums 0 to 510, of which the
/// 256 central ones are kept.
inline constexpr int kFirstSum = kPoints / 2;
/// One past the sum index of result point 255.
inline constexpr int kEndSum = kFirstSum + kPoints;

/// out[s - 128] = sum of right[s - j] * left[j] for s = 128..383, over the j with both indices
/// in 0..255, each product added to the sum so far in increasing j, starting from 0.0.
void convolution_sums(const double* left, const double* right, double* out);

/// The sums of convolution_sums for the values truncated toward zero to 32-bit integers, products
/// and sums taken modulo 2^32, each written as its signed value; false, with out untouched,
/// when a value does not truncate to a signed 32-bit integer (NaN and the infinities do not).
bool integer_convolution_sums(const double* left, const double* right, double* out);

}  // namespace vexa
