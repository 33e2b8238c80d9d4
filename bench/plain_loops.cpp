// Written as the test's reference is, without vectors or tables: whatever speed these loops have
// comes from the compiler (this file alone is compiled with -O3 -march=native, still without
// fused multiply-add contraction).

#include "plain_loops.h"

#include <algorithm>
#include <utility>

#include "interp/workspace.h"
#include "signal/checked_math.h"
#include "signal/transform_constants.h"

namespace vexa::bench {
namespace {

void butterfly(int direction, double* xr, double* xi, int a, int b, double ur, double ui) {
  const double tr = xr[b] + xr[a];
  const double ti = xi[b] + xi[a];
  const double dr = xr[a] - xr[b];
  const double di = xi[a] - xi[b];
  if (direction == 1) {
    xr[b] = (ur * dr - ui * di) * 0.5;
    xi[b] = (ui * dr + ur * di) * 0.5;
    xr[a] = tr * 0.5;
    xi[a] = ti * 0.5;
  } else {
    xr[b] = ur * dr - ui * di;
    xi[b] = ui * dr + ur * di;
    xr[a] = tr;
    xi[a] = ti;
  }
}

void stage(int direction, int le, double* xr, double* xi) {
  const int le1 = le / 2;
  const double theta = kPi / le1;
  const double wr = checked_cos(theta);
  const double wi = direction == 1 ? -checked_sin(theta) : checked_sin(theta);
  double ur = 1.0;
  double ui = 0.0;
  for (int j = 1; j <= le1; ++j) {
    for (int i = j; i <= kPoints; i += le) butterfly(direction, xr, xi, i - 1, i - 1 + le1, ur, ui);
    const double t = ur;
    ur = t * wr - ui * wi;
    ui = ui * wr + t * wi;
  }
}

void bit_reverse(double* xr, double* xi) {
  int j = 1;
  for (int i = 1; i <= kPoints - 1; ++i) {
    if (i < j) {
      std::swap(xr[j - 1], xr[i - 1]);
      std::swap(xi[j - 1], xi[i - 1]);
    }
    int k = kPoints / 2;
    while (k < j) {
      j -= k;
      k /= 2;
    }
    j += k;
  }
}

}  // namespace

void plain_transform(int direction, double* re, double* im) {
  for (int le = kPoints; le >= 2; le /= 2) stage(direction, le, re, im);
  bit_reverse(re, im);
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
