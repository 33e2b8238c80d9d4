// The 256-point transform. Both domains have their origin at point 128, the transform's at
// point 0, so the data are exchanged by halves on the way into the work area and on the way out.
// The work area is the second operand buffer, which a unary function does not otherwise use.

#include "signal/fourier.h"

#include <utility>

#include "display/message_line.h"
#include "interp/errors.h"
#include "signal/checked_math.h"
#include "signal/transform_constants.h"

namespace vexa {
namespace {

/// to[i] = from[(i + 128) mod 256] for both parts; from and to may be the same array.
void exchange_halves(const SignalArray& from, SignalArray& to) {
  for (int i = 0; i < kOrigin; ++i) {
    const double low_re = from.re[i];
    const double low_im = from.im[i];
    to.re[i] = from.re[i + kOrigin];
    to.im[i] = from.im[i + kOrigin];
    to.re[i + kOrigin] = low_re;
    to.im[i + kOrigin] = low_im;
  }
}

/// One butterfly of the points a and b with the twiddle (ur, ui); the forward transform halves.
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

/// One stage: butterflies of span le1 = le / 2, the twiddle advanced by a recurrence from one
/// cos and one sin instead of a call for each butterfly.
void stage(int direction, int n, int le, double* xr, double* xi) {
  const int le1 = le / 2;
  const double theta = kPi / le1;
  const double wr = checked_cos(theta);
  const double wi = direction == 1 ? -checked_sin(theta) : checked_sin(theta);
  double ur = 1.0;
  double ui = 0.0;
  for (int j = 1; j <= le1; ++j) {
    for (int i = j; i <= n; i += le) butterfly(direction, xr, xi, i - 1, i - 1 + le1, ur, ui);
    const double t = ur;
    ur = t * wr - ui * wi;
    ui = ui * wr + t * wi;
  }
}

/// Puts the points into natural order after the decimation in frequency.
void bit_reverse(int n, double* xr, double* xi) {
  int j = 1;
  for (int i = 1; i <= n - 1; ++i) {
    if (i < j) {
      std::swap(xr[j - 1], xr[i - 1]);
      std::swap(xi[j - 1], xi[i - 1]);
    }
    int k = n / 2;
    while (k < j) {
      j -= k;
      k /= 2;
    }
    j += k;
  }
}

/// FT and IFT: progress text, COMPLEX mode, transform of the centred operand.
int centred_transform(const char* text, std::int16_t complex_mode, int direction,
                      SignalArray& operand, SignalArray& result) {
  show_message(text);
  workspace.complex_flag = complex_mode;
  SignalArray& work = workspace.operand_buffer2;
  exchange_halves(operand, work);
  transform_in_place(direction, kPoints, work.re.data(), work.im.data());
  exchange_halves(work, result);
  show_message(" ");
  return 0;
}

}  // namespace

void transform_in_place(int direction, int n, double* re, double* im) {
  // Spans n, n/2, ..., 2: for n = 256 the eight stages.
  for (int le = n; le >= 2; le /= 2) stage(direction, n, le, re, im);
  bit_reverse(n, re, im);
}

int fourier_transform(SignalArray& operand, SignalArray& result) {
  return centred_transform("ft", 1, 1, operand, result);
}

int inverse_fourier_transform(SignalArray& operand, SignalArray& result) {
  return centred_transform("inverse ft", 0, -1, operand, result);
}

int hartley_transform(SignalArray&, SignalArray&) {
  fail_statement("HARTLEY NOT IMPLEMENTED");
}

int inverse_hartley_transform(SignalArray&, SignalArray&) {
  fail_statement("HARTLEY NOT IMPLEMENTED");
}

}  // namespace vexa
