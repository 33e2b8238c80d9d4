// The choice of the vector path: the VEXA_SIMD setting forces one the processor can run, and
// anything else leaves the widest it can.

#include "signal/simd_path.h"

#include <gtest/gtest.h>

#include "simd_path_fixture.h"

namespace vexa::test {
namespace {

SimdPath widest() {
  if (simd_path_supported(SimdPath::kAvx512)) return SimdPath::kAvx512;
  if (simd_path_supported(SimdPath::kAvx2)) return SimdPath::kAvx2;
  return SimdPath::kBaseline;
}

TEST(SimdPath, TheSettingForcesARunnablePathAndNothingElse) {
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
    const SimdPath expected = simd_path_supported(c.wanted) ? c.wanted : widest();
    EXPECT_EQ(saved.force(c.setting), expected) << c.setting;
    EXPECT_EQ(simd_path(), expected) << c.setting;
  }
}

}  // namespace
}  // namespace vexa::test
