// The transform is the bit tests' reference itself, and the convolution is written as plainly,
// without vectors or tables: whatever speed these loops have comes from the compiler (this file
// alone is compiled with -O3 -march=native, still without fused multiply-add contraction, and it
// alone in the bench includes the reference, whose inline functions take those options here).

#include "plain_loops.h"

#include <algorithm>

#include "interp/workspace.h"
#include "support/reference_transform.h"

namespace vexa::bench {

void plain_transform(int direction, double* re, double* im) {
  reference::transform_in_place(direction, re, im);
}

void plain_convolution(const double* left, const double* right, double* out) {
  // The outputs advance together, j outermost, so that the compiler may take several outputs in
  // a vector; each output still takes its terms in increasing j.
  constexpr int kFirst = kPoints / 2;
  double sums[kPoints] = {};
  for (int j = 0; j < kPoints; ++j) {
    for (int s = std::max(kFirst, j); s <= std::min(kFirst + kPoints - 1, j + kPoints - 1); ++s) {
      sums[s - kFirst] = right[s - j] * left[j] + sums[s - kFirst];
    }
  }
  std::copy(sums, sums + kPoints, out);
}

}  // namespace vexa::bench
