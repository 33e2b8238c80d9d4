#include "display/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vexa {
namespace {

struct FormatCase {
  const char* format;
  double value;
  const char* expected;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Expected texts are those of a C library that writes three exponent digits.
const FormatCase kFormatCases[] = {
    {"%.2G", 0.5, "0.5"},
    {"%.4G", 0.005, "0.005"},
    {"%2.1G", 5.0, " 5"},
    {"%2.1G", 1000.0, "1E+003"},
    {"%2.1G", 0.00005, "5E-005"},
    {"%2.1G", 0.0, " 0"},
    {"%2.1G", 1e-10, "1E-010"},
    {"%2.1G", -1e-100, "-1E-100"},
    {"%2.1G", 1e308, "1E+308"},
    {"%1.0G", -0.0012345, "-0.001"},
    {"%2.1G", kInf, "INF"},
    {"%2.1G", -kInf, "-INF"},
    {"%2.1G", kNaN, "NAN"},
    {"%E", 1.0, "1.000000E+000"},
    {"%E", 1e-5, "1.000000E-005"},
    {"%E", -2.5e123, "-2.500000E+123"},
    {"%e", 1e7, "1.000000e+007"},
    {"%G", 123456.0, "123456"},
    {"%G", 1234567.0, "1.23457E+006"},
    {"%14E", 1.0, " 1.000000E+000"},
    {"%-14E|", 1.0, "1.000000E+000 |"},
    {"%015E", -1.0, "-01.000000E+000"},
    {"%12G", 1e20, "      1E+020"},
    {"%08G", kInf, "     INF"},
    {"x=%G%%", 1e-3, "x=0.001%"},
    {"%+.3E\r\n", 0.0, "+0.000E+000\r\n"},
};

TEST(NumberFormat, ExponentsHaveASignAndThreeDigits) {
  for (const FormatCase& c : kFormatCases) {
    char out[64];
    int length = format_number(out, sizeof out, c.format, c.value);
    EXPECT_STREQ(out, c.expected) << c.format << " " << c.value;
    EXPECT_EQ(length, static_cast<int>(std::string(c.expected).size())) << c.format;
  }
}

// The C library's text for a format without a width, its exponent widened to three digits.
std::string library_text(const char* format, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  std::string s = text;
  const std::size_t e = s.find_first_of("eE");
  if (e != std::string::npos && s.size() - e == 4) s.insert(e + 2, "0");
  return s;
}

// Values whose digits are hard to round: ties of the exact binary value, the edges where the
// exponent or the choice of fixed and scientific form changes, the ends of the range.
std::vector<double> hard_values() {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.125,
                                0.375,
                                2.5,
                                3.5,
                                -0.5,
                                1.5,
                                9.5,
                                99.5,
                                0.0625,
                                1.25,
                                0.00125,
                                9.995,
                                9.9999995,
                                0.00009995,
                                0.0001,
                                0.00001,
                                123456.5,
                                999999.5,
                                1e15,
                                1e16,
                                1e17,
                                1e21,
                                1e22,
                                1e23,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                4.9406564584124654e-324,
                                2.2250738585072009e-308,
                                5e-324,
                                0.1,
                                0.2,
                                0.3,
                                1.0 / 3.0};
  for (int p = -310; p <= 308; ++p) {
    const double power = std::pow(10.0, p);
    for (double v : {power, std::nextafter(power, 0.0), std::nextafter(power, kInf), 9.5 * power,
                     9.95 * power, 0.5 * power}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (int k = 1; k < 2000; ++k) values.push_back(k / 16.0 + 1.0 / 32.0);  // exact ties
  std::mt19937_64 bits(25);
  // Magnitudes from 1e-22 to 1e22 with every mantissa, where the digits are worked out in
  // integers; the random bit patterns below reach the rest of the range.
  std::uniform_real_distribution<double> power(-22.0, 22.0);
  for (int i = 0; i < 30000; ++i) {
    const double v = std::pow(10.0, power(bits));
    values.push_back(i % 2 ? -v : v);
  }
  while (values.size() < 60000) {
    std::uint64_t word = bits();
    double v;
    std::memcpy(&v, &word, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  return values;
}

TEST(NumberFormat, DigitsAreTheCLibrarysForEveryFiniteValue) {
  const char* formats[] = {"%E",    "%e",    "%.0E",  "%.1E",  "%.3E", "%.16E", "%.17E",
                           "%.40E", "%G",    "%g",    "%.0G",  "%.1G", "%.2G",  "%.4G",
                           "%.6G",  "%.10G", "%.17G", "%.30G", "%-G",  "%0.3G"};
  const std::vector<double> values = hard_values();
  int mismatches = 0;
  for (const char* format : formats) {
    for (double value : values) {
      char out[128];
      format_number(out, sizeof out, format, value);
      const std::string expected = library_text(format, value);
      if (out != expected && ++mismatches <= 10) {
        ADD_FAILURE() << format << " of " << std::hexfloat << value << ": " << out << " not "
                      << expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberFormat, NineCharacterLabelOfMinusPointZeroZeroOneTwoThreeFourFive) {
  char out[64];
  EXPECT_EQ(format_number(out, sizeof out, "%.4G", -0.0012345), 9);
  EXPECT_TRUE(std::string(out) == "-0.001234" || std::string(out) == "-0.001235") << out;
}

TEST(NumberFormat, ShortBufferIsCutAndTerminated) {
  char out[5];
  EXPECT_EQ(format_number(out, sizeof out, "%E", 1.0), 4);
  EXPECT_STREQ(out, "1.00");
}

}  // namespace
}  // namespace vexa
