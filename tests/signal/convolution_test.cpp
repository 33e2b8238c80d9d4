// CONV and CORR against direct sums written here, the unit impulse as identity and as a shift
// without wrap-around, FAST CONV truncation, wrap-around and range, and the refusals.

#include "signal/convolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "message_recorder.h"
#include "signal_fixture.h"

namespace vexa::test {
namespace {

/// Y[k] = sum over m of L[m] R[k + 128 - m], in doubles, the terms added in increasing m.
SignalArray direct_convolution(const SignalArray& l, const SignalArray& r) {
  SignalArray y;
  for (int k = 0; k < kPoints; ++k) {
    double sum = 0.0;
    for (int m = 0; m < kPoints; ++m) {
      const int n = k + 128 - m;
      if (n >= 0 && n < kPoints) sum += l.re[m] * r.re[n];
    }
    y.re[k] = sum;
  }
  return y;
}

/// Y[k] = sum over m of L[m] R[m + k - 127].
SignalArray direct_correlation(const SignalArray& l, const SignalArray& r) {
  SignalArray y;
  for (int k = 0; k < kPoints; ++k) {
    long double sum = 0.0L;
    for (int m = 0; m < kPoints; ++m) {
      const int n = m + k - 127;
      if (n >= 0 && n < kPoints) sum += static_cast<long double>(l.re[m]) * r.re[n];
    }
    y.re[k] = static_cast<double>(sum);
  }
  return y;
}

SignalArray signal_a() {
  return make_array([](int i) { return std::sin(0.05 * i) + 0.01 * (i % 13); },
                    [](int i) { return 7.0 + i; });
}

SignalArray signal_b() {
  return make_array([](int i) { return std::exp(-0.02 * std::abs(i - 100)) - 0.3; },
                    [](int i) { return -3.0 * i; });
}

class ConvolutionTest : public SignalTest {
 protected:
  void SetUp() override {
    SignalTest::SetUp();
    result() = stale_array();
  }

  void expect_real_result(const SignalArray& expected, double tolerance) {
    for (int k = 0; k < kPoints; ++k) {
      EXPECT_NEAR(result().re[k], expected.re[k], tolerance) << k;
      EXPECT_EQ(result().im[k], 0.0) << k;
    }
  }
};

TEST_F(ConvolutionTest, MatchesTheDirectSum) {
  left() = signal_a();
  right() = signal_b();
  convolution(left(), right(), result());
  // Exactly: the terms are added in the order of the index of the left operand.
  expect_real_result(direct_convolution(signal_a(), signal_b()), 0.0);
}

TEST_F(ConvolutionTest, UnitAtTheOriginIsTheIdentityOnEitherSide) {
  left() = waveform("DEL0");
  right() = signal_a();
  convolution(left(), right(), result());
  expect_real_result(signal_a(), 0.0);

  left() = signal_a();
  right() = waveform("DEL0");
  convolution(left(), right(), result());
  expect_real_result(signal_a(), 0.0);
}

TEST_F(ConvolutionTest, UnitAt129ShiftsUpByOneWithoutWrapAround) {
  const SignalArray x = signal_a();
  left() = x;
  right() = unit_at(129);
  convolution(left(), right(), result());
  const SignalArray shifted = make_array([&](int i) { return i == 0 ? 0.0 : x.re[i - 1]; });
  expect_real_result(shifted, 0.0);
}

TEST_F(ConvolutionTest, FarEndsMeetOnlyInTheDroppedPoints) {
  // Point 0 with point 0 lies at sum 0 and point 255 with 255 at sum 510: outside the result.
  left() = unit_at(0);
  right() = unit_at(0);
  convolution(left(), right(), result());
  expect_real_result(SignalArray{}, 0.0);
  left() = unit_at(0, 2.0);
  right() = unit_at(255, 3.0);  // sum 255: result point 127
  convolution(left(), right(), result());
  expect_real_result(unit_at(127, 6.0), 0.0);
}

struct FastCase {
  double value;
  double fast_weight;   // what the value counts as with FAST CONV on
  double exact_weight;  // and with it off
};

TEST_F(ConvolutionTest, FastConvTruncatesTowardZero) {
  const FastCase cases[] = {
      {0.9, 0.0, 0.9}, {-1.5, -1.0, -1.5}, {2.99, 2.0, 2.99}, {-0.0, 0.0, 0.0}};
  const SignalArray x = make_array([](int i) { return (i % 17) - 8.0; });
  for (const auto& c : cases) {
    for (const std::int16_t fast : {0, 1}) {
      workspace.fast_conv_flag = fast;
      left() = unit_at(128, c.value);
      right() = x;
      convolution(left(), right(), result());
      const double weight = fast != 0 ? c.fast_weight : c.exact_weight;
      expect_real_result(make_array([&](int i) { return weight * x.re[i]; }), 0.0);
    }
  }
}

TEST_F(ConvolutionTest, FastConvTruncatesBothOperandsBeforeMultiplying) {
  workspace.fast_conv_flag = 1;
  const SignalArray l = make_array([](int i) { return 40.0 * signal_a().re[i]; });
  const SignalArray r = make_array([](int i) { return 30.0 * signal_b().re[i]; });
  left() = l;
  right() = r;
  convolution(left(), right(), result());
  const SignalArray tl = make_array([&](int i) { return std::trunc(l.re[i]); });
  const SignalArray tr = make_array([&](int i) { return std::trunc(r.re[i]); });
  expect_real_result(direct_convolution(tl, tr), 0.0);
}

TEST_F(ConvolutionTest, FastConvWrapsModulo2To32) {
  workspace.fast_conv_flag = 1;
  const struct {
    double l;
    double r;
    double expected;
  } cases[] = {
      {46341.0, 46341.0, 2147488281.0 - 4294967296.0},  // 46341^2 just beyond 2^31 - 1
      {65536.0, 65536.0, 0.0},                          // 2^32 wraps to 0
      {-2147483648.0, -1.0, -2147483648.0},             // -(-2^31) wraps to itself
      {2147483647.9, 1.0, 2147483647.0},
  };
  for (const auto& c : cases) {
    left() = unit_at(128, c.l);
    right() = unit_at(128, c.r);
    convolution(left(), right(), result());
    EXPECT_EQ(result().re[128], c.expected) << c.l << " * " << c.r;
  }
  // A sum that wraps: two products of 2^30 each give 2^31, read back as -2^31.
  left() = make_array([](int i) { return i == 128 || i == 129 ? 32768.0 : 0.0; });
  right() = left();
  convolution(left(), right(), result());
  EXPECT_EQ(result().re[129], -2147483648.0);
}

TEST_F(ConvolutionTest, FastConvRefusesValuesOutsideTheIntegerRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* message;
  } cases[] = {
      {2147483648.0, "FAST CONV VALUE OUT OF RANGE"},
      {-2147483649.0, "FAST CONV VALUE OUT OF RANGE"},
      {1e300, "FAST CONV VALUE OUT OF RANGE"},
      {inf, "FAST CONV VALUE OUT OF RANGE"},
      {-inf, "FAST CONV VALUE OUT OF RANGE"},
      {std::nan(""), "FAST CONV VALUE OUT OF RANGE"},
      {-2147483648.9, "(no abort)"},
      {2147483647.5, "(no abort)"},
  };
  workspace.fast_conv_flag = 1;
  for (const auto& c : cases) {
    left() = SignalArray{};
    right() = SignalArray{};
    left().re[200] = c.value;
    EXPECT_EQ(abort_message([&] { convolution(left(), right(), result()); }), c.message) << c.value;
    left() = SignalArray{};
    right().re[3] = c.value;
    EXPECT_EQ(abort_message([&] { correlation(left(), right(), result()); }), c.message) << c.value;
  }
}

TEST_F(ConvolutionTest, CorrelationMatchesTheDirectSum) {
  left() = signal_a();
  right() = signal_b();
  correlation(left(), right(), result());
  expect_real_result(direct_correlation(signal_a(), signal_b()), 1e-12);
}

TEST_F(ConvolutionTest, CorrelationWithItselfHasTheSumOfSquaresAtPoint127) {
  const SignalArray x = signal_a();
  left() = x;
  right() = x;
  correlation(left(), right(), result());
  long double squares = 0.0L;
  for (int i = 0; i < kPoints; ++i) squares += static_cast<long double>(x.re[i]) * x.re[i];
  EXPECT_NEAR(result().re[127], static_cast<double>(squares), 1e-12);
  for (int k = 0; k < kPoints; ++k) {
    EXPECT_LE(result().re[k], result().re[127]) << k;
    EXPECT_EQ(result().im[k], 0.0) << k;
  }
}

TEST_F(ConvolutionTest, CorrelationFollowsFastConv) {
  workspace.fast_conv_flag = 1;
  left() = unit_at(127, 0.9);
  right() = signal_b();
  correlation(left(), right(), result());
  expect_real_result(SignalArray{}, 0.0);
  left() = unit_at(127, -1.5);
  right() = make_array([](int i) { return i - 100.0; });
  correlation(left(), right(), result());
  expect_real_result(make_array([](int i) { return 100.0 - i; }), 0.0);
}

TEST_F(ConvolutionTest, BothRefuseWithComplexOnWhateverTheData) {
  const struct {
    BinaryHandler handler;
    const char* message;
  } cases[] = {{convolution, "CONV NOT COMPLEX"}, {correlation, "CORR NOT COMPLEX"}};
  for (const auto& c : cases) {
    for (const std::int16_t fast : {0, 1}) {
      workspace.complex_flag = 1;
      workspace.fast_conv_flag = fast;
      left() = make_array([](int i) { return 1.0 * i; });
      right() = left();
      EXPECT_EQ(abort_message([&] { c.handler(left(), right(), result()); }), c.message);
      EXPECT_EQ(result().re, stale_array().re);
    }
  }
}

TEST_F(ConvolutionTest, ProgressTexts) {
  auto& l = left();
  auto& r = right();
  auto& y = result();
  expect_shown({
      {"CONV", 0, [&] { convolution(l, r, y); }, {"convolution integral", " "}},
      {"CONV complex", 1, [&] { convolution(l, r, y); }, {"convolution integral"}},
      {"CORR",
       0,
       [&] { correlation(l, r, y); },
       {"correlation integral", "convolution integral", " ", " "}},
      {"CORR complex", 1, [&] { correlation(l, r, y); }, {"correlation integral"}},
  });
}

}  // namespace
}  // namespace vexa::test
