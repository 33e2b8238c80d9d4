// AMP on the axes and in the four quadrants, RE back again, and the round trip.

#include "signal/polar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "message_recorder.h"
#include "signal_fixture.h"

namespace vexa::test {
namespace {

constexpr double kPi8 = 3.14159265;
constexpr double kHalfPi8 = 1.57079633;

class PolarTest : public SignalTest {
 protected:
  void SetUp() override {
    SignalTest::SetUp();
    result() = stale_array();
  }
};

struct PolarCase {
  double a;
  double b;
  double amplitude;
  double phase;
};

TEST_F(PolarTest, AxesAndQuadrants) {
  const double root2 = std::sqrt(2.0);
  const double t = std::atan(1.0);
  const PolarCase cases[] = {
      {1.0, 0.0, 1.0, 0.0},
      {-1.0, 0.0, 1.0, kPi8},
      {0.0, 2.0, 2.0, kHalfPi8},
      {0.0, -2.0, 2.0, -kHalfPi8},
      {0.0, 0.0, 0.0, 0.0},
      {-0.0, -0.0, 0.0, 0.0},
      {1.0, 1.0, root2, t},
      {1.0, -1.0, root2, -t},
      {-1.0, 1.0, root2, kPi8 - t},
      {-1.0, -1.0, root2, t - kPi8},
      {3.0, 4.0, 5.0, std::atan(4.0 / 3.0)},
      {-3.0, -4.0, 5.0, std::atan(4.0 / 3.0) - kPi8},
  };
  for (const auto& c : cases) {
    left() = make_array([&](int) { return c.a; }, [&](int) { return c.b; });
    to_amplitude_phase(left(), result());
    EXPECT_EQ(result().re[17], c.amplitude) << c.a << " + i " << c.b;
    EXPECT_EQ(result().im[17], c.phase) << c.a << " + i " << c.b;
  }
}

TEST_F(PolarTest, PhaseAgreesWithTheComplexArgumentToTheEightDecimalPi) {
  left() = make_array([](int i) { return std::cos(0.3 * i) * (1 + i % 4); },
                      [](int i) { return std::sin(0.7 * i) * (2.5 - i % 3); });
  const SignalArray x = left();
  to_amplitude_phase(left(), result());
  for (int i = 0; i < kPoints; ++i) {
    const std::complex<double> z(x.re[i], x.im[i]);
    EXPECT_NEAR(result().re[i], std::abs(z), 1e-14) << i;
    EXPECT_NEAR(result().im[i], std::arg(z), 1e-8) << i;
    EXPECT_GT(result().im[i], -kPi8) << i;
    EXPECT_LE(result().im[i], kPi8) << i;
  }
}

TEST_F(PolarTest, RealImaginaryIsAmplitudeTimesCosAndSin) {
  left() = make_array([](int i) { return 0.5 * i; }, [](int i) { return 0.02 * i - 2.0; });
  to_real_imaginary(left(), result());
  for (int i = 0; i < kPoints; ++i) {
    const double a = 0.5 * i;
    const double b = 0.02 * i - 2.0;
    EXPECT_EQ(result().re[i], a * std::cos(b)) << i;
    EXPECT_EQ(result().im[i], a * std::sin(b)) << i;
  }
}

TEST_F(PolarTest, RoundTripReproducesTheOperand) {
  const SignalArray x = make_array([](int i) { return std::sin(0.05 * i) * 3.0 - (i % 2); },
                                   [](int i) { return (i % 5) - 2.0; });
  left() = x;
  SignalArray polar;
  to_amplitude_phase(left(), polar);
  left() = polar;
  to_real_imaginary(left(), result());
  for (int i = 0; i < kPoints; ++i) {
    EXPECT_NEAR(result().re[i], x.re[i], 1e-7) << i;
    EXPECT_NEAR(result().im[i], x.im[i], 1e-7) << i;
  }
}

TEST_F(PolarTest, NaNAndInfinitiesPassWithoutError) {
  const double inf = std::numeric_limits<double>::infinity();
  left() = make_array([](int) { return 1.0; });
  left().re[0] = std::nan("");
  left().im[1] = std::nan("");
  left().re[2] = inf;
  left().im[3] = -inf;
  EXPECT_EQ(abort_message([&] { to_amplitude_phase(left(), result()); }), "(no abort)");
  EXPECT_TRUE(std::isnan(result().im[0]));
  EXPECT_TRUE(std::isnan(result().im[1]));
  EXPECT_EQ(result().re[2], inf);
  EXPECT_EQ(result().im[2], 0.0);
  EXPECT_EQ(result().re[3], inf);
  EXPECT_EQ(result().im[3], -std::atan(inf));
}

TEST_F(PolarTest, HugePhaseIsALossOfSignificance) {
  left() = make_array([](int) { return 1.0; });
  left().im[40] = 1e300;
  EXPECT_EQ(abort_message([&] { to_real_imaginary(left(), result()); }),
            "TOTAL LOSS OF SIGNIFICANCE ERROR");
  left().im[40] = 1e9;
  EXPECT_EQ(abort_message([&] { to_real_imaginary(left(), result()); }),
            "PARTIAL LOSS OF SIGNIFICANCE ERROR");
}

TEST_F(PolarTest, ProgressTexts) {
  auto& x = left();
  auto& y = result();
  expect_shown({
      {"AMP", 1, [&] { to_amplitude_phase(x, y); }, {"converting to amp/phase", " "}},
      {"RE", 1, [&] { to_real_imaginary(x, y); }, {"converting to real/imag", " "}},
  });
}

}  // namespace
}  // namespace vexa::test
