// The choice of the vector path: VEXA_SIMD forces one the processor can run, and anything else
// leaves the widest it can.

#include "signal/simd_path.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "simd_path_fixture.h"

namespace vexa::test {
namespace {

SimdPath widest() {
  if (simd_path_supported(SimdPath::kAvx512)) return SimdPath::kAvx512;
  if (simd_path_supported(SimdPath::kAvx2)) return SimdPath::kAvx2;
  return SimdPath::kBaseline;
}

TEST(SimdPath, TheEnvironmentForcesARunnablePathAndNothingElse) {
  const SavedSimdSetting saved;
  EXPECT_TRUE(simd_path_supported(SimdPath::kBaseline));
  const struct {
    const char* setting;
    SimdPath wanted;
  } cases[] = {{"baseline", SimdPath::kBaseline},
               {"avx2", SimdPath::kAvx2},
               {"avx512", SimdPath::kAvx512},
               {"AVX2", widest()},
               {"sse9", widest()},
               {"", widest()}};
  for (const auto& c : cases) {
    setenv("VEXA_SIMD", c.setting, 1);
    const SimdPath expected = simd_path_supported(c.wanted) ? c.wanted : widest();
    EXPECT_EQ(reselect_simd_path(), expected) << c.setting;
    EXPECT_EQ(simd_path(), expected) << c.setting;
  }
  unsetenv("VEXA_SIMD");
  EXPECT_EQ(reselect_simd_path(), widest());
}

}  // namespace
}  // namespace vexa::test
