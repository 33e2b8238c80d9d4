// Copying and setting the points of an array on every vector path: every bit kept, the last
// point included, nothing written past the array.

#include "signal/point_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "simd_path_fixture.h"

namespace vexa::test {
namespace {

class PointCopyTest : public SimdPathTest {};

// One guard point on each side of the kPoints written.
using Guarded = std::array<double, kPoints + 2>;

TEST_P(PointCopyTest, CopiesEveryBitOfEveryPointAndNothingBeyond) {
  for (const auto& operand : rounding_operands()) {
    SCOPED_TRACE(operand.name);
    Guarded to;
    to.fill(7.0);
    copy_points(operand.array.re.data(), to.data() + 1);
    EXPECT_TRUE(same_bits(to.data() + 1, operand.array.re.data()));
    EXPECT_EQ(to.front(), 7.0);
    EXPECT_EQ(to.back(), 7.0);
  }
}

TEST_P(PointCopyTest, CopyOntoItselfChangesNothing) {
  const SignalArray original = rounding_operands()[3].array;
  SignalArray a = original;
  copy_points(a.re.data(), a.re.data());
  EXPECT_TRUE(same_bits(a.re.data(), original.re.data()));
}

TEST_P(PointCopyTest, FillsEveryPointWithTheValueBitForBit) {
  for (const double value : {-0.0, 1.5, std::numeric_limits<double>::denorm_min(), machine_nan()}) {
    SCOPED_TRACE(value);
    Guarded to;
    to.fill(7.0);
    fill_points(value, to.data() + 1);
    for (int i = 1; i <= kPoints; ++i) {
      ASSERT_EQ(std::memcmp(&to[i], &value, sizeof value), 0) << "point " << i - 1;
    }
    EXPECT_EQ(to.front(), 7.0);
    EXPECT_EQ(to.back(), 7.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, PointCopyTest, ::testing::ValuesIn(kEveryPath), path_name);

}  // namespace
}  // namespace vexa::test
