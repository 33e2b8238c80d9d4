#include "display/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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
