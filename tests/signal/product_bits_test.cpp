// The product on every vector path against the point-by-point formula kept here, compared byte
// for byte, in both modes.

#include <gtest/gtest.h>

#include "signal/arithmetic.h"
#include "simd_path_fixture.h"

namespace vexa::test {
namespace {

// The product as first written: one point at a time, each operation rounded in this order.
SignalArray reference_product(const SignalArray& l, const SignalArray& r, bool complex) {
  SignalArray result;
  for (int i = 0; i < kPoints; ++i) {
    result.re[i] = complex ? l.re[i] * r.re[i] - l.im[i] * r.im[i] : l.re[i] * r.re[i];
    result.im[i] = complex ? r.im[i] * l.re[i] + l.im[i] * r.re[i] : 0.0;
  }
  return result;
}

class ProductBitsTest : public SimdPathTest {};

TEST_P(ProductBitsTest, GivesTheBitsOfThePointByPointFormulaInBothModes) {
  const auto operands = rounding_operands();
  for (const int complex_flag : {0, 1}) {
    for (const auto& l : operands) {
      for (const auto& r : operands) {
        SCOPED_TRACE(std::string(l.name) + " times " + r.name +
                     (complex_flag != 0 ? ", complex" : ", real"));
        workspace.complex_flag = static_cast<std::int16_t>(complex_flag);
        left() = l.array;
        right() = r.array;
        result() = stale_array();
        product(left(), right(), result());
        const SignalArray expected = reference_product(l.array, r.array, complex_flag != 0);
        EXPECT_TRUE(same_bits(result().re.data(), expected.re.data())) << "real parts";
        EXPECT_TRUE(same_bits(result().im.data(), expected.im.data())) << "imaginary parts";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ProductBitsTest, ::testing::ValuesIn(kEveryPath), path_name);

}  // namespace
}  // namespace vexa::test
