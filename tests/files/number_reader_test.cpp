// Items of a data file and the numbers they are.

#include "files/number_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "interp/workspace.h"

namespace vexa {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ParseNumber, TakesEveryAcceptedForm) {
  struct Case {
    const char* item;
    double value;
  };
  const Case cases[] = {
      {"1", 1.0},
      {"1500", 1500.0},
      {"1.5E+03", 1500.0},
      {"1.5e3", 1500.0},
      {"1.500000E+003", 1500.0},
      {"-3.125000E-002", -0.03125},
      {"+2", 2.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"-0", -0.0},
      {"0.000000E+000", 0.0},
      {"1e-400", 0.0},  // underflow: what formatted input gives
      {"1e400", kInf},  // overflow likewise
      {"INF", kInf},
      {"inf", kInf},
      {"-Inf", -kInf},
      {"+INFINITY", kInf},
  };
  for (const Case& c : cases) {
    double value = 99.0;
    EXPECT_TRUE(parse_number(c.item, value)) << c.item;
    EXPECT_EQ(value, c.value) << c.item;
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.item;
  }
  for (const char* item : {"NAN", "nan", "-NaN"}) {
    double value = 99.0;
    EXPECT_TRUE(parse_number(item, value)) << item;
    EXPECT_TRUE(std::isnan(value)) << item;
  }
}

TEST(ParseNumber, RefusesAnythingElseAndKeepsTheValue) {
  const std::string too_long = "1." + std::string(kMaxNumberLength - 1, '5');
  const std::string longest = "1." + std::string(kMaxNumberLength - 2, '5');
  for (const std::string& item :
       {std::string(""), std::string("word"), std::string("1.5x"), std::string("1,5"),
        std::string("e5"), std::string("1e"), std::string("1e+"), std::string("."),
        std::string("-"), std::string("+-1"), std::string("1.2.3"), std::string("0x10"),
        std::string("in"), std::string("infinit"), std::string("nan(1)"), std::string("1 2"),
        std::string("1\r"), too_long}) {
    double value = 99.0;
    EXPECT_FALSE(parse_number(item, value)) << item;
    EXPECT_EQ(value, 99.0) << item;
  }
  double value = 0.0;
  EXPECT_TRUE(parse_number(longest, value));
  EXPECT_DOUBLE_EQ(value, 1.5555555555555556);
}

/// All numbers the reader takes from bytes, until the data ends.
std::vector<double> read_all(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  FileHandle owner(file);
  NumberReader reader(file);
  std::vector<double> values;
  for (double value = 0.0; reader.next(value);) values.push_back(value);
  // Once ended, the data never starts again.
  double value = 0.0;
  EXPECT_FALSE(reader.next(value));
  return values;
}

TEST(NumberReader, ReadsItemsUntilTheDataEnds) {
  struct Case {
    std::string bytes;
    std::vector<double> numbers;
  };
  const std::string long_item(1000, '1');
  const Case cases[] = {
      {"", {}},
      {" \r\n\t ", {}},
      {"1\r\n2\r\n", {1, 2}},
      {"1 2\t3\n\n\n4\v5\f6\r7", {1, 2, 3, 4, 5, 6, 7}},
      {"1.5E+03 1500 -2e-1\n", {1500, 1500, -0.2}},
      {"1 2 word 3", {1, 2}},
      {"1 2 3word 4", {1, 2}},
      {"1\r\n2\r\n\x1a"
       "3\r\n",
       {1, 2}},
      {"1 2\x1a"
       "3",
       {1, 2}},
      {"1 " + long_item + " 2", {1}},
      {std::string("1\0"
                   "2 3",
                   5),
       {}},
      {"INF -inf 4", {kInf, -kInf, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_all(c.bytes), c.numbers) << c.bytes;
}

}  // namespace
}  // namespace vexa
