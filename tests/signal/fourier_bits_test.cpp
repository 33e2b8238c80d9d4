// FT, IFT and transform_in_place on every vector path against the straightforward form of the
// transform (support/reference_transform.h), compared byte for byte.

#include <gtest/gtest.h>

#include "signal/fourier.h"
#include "simd_path_fixture.h"
#include "support/reference_transform.h"

namespace vexa::test {
namespace {

void exchange_halves(const SignalArray& from, SignalArray& to) {
  for (int i = 0; i < kOrigin; ++i) {
    const double low_re = from.re[i];
    const double low_im = from.im[i];
    to.re[i] = from.re[i + kOrigin];
    to.im[i] = from.im[i + kOrigin];
    to.re[i + kOrigin] = low_re;
    to.im[i + kOrigin] = low_im;
  }
}

SignalArray reference_centred(int direction, const SignalArray& x) {
  SignalArray work;
  exchange_halves(x, work);
  reference::transform_in_place(direction, work.re.data(), work.im.data());
  SignalArray y;
  exchange_halves(work, y);
  return y;
}

class FourierBitsTest : public SimdPathTest {};

TEST_P(FourierBitsTest, HandlersGiveTheBitsOfTheStraightforwardForm) {
  const struct {
    const char* name;
    UnaryHandler handler;
    int direction;
  } transforms[] = {{"FT", fourier_transform, 1}, {"IFT", inverse_fourier_transform, -1}};
  for (const auto& operand : rounding_operands()) {
    for (const auto& t : transforms) {
      SCOPED_TRACE(std::string(t.name) + " of " + operand.name);
      left() = operand.array;
      right() = stale_array();
      t.handler(left(), result());
      const SignalArray expected = reference_centred(t.direction, operand.array);
      EXPECT_TRUE(same_bits(result().re.data(), expected.re.data()));
      EXPECT_TRUE(same_bits(result().im.data(), expected.im.data()));
    }
  }
}

TEST_P(FourierBitsTest, InPlaceGivesTheBitsOfTheStraightforwardForm) {
  for (const auto& operand : rounding_operands()) {
    for (const int direction : {1, -1}) {
      SCOPED_TRACE(std::string(operand.name) + (direction == 1 ? " forward" : " inverse"));
      SignalArray actual = operand.array;
      SignalArray expected = operand.array;
      transform_in_place(direction, kPoints, actual.re.data(), actual.im.data());
      reference::transform_in_place(direction, expected.re.data(), expected.im.data());
      EXPECT_TRUE(same_bits(actual.re.data(), expected.re.data()));
      EXPECT_TRUE(same_bits(actual.im.data(), expected.im.data()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FourierBitsTest, ::testing::ValuesIn(kEveryPath), path_name);

}  // namespace
}  // namespace vexa::test
