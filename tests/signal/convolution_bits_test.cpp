// CONV, CORR and FAST CONV on every vector path against the straightforward sums kept here,
// compared byte for byte, and the FAST CONV range check on every path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "signal/convolution.h"
#include "simd_path_fixture.h"

namespace vexa::test {
namespace {

constexpr int kLast = kPoints - 1;
constexpr int kFirstSum = kPoints / 2;
constexpr int kEndSum = kFirstSum + kPoints;

// The sums as first written: one output at a time, its terms in increasing j.

SignalArray reference_convolution(const SignalArray& left, const SignalArray& right) {
  SignalArray result;
  for (int s = kFirstSum; s < kEndSum; ++s) {
    double sum = 0.0;
    for (int j = std::max(0, s - kLast); j <= std::min(s, kLast); ++j) {
      sum = right.re[s - j] * left.re[j] + sum;
    }
    result.re[s - kFirstSum] = sum;
  }
  return result;
}

/// The integer sums; the operands must truncate to 32-bit integers.
SignalArray reference_integer_convolution(const SignalArray& left, const SignalArray& right) {
  std::int32_t il[kPoints];
  std::int32_t ir[kPoints];
  for (int i = 0; i < kPoints; ++i) {
    il[i] = static_cast<std::int32_t>(std::trunc(left.re[i]));
    ir[i] = static_cast<std::int32_t>(std::trunc(right.re[i]));
  }
  SignalArray result;
  for (int s = kFirstSum; s < kEndSum; ++s) {
    std::uint32_t acc = 0;
    for (int j = std::max(0, s - kLast); j <= std::min(s, kLast); ++j) {
      acc += static_cast<std::uint32_t>(ir[s - j]) * static_cast<std::uint32_t>(il[j]);
    }
    result.re[s - kFirstSum] = static_cast<double>(static_cast<std::int32_t>(acc));
  }
  return result;
}

SignalArray reversed(const SignalArray& x) {
  SignalArray y = x;
  std::reverse(y.re.begin(), y.re.end());
  return y;
}

/// How many of the values of an integer operand lie beyond 16 bits.
enum class Width { kNarrow, kThird, kWide };

/// Integers with fractions to drop, both signs: within 16 bits, a third of them across the whole
/// 32-bit range, or all of them across it.
SignalArray integer_operand(std::uint64_t seed, Width width) {
  std::mt19937_64 bits(seed);
  return make_array([&](int i) {
    const auto whole = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits()));
    const double fraction = static_cast<double>(bits() >> 11) * 0x1p-53;
    const bool wide = width == Width::kWide || (width == Width::kThird && i % 3 == 0);
    const double value = wide ? whole : whole % 32768;
    return value < 0 ? value - fraction : value + fraction;
  });
}

class ConvolutionBitsTest : public SimdPathTest {};

TEST_P(ConvolutionBitsTest, ConvAndCorrGiveTheBitsOfTheStraightforwardSums) {
  const auto operands = rounding_operands();
  for (const auto& l : operands) {
    for (const auto& r : operands) {
      SCOPED_TRACE(std::string(l.name) + " with " + r.name);
      left() = l.array;
      right() = r.array;
      convolution(left(), right(), result());
      EXPECT_TRUE(same_bits(result().re.data(), reference_convolution(l.array, r.array).re.data()));
      left() = l.array;
      right() = r.array;
      correlation(left(), right(), result());
      const SignalArray expected = reference_convolution(reversed(l.array), r.array);
      EXPECT_TRUE(same_bits(result().re.data(), expected.re.data())) << "CORR";
    }
  }
}

TEST_P(ConvolutionBitsTest, NonFiniteRightValuesAtTheEdgesReachOnlyTheirOwnSums) {
  // The sums of a block take, beyond their own terms, products of the zeros around the right
  // operand with the left values; an infinity or a NaN at the right operand's ends or at the
  // edges of a vector must still reach exactly the sums whose terms include it.
  const auto operands = rounding_operands();
  const SignalArray& finite = operands.front().array;
  const double inf = std::numeric_limits<double>::infinity();
  for (const double value : {inf, -inf, machine_nan()}) {
    for (const int point : {0, 1, 7, 8, 15, 16, 127, 128, 239, 240, 247, 248, 254, 255}) {
      SignalArray r = finite;
      r.re[point] = value;
      left() = finite;
      right() = r;
      convolution(left(), right(), result());
      EXPECT_TRUE(same_bits(result().re.data(), reference_convolution(finite, r).re.data()))
          << value << " at " << point;
    }
  }
}

TEST_P(ConvolutionBitsTest, FastConvGivesTheWrappedIntegerSums) {
  workspace.fast_conv_flag = 1;
  // Values that fit in 16 bits take pairs of terms at once, the others the 32-bit sums: both,
  // the edges of 16 bits, -32768 everywhere, whose pairs of products overflow a lane, and the
  // edges of 32 bits, whose products and sums wrap many times over.
  const SignalArray operands[] = {
      integer_operand(1, Width::kThird),
      integer_operand(2, Width::kNarrow),
      integer_operand(3, Width::kNarrow),
      integer_operand(4, Width::kWide),
      integer_operand(5, Width::kWide),
      make_array([](int i) { return i % 2 == 0 ? 32767.9 : -32768.9; }),
      make_array([](int) { return -32768.0; }),
      make_array([](int i) { return 32768.0 - i; }),
      make_array([](int) { return 2147483647.0; }),
      make_array([](int) { return -2147483648.0; }),
      make_array([](int i) { return i % 3 == 0 ? -2147483648.5 : 2147483647.5 - i; })};
  for (const auto& l : operands) {
    for (const auto& r : operands) {
      left() = l;
      right() = r;
      convolution(left(), right(), result());
      EXPECT_TRUE(same_bits(result().re.data(), reference_integer_convolution(l, r).re.data()));
    }
  }
}

TEST_P(ConvolutionBitsTest, FastConvOneValueBeyond16BitsAtAnyPointTakesTheWideSums) {
  // The first and last points of each operand, so that no lane of the 16-bit check is left out,
  // and the edges of either range, wrapping when multiplied.
  workspace.fast_conv_flag = 1;
  const SignalArray narrow = integer_operand(6, Width::kNarrow);
  const SignalArray wide = integer_operand(7, Width::kWide);
  for (const double value : {32768.0, -32769.0, 2147483647.99, -2147483648.99}) {
    for (const int point : {0, 1, 127, 128, 254, 255}) {
      for (const bool on_left : {true, false}) {
        for (const SignalArray* other : {&narrow, &wide}) {
          SignalArray changed = narrow;
          changed.re[point] = value;
          const SignalArray& l = on_left ? changed : *other;
          const SignalArray& r = on_left ? *other : changed;
          left() = l;
          right() = r;
          convolution(left(), right(), result());
          EXPECT_TRUE(same_bits(result().re.data(), reference_integer_convolution(l, r).re.data()))
              << value << " at " << point << (on_left ? " left" : " right");
        }
      }
    }
  }
}

TEST_P(ConvolutionBitsTest, FastConvRangeCheckAtEveryPoint) {
  // The first point and the last of each operand, so that no lane of a vector is left out.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    bool fits;
  } cases[] = {{2147483647.99, true},  {-2147483648.99, true}, {2147483648.0, false},
               {-2147483649.0, false}, {inf, false},           {machine_nan(), false}};
  workspace.fast_conv_flag = 1;
  for (const auto& c : cases) {
    for (const int point : {0, 1, 127, 254, 255}) {
      for (const bool on_left : {true, false}) {
        left() = SignalArray{};
        right() = SignalArray{};
        (on_left ? left() : right()).re[point] = c.value;
        EXPECT_EQ(abort_message([&] { convolution(left(), right(), result()); }),
                  c.fits ? "(no abort)" : "FAST CONV VALUE OUT OF RANGE")
            << c.value << " at " << point << (on_left ? " left" : " right");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ConvolutionBitsTest, ::testing::ValuesIn(kEveryPath), path_name);

}  // namespace
}  // namespace vexa::test
