// The checked mathematical functions: each of the six error types ends the statement with its
// message, and ordinary, infinite, NaN, subnormal and signed-zero arguments pass without one.

#include "signal/checked_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "signal_fixture.h"

namespace vexa::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi8 = 3.14159265;

struct ErrorCase {
  const char* call;
  std::function<double()> evaluate;
  const char* message;
};

TEST(CheckedMath, EachErrorTypeEndsTheStatementWithItsMessage) {
  const ErrorCase cases[] = {
      {"sqrt(-1)", [] { return checked_sqrt(-1.0); }, "ARGUMENT DOMAIN ERROR"},
      {"sqrt(-inf)", [] { return checked_sqrt(-kInf); }, "ARGUMENT DOMAIN ERROR"},
      {"log(-1)", [] { return checked_log(-1.0); }, "ARGUMENT DOMAIN ERROR"},
      {"log10(-1e-300)", [] { return checked_log10(-1e-300); }, "ARGUMENT DOMAIN ERROR"},
      {"pow(-8, 1/3)", [] { return checked_pow(-8.0, 1.0 / 3.0); }, "ARGUMENT DOMAIN ERROR"},
      {"sin(inf)", [] { return checked_sin(kInf); }, "ARGUMENT DOMAIN ERROR"},
      {"cos(-inf)", [] { return checked_cos(-kInf); }, "ARGUMENT DOMAIN ERROR"},
      {"log(0)", [] { return checked_log(0.0); }, "ARGUMENT SINGULARITY ERROR"},
      {"log(-0)", [] { return checked_log(-0.0); }, "ARGUMENT SINGULARITY ERROR"},
      {"log10(0)", [] { return checked_log10(0.0); }, "ARGUMENT SINGULARITY ERROR"},
      {"pow(0, -1)", [] { return checked_pow(0.0, -1.0); }, "ARGUMENT SINGULARITY ERROR"},
      {"pow(-0, -3)", [] { return checked_pow(-0.0, -3.0); }, "ARGUMENT SINGULARITY ERROR"},
      {"pow(0, -0.5)", [] { return checked_pow(0.0, -0.5); }, "ARGUMENT SINGULARITY ERROR"},
      {"exp(1000)", [] { return checked_exp(1000.0); }, "OVERFLOW ERROR"},
      {"pow(10, 400)", [] { return checked_pow(10.0, 400.0); }, "OVERFLOW ERROR"},
      {"pow(-10, 401)", [] { return checked_pow(-10.0, 401.0); }, "OVERFLOW ERROR"},
      {"exp(-1000)", [] { return checked_exp(-1000.0); }, "UNDERFLOW ERROR"},
      {"pow(10, -400)", [] { return checked_pow(10.0, -400.0); }, "UNDERFLOW ERROR"},
      {"pow(1e-200, 2)", [] { return checked_pow(1e-200, 2.0); }, "UNDERFLOW ERROR"},
      {"sin(pi 2^53)", [] { return checked_sin(kPi8 * 0x1p53); },
       "TOTAL LOSS OF SIGNIFICANCE ERROR"},
      {"cos(-1e300)", [] { return checked_cos(-1e300); }, "TOTAL LOSS OF SIGNIFICANCE ERROR"},
      {"sin(pi 2^27)", [] { return checked_sin(kPi8 * 0x1p27); },
       "PARTIAL LOSS OF SIGNIFICANCE ERROR"},
      {"cos(-pi 2^27)", [] { return checked_cos(-kPi8 * 0x1p27); },
       "PARTIAL LOSS OF SIGNIFICANCE ERROR"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(abort_message([&] { c.evaluate(); }), c.message) << c.call;
  }
}

struct ValueCase {
  const char* call;
  std::function<double()> evaluate;
  double expected;
};

TEST(CheckedMath, ValidArgumentsGiveTheLibraryResult) {
  const double subnormal = std::numeric_limits<double>::denorm_min();
  const ValueCase cases[] = {
      {"sin(pi 2^26 - 1)", [] { return checked_sin(kPi8 * 0x1p26 - 1.0); },
       std::sin(kPi8 * 0x1p26 - 1.0)},
      {"cos(1)", [] { return checked_cos(1.0); }, std::cos(1.0)},
      {"sin(-0)", [] { return checked_sin(-0.0); }, -0.0},
      {"sin(subnormal)", [=] { return checked_sin(subnormal); }, subnormal},
      {"atan(inf)", [] { return checked_atan(kInf); }, std::atan(kInf)},
      {"atan(1)", [] { return checked_atan(1.0); }, std::atan(1.0)},
      {"pow(2, 10)", [] { return checked_pow(2.0, 10.0); }, 1024.0},
      {"pow(0, 0)", [] { return checked_pow(0.0, 0.0); }, 1.0},
      {"pow(0, 3)", [] { return checked_pow(0.0, 3.0); }, 0.0},
      {"pow(inf, 2)", [] { return checked_pow(kInf, 2.0); }, kInf},
      {"pow(0.5, inf)", [] { return checked_pow(0.5, kInf); }, 0.0},
      {"pow(2, -1074)", [] { return checked_pow(2.0, -1074.0); }, subnormal},
      {"log(1)", [] { return checked_log(1.0); }, 0.0},
      {"log(inf)", [] { return checked_log(kInf); }, kInf},
      {"log10(1000)", [] { return checked_log10(1000.0); }, 3.0},
      {"exp(0)", [] { return checked_exp(0.0); }, 1.0},
      {"exp(-inf)", [] { return checked_exp(-kInf); }, 0.0},
      {"exp(inf)", [] { return checked_exp(kInf); }, kInf},
      {"sqrt(-0)", [] { return checked_sqrt(-0.0); }, -0.0},
      {"sqrt(16)", [] { return checked_sqrt(16.0); }, 4.0},
      {"sqrt(inf)", [] { return checked_sqrt(kInf); }, kInf},
  };
  for (const auto& c : cases) {
    double value = 0.0;
    EXPECT_EQ(abort_message([&] { value = c.evaluate(); }), "(no abort)") << c.call;
    EXPECT_EQ(value, c.expected) << c.call;
    EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.call;
  }
}

TEST(CheckedMath, NaNArgumentsPassThroughWithoutError) {
  const std::function<double()> calls[] = {
      [] { return checked_sin(kNaN); },       [] { return checked_cos(kNaN); },
      [] { return checked_atan(kNaN); },      [] { return checked_pow(kNaN, 2.0); },
      [] { return checked_pow(-1.0, kNaN); }, [] { return checked_log(kNaN); },
      [] { return checked_log10(kNaN); },     [] { return checked_exp(kNaN); },
      [] { return checked_sqrt(kNaN); },
  };
  for (const auto& call : calls) {
    double value = 0.0;
    EXPECT_EQ(abort_message([&] { value = call(); }), "(no abort)");
    EXPECT_TRUE(std::isnan(value));
  }
}

}  // namespace
}  // namespace vexa::test
