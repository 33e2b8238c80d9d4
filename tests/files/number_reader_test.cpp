// Items of a data file and the numbers they are.

#include "files/number_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

/// Whether a and b are the same double, bit for bit.
bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

/// strtod's value of a whole item, the reference for every conversion.
double strtod_value(const std::string& item) {
  char* end = nullptr;
  const double value = std::strtod(item.c_str(), &end);
  EXPECT_EQ(end, item.c_str() + item.size()) << item;
  return value;
}

TEST(ParseNumber, HardCasesGiveStrtodsBits) {
  const std::string one_and_half_ulp = "1.00000000000000011102230246251565404236316680908203125";
  const std::string hard[] = {
      // Halfway between two doubles: ties to even, and a last digit far out that breaks the tie.
      "9007199254740993",
      "9007199254740995",
      "-9007199254740993",
      one_and_half_ulp,
      one_and_half_ulp + "000000000000000000000001",
      "0.1",
      "0.30000000000000004",
      "2.5e-324",
      "7.4109846876186982e-324",
      // 17 digits and up to the longest item.
      "2.2250738585072011e-308",
      "1.7976931348623157e308",
      "4.35679845201034592E-160",
      "1." + std::string(kMaxNumberLength - 2, '9'),
      "0." + std::string(kMaxNumberLength - 3, '3') + "4",
      // Subnormals and the smallest of them; just below half of it gives zero.
      "4.9406564584124654e-324",
      "2.4703282292062328e-324",
      "2.4703282292062327e-324",
      "2.2250738585072009e-308",
      "-4e-320",
      "1e-310",
      // The ends of the exponent range and past them.
      "1.7976931348623158e308",
      "1.7976931348623159e308",
      "-1e309",
      "1e-400",
      "-1e-400",
      "1e99999999999999999999",
      "1e-99999999999999999999",
      "0e99999999999999999999",
      "1E+308",
      "1.000000E-307",
      // Signs and leading zeros.
      "+0",
      "-0",
      "+.5",
      "-5.",
      "-INF",
      "+infinity",
      "000000000000000000000000001",
      "0.000000000000000000000000000000000000000000001e45",
      "00.5e-0001",
      "-0.0E-000",
      // As SAVE writes them.
      "1.234568E+002",
      "-3.125000E-002",
      "0.000000E+000",
  };
  for (const std::string& item : hard) {
    double value = 99.0;
    EXPECT_TRUE(parse_number(item, value)) << item;
    EXPECT_TRUE(same_bits(value, strtod_value(item))) << item;
  }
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

/// Items from 1 to 23 bytes long, as SAVE writes them and shorter.
std::vector<std::string> items_of_many_lengths(int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*E", i % 17, (i % 2 == 0 ? 1.0 : -1.0) * i / 7.0);
    items.emplace_back(i % 5 == 0 ? std::to_string(i) : text);
  }
  return items;
}

TEST(NumberReader, ItemsAcrossTheReadsOfALargeFileAreWhole) {
  // The file is read a block at a time; the leading white space, one more byte each time, moves
  // every block's end through every place in an item and between items.
  const std::vector<std::string> items = items_of_many_lengths(10000);
  std::string body;
  for (std::size_t i = 0; i < items.size(); ++i) body += items[i] + (i % 4 == 0 ? "\r\n" : " ");
  for (std::size_t lead = 0; lead < 24; ++lead) {
    const std::vector<double> numbers = read_all(std::string(lead, ' ') + body);
    ASSERT_EQ(numbers.size(), items.size()) << lead;
    for (std::size_t i = 0; i < items.size(); ++i) {
      ASSERT_TRUE(same_bits(numbers[i], strtod_value(items[i]))) << lead << ", " << items[i];
    }
  }
}

TEST(NumberReader, ALongItemOrTheEndCharacterFarIntoTheFileEndsTheData) {
  std::string numbers;
  while (numbers.size() < 200000) numbers += "1.5 ";
  const std::size_t count = numbers.size() / 4;
  EXPECT_EQ(read_all(numbers + std::string(kMaxNumberLength + 1, '2') + " 3").size(), count);
  EXPECT_EQ(read_all(numbers + std::string(kMaxNumberLength, '2') + " 3").size(), count + 2);
  EXPECT_EQ(read_all(numbers + "4\x1a" + numbers).size(), count + 1);
}

}  // namespace
}  // namespace vexa
