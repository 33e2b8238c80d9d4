#pragma once
// The transform and the convolution sums as plain loops, the straightforward form with the same
// operations in the same order, compiled as a packager would at best (-O3 -march=native): the
// peers that show what the compiler alone makes of them.

namespace vexa::bench {

/// The radix-2 transform of 256 points in place, uncentred: forward (direction 1, halving each
/// stage) or inverse (-1), stage by stage in the order of the twiddle recurrence, then the bit
/// reversal by exchanges.
void plain_transform(int direction, double* re, double* im);

/// out[s - 128] = sum of right[s - j] * left[j] for s = 128..383 over the j with both indices in
/// 0..255, in increasing j from 0.0.
void plain_convolution(const double* left, const double* right, double* out);

}  // namespace vexa::bench
