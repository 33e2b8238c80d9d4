// FT and IFT against a plain centred DFT in long double, the round trip, the transform pairs
// of a constant, a unit impulse and vexa.dat's cosine, Gaussian and rectangle; the eight-decimal
// pi of the twiddles; the COMPLEX switch; HT and IHT.

#include "signal/fourier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "message_recorder.h"
#include "signal_fixture.h"

namespace vexa::test {
namespace {

using Complex = std::complex<long double>;

/// Y[k] = scale * sum_n X[n] exp(sign 2 pi i (n - 128)(k - 128) / 256), with the true pi.
SignalArray centred_dft(const SignalArray& x, int sign, long double scale) {
  SignalArray y;
  for (int k = 0; k < kPoints; ++k) {
    Complex sum = 0.0L;
    for (int n = 0; n < kPoints; ++n) {
      const long double angle =
          sign * 2.0L * std::numbers::pi_v<long double> * (n - 128) * (k - 128) / kPoints;
      sum += Complex(x.re[n], x.im[n]) * Complex(std::cos(angle), std::sin(angle));
    }
    y.re[k] = static_cast<double>(scale * sum.real());
    y.im[k] = static_cast<double>(scale * sum.imag());
  }
  return y;
}

double largest_magnitude(const SignalArray& x) {
  double largest = 0.0;
  for (int i = 0; i < kPoints; ++i) largest = std::max(largest, std::hypot(x.re[i], x.im[i]));
  return largest;
}

/// Every point of actual within tolerance * (largest magnitude of expected) of expected.
void expect_close(const SignalArray& actual, const SignalArray& expected, double tolerance) {
  const double bound = tolerance * largest_magnitude(expected);
  for (int i = 0; i < kPoints; ++i) {
    EXPECT_NEAR(actual.re[i], expected.re[i], bound) << "re at " << i;
    EXPECT_NEAR(actual.im[i], expected.im[i], bound) << "im at " << i;
  }
}

/// A complex signal with no symmetry, so that an exchanged half or a wrong sign shows.
SignalArray test_signal() {
  return make_array([](int i) { return std::sin(0.37 * i) + 0.002 * i * (i % 5); },
                    [](int i) { return std::cos(0.011 * i * i) - 0.5 * (i % 3); });
}

class FourierTest : public SignalTest {};

TEST_F(FourierTest, ForwardMatchesTheCentredDft) {
  left() = test_signal();
  const SignalArray x = left();
  result() = stale_array();
  fourier_transform(left(), result());
  expect_close(result(), centred_dft(x, -1, 1.0L / kPoints), 1e-7);
}

TEST_F(FourierTest, InverseMatchesTheCentredDft) {
  left() = test_signal();
  const SignalArray x = left();
  result() = stale_array();
  inverse_fourier_transform(left(), result());
  expect_close(result(), centred_dft(x, +1, 1.0L), 1e-6);
}

TEST_F(FourierTest, InverseUndoesForward) {
  const SignalArray x = test_signal();
  left() = x;
  SignalArray spectrum;
  fourier_transform(left(), spectrum);
  left() = spectrum;
  inverse_fourier_transform(left(), result());
  expect_close(result(), x, 1e-7);
}

TEST_F(FourierTest, ConstantGoesToTheOrigin) {
  left() = make_array([](int) { return 2.5; });
  fourier_transform(left(), result());
  for (int k = 0; k < kPoints; ++k) {
    EXPECT_NEAR(result().re[k], k == 128 ? 2.5 : 0.0, 1e-12) << k;
    EXPECT_NEAR(result().im[k], 0.0, 1e-12) << k;
  }
}

TEST_F(FourierTest, UnitAtTheOriginGoesToAFlatSpectrum) {
  left() = unit_at(128);
  fourier_transform(left(), result());
  for (int k = 0; k < kPoints; ++k) {
    EXPECT_EQ(result().re[k], 1.0 / 256) << k;
    EXPECT_EQ(result().im[k], 0.0) << k;
  }
}

TEST_F(FourierTest, CosineOfThreePeriodsHasLinesAt125And131) {
  left() = waveform("COS3X");
  fourier_transform(left(), result());
  for (int k = 0; k < kPoints; ++k) {
    const double expected = k == 125 || k == 131 ? 0.5 : 0.0;
    EXPECT_NEAR(result().re[k], expected, 1e-8) << k;
    EXPECT_NEAR(result().im[k], 0.0, 1e-8) << k;
  }
}

TEST_F(FourierTest, GaussianIsItsOwnTransformOverSixteen) {
  const SignalArray gauss = waveform("GAUSS");
  left() = gauss;
  fourier_transform(left(), result());
  for (int k = 0; k < kPoints; ++k) {
    EXPECT_NEAR(result().re[k] * 16, gauss.re[k], 1e-7) << k;
    EXPECT_NEAR(result().im[k] * 16, 0.0, 1e-7) << k;
  }
}

TEST_F(FourierTest, RectangleTransformsToASinc) {
  // RECT is 1 for |u| < 16 and 1/2 at |u| = 16: its sum against exp(-i u w), w = 2 pi f / 256,
  // is sin(16 w) cot(w / 2), the sampled sinc with zeros every 8 points and 32 at f = 0.
  left() = waveform("RECT");
  fourier_transform(left(), result());
  const double tolerance = 1e-7 * 0.125;
  for (int k = 0; k < kPoints; ++k) {
    const int f = k - 128;
    const double w = 2.0 * std::numbers::pi * f / kPoints;
    const double expected = f == 0 ? 32.0 / 256 : std::sin(16 * w) / std::tan(w / 2) / 256;
    EXPECT_NEAR(result().re[k], expected, tolerance) << k;
    EXPECT_NEAR(result().im[k], 0.0, tolerance) << k;
  }
  EXPECT_EQ(result().re[128], 0.125);
}

TEST_F(FourierTest, WorkAreaContentsDoNotMatter) {
  left() = test_signal();
  SignalArray first;
  fourier_transform(left(), first);
  left() = test_signal();
  right() = stale_array();
  fourier_transform(left(), result());
  EXPECT_EQ(first.re, result().re);
  EXPECT_EQ(first.im, result().im);
}

TEST_F(FourierTest, ForwardSwitchesComplexOnAndInverseOff) {
  workspace.complex_flag = 0;
  fourier_transform(left(), result());
  EXPECT_EQ(workspace.complex_flag, 1);
  fourier_transform(left(), result());
  EXPECT_EQ(workspace.complex_flag, 1);
  inverse_fourier_transform(left(), result());
  EXPECT_EQ(workspace.complex_flag, 0);
  inverse_fourier_transform(left(), result());
  EXPECT_EQ(workspace.complex_flag, 0);
}

TEST_F(FourierTest, HartleyIsRefusedAndChangesNothing) {
  const UnaryHandler handlers[] = {hartley_transform, inverse_hartley_transform};
  for (const auto handler : handlers) {
    workspace.complex_flag = 1;
    result() = stale_array();
    EXPECT_EQ(abort_message([&] { handler(left(), result()); }), "HARTLEY NOT IMPLEMENTED");
    EXPECT_EQ(workspace.complex_flag, 1);
    EXPECT_EQ(result().re, stale_array().re);
  }
}

TEST(TransformInPlace, ForwardOfAUnitAtIndexZeroIsFlat) {
  double re[kPoints] = {1.0};
  double im[kPoints] = {};
  transform_in_place(+1, kPoints, re, im);
  for (int k = 0; k < kPoints; ++k) {
    EXPECT_EQ(re[k], 1.0 / 256) << k;
    EXPECT_EQ(im[k], 0.0) << k;
  }
}

TEST(TransformInPlace, InverseOfAUnitAtIndexOneIsTheUnitCircleInNaturalOrder) {
  double re[kPoints] = {0.0, 1.0};
  double im[kPoints] = {};
  transform_in_place(-1, kPoints, re, im);
  for (int k = 0; k < kPoints; ++k) {
    const double angle = 2.0 * std::numbers::pi * k / kPoints;
    EXPECT_NEAR(re[k], std::cos(angle), 1e-8) << k;
    EXPECT_NEAR(im[k], std::sin(angle), 1e-8) << k;
  }
  // Point 64 is the twiddle of angle pi / 2 itself: cos of the eight-decimal pi over 2 is
  // 1.79e-9, where the double nearest pi would give 6e-17.
  EXPECT_NEAR(re[64], std::cos(3.14159265 / 2), 1e-20);
  EXPECT_NEAR(re[192], -std::cos(3.14159265 / 2), 1e-20);
}

TEST_F(FourierTest, ProgressTexts) {
  auto& x = left();
  auto& y = result();
  expect_shown({
      {"FT", 0, [&] { fourier_transform(x, y); }, {"ft", " "}},
      {"IFT", 1, [&] { inverse_fourier_transform(x, y); }, {"inverse ft", " "}},
      {"HT", 0, [&] { hartley_transform(x, y); }, {}},
      {"IHT", 1, [&] { inverse_hartley_transform(x, y); }, {}},
  });
}

}  // namespace
}  // namespace vexa::test
