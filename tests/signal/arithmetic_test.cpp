// + - * / against complex arithmetic in long double, in both modes; the divide-by-zero tests;
// ** with integral, odd, even, huge and non-integral exponents and its math-library errors.

#include "signal/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "message_recorder.h"
#include "signal_fixture.h"

namespace vexa::test {
namespace {

using Complex = std::complex<long double>;

class ArithmeticTest : public SignalTest {
 protected:
  void SetUp() override {
    SignalTest::SetUp();
    left() =
        make_array([](int i) { return 0.25 * (i - 100); }, [](int i) { return 1.5 - 0.01 * i; });
    right() = make_array([](int i) { return 3.0 + std::sin(0.1 * i); },
                         [](int i) { return -2.0 + 0.125 * (i % 7); });
    result() = stale_array();
  }
};

struct OperatorCase {
  const char* name;
  BinaryHandler handler;
  Complex (*reference)(Complex, Complex);
};

const OperatorCase kOperators[] = {
    {"+", sum, [](Complex l, Complex r) { return l + r; }},
    {"-", difference, [](Complex l, Complex r) { return l - r; }},
    {"*", product, [](Complex l, Complex r) { return l * r; }},
    {"/", quotient, [](Complex l, Complex r) { return l / r; }},
};

TEST_F(ArithmeticTest, ComplexModeIsComplexArithmetic) {
  for (const auto& op : kOperators) {
    SetUp();
    workspace.complex_flag = 1;
    const SignalArray l = left();
    const SignalArray r = right();
    op.handler(left(), right(), result());
    for (int i = 0; i < kPoints; ++i) {
      const Complex expected = op.reference({l.re[i], l.im[i]}, {r.re[i], r.im[i]});
      const long double scale = std::abs(expected) + 1.0L;
      EXPECT_NEAR(result().re[i], expected.real(), 1e-15 * scale) << op.name << " at " << i;
      EXPECT_NEAR(result().im[i], expected.imag(), 1e-15 * scale) << op.name << " at " << i;
    }
  }
}

TEST_F(ArithmeticTest, RealModeIgnoresImaginaryPartsAndGivesRealResults) {
  for (const auto& op : kOperators) {
    SetUp();
    const SignalArray l = left();
    const SignalArray r = right();
    op.handler(left(), right(), result());
    for (int i = 0; i < kPoints; ++i) {
      const Complex expected = op.reference({l.re[i], 0.0L}, {r.re[i], 0.0L});
      EXPECT_NEAR(result().re[i], expected.real(), 1e-15 * (std::abs(expected) + 1.0L))
          << op.name << " at " << i;
      EXPECT_EQ(result().im[i], 0.0) << op.name << " at " << i;
    }
  }
}

TEST_F(ArithmeticTest, LeftOperandIsMinuendAndDividend) {
  left() = make_array([](int) { return 6.0; });
  right() = make_array([](int) { return 2.0; });
  difference(left(), right(), result());
  EXPECT_EQ(result().re[0], 4.0);
  quotient(left(), right(), result());
  EXPECT_EQ(result().re[255], 3.0);
}

struct DivisorCase {
  std::int16_t complex_mode;
  double re;
  double im;
  const char* message;
};

TEST_F(ArithmeticTest, ZeroDivisorsAreReported) {
  const DivisorCase cases[] = {
      {0, 0.0, 1.0, "DIVIDE BY ZERO"},
      {0, -0.0, 0.0, "DIVIDE BY ZERO"},
      {1, 0.0, 0.0, "COMPLEX DIVIDE BY ZERO"},
      {1, -0.0, -0.0, "COMPLEX DIVIDE BY ZERO"},
      {1, 0.0, 1.0, "(no abort)"},
      {0, 1e-300, 0.0, "(no abort)"},
  };
  for (const auto& c : cases) {
    SetUp();
    workspace.complex_flag = c.complex_mode;
    right().re[77] = c.re;
    right().im[77] = c.im;
    EXPECT_EQ(abort_message([&] { quotient(left(), right(), result()); }), c.message)
        << c.re << " + i " << c.im << " complex " << c.complex_mode;
  }
}

TEST_F(ArithmeticTest, DivisionByTheImaginaryUnit) {
  workspace.complex_flag = 1;
  left().re[5] = 3.0;
  left().im[5] = 4.0;
  right().re[5] = 0.0;
  right().im[5] = 1.0;
  quotient(left(), right(), result());
  EXPECT_EQ(result().re[5], 4.0);  // (3 + 4i) / i = 4 - 3i
  EXPECT_EQ(result().im[5], -3.0);
}

struct PowerCase {
  double exponent;
  double x;
  double expected;
};

TEST_F(ArithmeticTest, PowerTakesTheSignFromTheParityOfTheExponent) {
  const double inf = std::numeric_limits<double>::infinity();
  const PowerCase cases[] = {
      {2.0, -3.0, 9.0},
      {3.0, -2.0, -8.0},
      {3.0, 2.0, 8.0},
      {-1.0, -2.0, -0.5},
      {-2.0, -2.0, 0.25},
      {0.0, -5.0, 1.0},
      {0.5, 4.0, 2.0},
      {2.5, 4.0, 32.0},
      {65537.0, -1.0, -1.0},             // beyond 16 bits, odd
      {1000000.0, -1.0, 1.0},            // beyond 16 bits, even
      {-99999.0, -1.0, -1.0},            // negative odd
      {1e300, -1.0, 1.0},                // far beyond any integer type, even
      {9007199254740993.0, -1.0, 1.0},   // 2^53 + 1 is not representable: the double is 2^53
      {9007199254740991.0, -1.0, -1.0},  // 2^53 - 1, odd
      {3.0, -0.0, 0.0},
      {inf, 2.0, inf},
      {-inf, 2.0, 0.0},
  };
  for (const auto& c : cases) {
    SetUp();
    left().re.fill(c.x);
    power(c.exponent, left(), result());
    EXPECT_EQ(result().re[0], c.expected) << c.x << " ** " << c.exponent;
    EXPECT_EQ(result().re[255], c.expected) << c.x << " ** " << c.exponent;
    EXPECT_EQ(result().im[128], 0.0);
  }
}

TEST_F(ArithmeticTest, PowerTwoAndTwoPointZeroAreAlike) {
  left() = make_array([](int i) { return (i - 128) * 0.37; });
  SignalArray squared;
  power(2, left(), squared);
  power(2.0, left(), result());
  EXPECT_EQ(squared.re, result().re);
  for (int i = 0; i < kPoints; ++i) EXPECT_DOUBLE_EQ(result().re[i], left().re[i] * left().re[i]);
}

TEST_F(ArithmeticTest, PowerOfNaNExponentIsNaNWithoutError) {
  left().re.fill(-2.0);
  EXPECT_EQ(abort_message([&] { power(std::nan(""), left(), result()); }), "(no abort)");
  EXPECT_TRUE(std::isnan(result().re[0]));
}

struct PowerErrorCase {
  double exponent;
  double x;
  const char* message;
};

TEST_F(ArithmeticTest, PowerErrors) {
  const PowerErrorCase cases[] = {
      {0.5, -4.0, "ARGUMENT DOMAIN ERROR"},
      {-1.0, 0.0, "ARGUMENT SINGULARITY ERROR"},
      {-3.0, -0.0, "ARGUMENT SINGULARITY ERROR"},
      {400.0, 10.0, "OVERFLOW ERROR"},
      {3.0, -1e200, "OVERFLOW ERROR"},
      {-400.0, 10.0, "UNDERFLOW ERROR"},
  };
  for (const auto& c : cases) {
    SetUp();
    left().re[200] = c.x;
    EXPECT_EQ(abort_message([&] { power(c.exponent, left(), result()); }), c.message)
        << c.x << " ** " << c.exponent;
  }
}

TEST_F(ArithmeticTest, PowerIsRefusedWithComplexOn) {
  workspace.complex_flag = 1;
  EXPECT_EQ(abort_message([&] { power(2.0, left(), result()); }), "POWER NOT COMPLEX");
  EXPECT_EQ(result().re[0], stale_array().re[0]);  // nothing computed
}

TEST_F(ArithmeticTest, ProgressTexts) {
  auto& l = left();
  auto& r = right();
  auto& y = result();
  expect_shown({
      {"+", 0, [&] { sum(l, r, y); }, {"sum", " "}},
      {"+ complex", 1, [&] { sum(l, r, y); }, {"complex sum", " "}},
      {"-", 0, [&] { difference(l, r, y); }, {"difference", " "}},
      {"- complex", 1, [&] { difference(l, r, y); }, {"complex difference", " "}},
      {"*", 0, [&] { product(l, r, y); }, {"product", " "}},
      {"* complex", 1, [&] { product(l, r, y); }, {"complex product", " "}},
      {"/", 0, [&] { quotient(l, r, y); }, {"divisor", " "}},
      {"/ complex", 1, [&] { quotient(l, r, y); }, {"complex divisor", " "}},
      {"/ by zero",
       0,
       [&] {
         r = SignalArray{};
         quotient(l, r, y);
       },
       {"divisor"}},
      {"**", 0, [&] { power(2.0, l, y); }, {"power", " "}},
      {"** complex", 1, [&] { power(2.0, l, y); }, {"power"}},
  });
}

}  // namespace
}  // namespace vexa::test
