#pragma once
// The 256-point radix-2 transform as first written, the reference every faster form must match
// bit for bit: the decimation-in-frequency butterflies stage by stage in the order of the twiddle
// recurrence, then the bit reversal by exchanges. Plain loops without vectors or tables, kept
// apart from the kernels under test; the bit tests and the bench's plain-loop peer both run it.

#include <utility>

#include "interp/workspace.h"
#include "signal/checked_math.h"
#include "signal/transform_constants.h"

namespace vexa::reference {

/// One butterfly on the points a and b with the twiddle (ur, ui); the forward one halves.
inline void butterfly(int direction, double* xr, double* xi, int a, int b, double ur, double ui) {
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

/// The stage of butterflies le apart from their groups' starts, the twiddle advanced by one
/// complex multiplication per step.
inline void stage(int direction, int le, double* xr, double* xi) {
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

/// Puts the points in bit-reversed order by exchanges.
inline void bit_reverse(double* xr, double* xi) {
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

/// The uncentred transform of 256 points in place: forward (direction 1, halving every stage) or
/// inverse (-1, no scaling).
inline void transform_in_place(int direction, double* re, double* im) {
  for (int le = kPoints; le >= 2; le /= 2) stage(direction, le, re, im);
  bit_reverse(re, im);
}

}  // namespace vexa::reference
