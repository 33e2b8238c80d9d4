// FT, IFT and transform_in_place on every vector path against the straightforward form of the
// transform kept here, compared byte for byte.

#include <gtest/gtest.h>

#include <utility>

#include "signal/checked_math.h"
#include "signal/fourier.h"
#include "signal/transform_constants.h"
#include "simd_path_fixture.h"

namespace vexa::test {
namespace {

// The transform as first written: butterflies stage by stage in the order of the twiddle
// recurrence, then the bit reversal by exchanges.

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

void reference_in_place(int direction, double* re, double* im) {
  for (int le = kPoints; le >= 2; le /= 2) stage(direction, kPoints, le, re, im);
  bit_reverse(kPoints, re, im);
}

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

SignalArray reference_centred(int direction, const SignalArray& x) {
  SignalArray work;
  exchange_halves(x, work);
  reference_in_place(direction, work.re.data(), work.im.data());
  SignalArray y;
  exchange_halves(work, y);
  return y;
}

class FourierBitsTest : public SimdPathTest {};

TEST_P(FourierBitsTest, HandlersGiveTheBitsOfTheStraightforwardForm) {
  const struct {
    const char* name;
    UnaryHandler handler;
    int direction;
  } transforms[] = {{"FT", fourier_transform, 1}, {"IFT", inverse_fourier_transform, -1}};
  for (const auto& operand : rounding_operands()) {
    for (const auto& t : transforms) {
      SCOPED_TRACE(std::string(t.name) + " of " + operand.name);
      left() = operand.array;
      right() = stale_array();
      t.handler(left(), result());
      const SignalArray expected = reference_centred(t.direction, operand.array);
      EXPECT_TRUE(same_bits(result().re.data(), expected.re.data()));
      EXPECT_TRUE(same_bits(result().im.data(), expected.im.data()));
    }
  }
}

TEST_P(FourierBitsTest, InPlaceGivesTheBitsOfTheStraightforwardForm) {
  for (const auto& operand : rounding_operands()) {
    for (const int direction : {1, -1}) {
      SCOPED_TRACE(std::string(operand.name) + (direction == 1 ? " forward" : " inverse"));
      SignalArray actual = operand.array;
      SignalArray expected = operand.array;
      transform_in_place(direction, kPoints, actual.re.data(), actual.im.data());
      reference_in_place(direction, expected.re.data(), expected.im.data());
      EXPECT_TRUE(same_bits(actual.re.data(), expected.re.data()));
      EXPECT_TRUE(same_bits(actual.im.data(), expected.im.data()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FourierBitsTest, ::testing::ValuesIn(kEveryPath), path_name);

}  // namespace
}  // namespace vexa::test
