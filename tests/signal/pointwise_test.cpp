// The pointwise functions: values, refusals with COMPLEX on, the zero tests of LOG and LN, the
// math-library errors, and CONJ and TRUNC on both parts in either mode.

#include "signal/pointwise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "message_recorder.h"
#include "signal_fixture.h"

namespace vexa::test {
namespace {

class PointwiseTest : public SignalTest {
 protected:
  void SetUp() override {
    SignalTest::SetUp();
    result() = stale_array();
  }
};

struct ValueCase {
  const char* name;
  UnaryHandler handler;
  double x;
  double expected;
};

TEST_F(PointwiseTest, RealFunctionsGiveRealResults) {
  const ValueCase cases[] = {
      {"ABS", pointwise<kAbs>, -2.5, 2.5},   {"ABS", pointwise<kAbs>, 3.0, 3.0},
      {"SQRT", pointwise<kSqrt>, 16.0, 4.0}, {"SQRT", pointwise<kSqrt>, 0.0, 0.0},
      {"LOG", pointwise<kLog>, 1000.0, 3.0}, {"LOG", pointwise<kLog>, 0.01, -2.0},
      {"LN", pointwise<kLn>, 1.0, 0.0},      {"LN", pointwise<kLn>, std::numbers::e, 1.0},
      {"EXP", pointwise<kExp>, 0.0, 1.0},    {"EXP", pointwise<kExp>, 1.0, std::numbers::e},
      {"TEN", pointwise<kTen>, 2.0, 100.0},  {"TEN", pointwise<kTen>, -1.0, 0.1},
      {"TEN", pointwise<kTen>, 0.0, 1.0},
  };
  for (const auto& c : cases) {
    SetUp();
    left() = make_array([&](int) { return c.x; }, [](int i) { return 1.0 + i; });
    EXPECT_EQ(c.handler(left(), result()), 0);
    for (int i = 0; i < kPoints; i += 85) {
      EXPECT_DOUBLE_EQ(result().re[i], c.expected) << c.name << "(" << c.x << ")";
      EXPECT_EQ(result().im[i], 0.0) << c.name << "(" << c.x << ")";
    }
  }
}

struct ErrorCase {
  const char* name;
  UnaryHandler handler;
  double x;
  const char* message;
};

TEST_F(PointwiseTest, ZeroTestsAndLibraryErrors) {
  const ErrorCase cases[] = {
      {"LOG", pointwise<kLog>, 0.0, "LOG OF ZERO"},
      {"LOG", pointwise<kLog>, -0.0, "LOG OF ZERO"},
      {"LN", pointwise<kLn>, 0.0, "LN OF ZERO"},
      {"LN", pointwise<kLn>, -0.0, "LN OF ZERO"},
      {"LOG", pointwise<kLog>, -1.0, "ARGUMENT DOMAIN ERROR"},
      {"LN", pointwise<kLn>, -1.0, "ARGUMENT DOMAIN ERROR"},
      {"SQRT", pointwise<kSqrt>, -1.0, "ARGUMENT DOMAIN ERROR"},
      {"EXP", pointwise<kExp>, 1000.0, "OVERFLOW ERROR"},
      {"EXP", pointwise<kExp>, -1000.0, "UNDERFLOW ERROR"},
      {"TEN", pointwise<kTen>, 400.0, "OVERFLOW ERROR"},
      {"TEN", pointwise<kTen>, -400.0, "UNDERFLOW ERROR"},
  };
  for (const auto& c : cases) {
    SetUp();
    left() = make_array([](int) { return 2.0; });
    left().re[140] = c.x;  // one bad point among good ones
    EXPECT_EQ(abort_message([&] { c.handler(left(), result()); }), c.message)
        << c.name << "(" << c.x << ")";
  }
}

TEST_F(PointwiseTest, SixRealFunctionsRefuseWithComplexOnWhateverTheData) {
  const struct {
    UnaryHandler handler;
    const char* message;
  } cases[] = {
      {pointwise<kAbs>, "ABS NOT COMPLEX"}, {pointwise<kSqrt>, "SQRT NOT COMPLEX"},
      {pointwise<kLog>, "LOG NOT COMPLEX"}, {pointwise<kLn>, "LN NOT COMPLEX"},
      {pointwise<kExp>, "EXP NOT COMPLEX"}, {pointwise<kTen>, "TEN NOT COMPLEX"},
  };
  for (const auto& c : cases) {
    workspace.complex_flag = 1;
    left() = make_array([](int) { return 0.0; });  // LOG and LN refuse before the zero test
    EXPECT_EQ(abort_message([&] { c.handler(left(), result()); }), c.message);
    EXPECT_EQ(result().re, stale_array().re) << c.message;
  }
}

TEST_F(PointwiseTest, ConjugateNegatesTheImaginaryPartInEitherMode) {
  for (const std::int16_t mode : {0, 1}) {
    workspace.complex_flag = mode;
    left() = make_array([](int i) { return 0.5 * i; }, [](int i) { return 3.0 - i; });
    left().im[9] = 0.0;
    pointwise<kConj>(left(), result());
    for (int i = 0; i < kPoints; ++i) {
      EXPECT_EQ(result().re[i], 0.5 * i) << i;
      EXPECT_EQ(result().im[i], -left().im[i]) << i;
    }
    EXPECT_TRUE(std::signbit(result().im[9]));
    EXPECT_EQ(workspace.complex_flag, mode) << "a complex row leaves the mode as it was";
  }
}

// A row of the complex kind needs nothing but its formula: the square of each value, against
// the product written out by parts.
constexpr ComplexFunction kSquare{"square", [](std::complex<double> z) { return z * z; }};

TEST_F(PointwiseTest, AComplexRowTakesBothPartsInEitherMode) {
  for (const std::int16_t mode : {0, 1}) {
    workspace.complex_flag = mode;
    left() = make_array([](int i) { return 0.25 * i - 7.0; }, [](int i) { return 5.0 - 0.5 * i; });
    EXPECT_EQ(pointwise<kSquare>(left(), result()), 0);
    for (int i = 0; i < kPoints; ++i) {
      const double a = left().re[i];
      const double b = left().im[i];
      EXPECT_EQ(result().re[i], a * a - b * b) << i;
      EXPECT_EQ(result().im[i], a * b + b * a) << i;
    }
    EXPECT_EQ(workspace.complex_flag, mode);
  }
}

TEST_F(PointwiseTest, TruncateGoesTowardZeroOnBothPartsInEitherMode) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double values[] = {2.7, -2.7, -0.5, 3.999, 0.0, 1e300, -inf, 2251799813685248.5};
  const double expected[] = {2.0, -2.0, -0.0, 3.0, 0.0, 1e300, -inf, 2251799813685248.0};
  for (const std::int16_t mode : {0, 1}) {
    workspace.complex_flag = mode;
    left() =
        make_array([&](int i) { return values[i % 8]; }, [&](int i) { return values[7 - i % 8]; });
    pointwise<kTrunc>(left(), result());
    for (int i = 0; i < kPoints; ++i) {
      EXPECT_EQ(result().re[i], expected[i % 8]) << i;
      EXPECT_EQ(std::signbit(result().re[i]), std::signbit(expected[i % 8])) << i;
      EXPECT_EQ(result().im[i], expected[7 - i % 8]) << i;
    }
  }
  left().re[0] = std::nan("");
  pointwise<kTrunc>(left(), result());
  EXPECT_TRUE(std::isnan(result().re[0]));
}

TEST_F(PointwiseTest, ProgressTexts) {
  auto& x = left();
  auto& y = result();
  x = make_array([](int) { return 1.0; });
  expect_shown({
      {"ABS", 0, [&] { pointwise<kAbs>(x, y); }, {"absolute value", " "}},
      {"SQRT", 0, [&] { pointwise<kSqrt>(x, y); }, {"square root", " "}},
      {"LOG", 0, [&] { pointwise<kLog>(x, y); }, {"log", " "}},
      {"LN", 0, [&] { pointwise<kLn>(x, y); }, {"ln", " "}},
      {"EXP", 0, [&] { pointwise<kExp>(x, y); }, {"exp", " "}},
      {"TEN", 0, [&] { pointwise<kTen>(x, y); }, {"10**function", " "}},
      {"TEN complex", 1, [&] { pointwise<kTen>(x, y); }, {"10**function"}},
      {"CONJ", 1, [&] { pointwise<kConj>(x, y); }, {"complex conjugate", " "}},
      {"TRUNC", 1, [&] { pointwise<kTrunc>(x, y); }, {"truncating to integer", " "}},
  });
}

}  // namespace
}  // namespace vexa::test
