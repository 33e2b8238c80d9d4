#pragma once
// What the bit-for-bit tests of the kernels share: a fixture that runs a test on one vector path
// (skipped where the processor cannot run it), operands that probe the rounding, and a
// comparison of the bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "signal/simd_path.h"
#include "signal_fixture.h"

namespace vexa::test {

/// The settings as the test found them, put back (and the path chosen again) when it goes.
class SavedSimdSetting {
 public:
  SavedSimdSetting() = default;
  ~SavedSimdSetting() {
    platform::set_settings(saved_);
    reselect_simd_path();
  }
  SavedSimdSetting(const SavedSimdSetting&) = delete;
  SavedSimdSetting& operator=(const SavedSimdSetting&) = delete;

  /// Forces path by name (VEXA_SIMD's setting) and chooses again; the choice.
  SimdPath force(const std::string& name) const {
    platform::Settings settings = saved_;
    settings.simd = name;
    platform::set_settings(std::move(settings));
    return reselect_simd_path();
  }

 private:
  platform::Settings saved_ = platform::settings();
};

/// Runs on the path of its parameter, forced through the VEXA_SIMD setting.
class SimdPathTest : public SignalTest, public ::testing::WithParamInterface<SimdPath> {
 protected:
  void SetUp() override {
    SignalTest::SetUp();
    if (!simd_path_supported(GetParam())) {
      GTEST_SKIP() << "this processor cannot run the " << simd_path_name(GetParam()) << " path";
    }
    ASSERT_EQ(saved_.force(simd_path_name(GetParam())), GetParam());
  }

 private:
  SavedSimdSetting saved_;
};

inline std::string path_name(const ::testing::TestParamInfo<SimdPath>& info) {
  return simd_path_name(info.param);
}

/// Every path, for INSTANTIATE_TEST_SUITE_P with ValuesIn.
inline constexpr SimdPath kEveryPath[] = {SimdPath::kBaseline, SimdPath::kAvx2, SimdPath::kAvx512};

/// A NaN as the processor makes it. When both operands of an operation are NaNs, which one it
/// passes on depends on the order the compiler gave the operands, which is no part of the
/// arithmetic; with the processor's own NaN every NaN has the same bits.
inline double machine_nan() {
  volatile double inf = std::numeric_limits<double>::infinity();
  return inf - inf;
}

/// Named operands: uniform values, magnitudes across the whole exponent range with both signs,
/// subnormals only (where halving and products round), and ordinary values with infinities,
/// NaNs, zeros of both signs and subnormals among them.
struct Operand {
  const char* name;
  SignalArray array;
};

inline std::vector<Operand> rounding_operands() {
  std::mt19937_64 bits(20240612);
  // Raw 64-bit outputs only: the distributions of the standard library differ between libraries.
  const auto unit = [&] { return static_cast<double>(bits() >> 11) * 0x1p-53; };
  const auto uniform = [&](int) { return 2.0 * unit() - 1.0; };
  const auto mixed = [&](int) {
    const int exponent = static_cast<int>(bits() % 1200) - 600;
    return std::ldexp(uniform(0), exponent);
  };
  const auto subnormal = [&](int) { return uniform(0) * 0x1p-1022; };
  const double specials[] = {std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             machine_nan(),
                             0.0,
                             -0.0,
                             std::numeric_limits<double>::denorm_min(),
                             -0x1p-1070,
                             std::numeric_limits<double>::max()};
  const auto sprinkled = [&](int) {
    const auto pick = bits() % 40;
    return pick < std::size(specials) ? specials[pick] : uniform(0);
  };
  return {{"uniform", make_array(uniform, uniform)},
          {"mixed magnitudes", make_array(mixed, mixed)},
          {"subnormals", make_array(subnormal, subnormal)},
          {"special values", make_array(sprinkled, sprinkled)},
          {"a lone infinity", unit_at(37, std::numeric_limits<double>::infinity())}};
}

/// Whether the two arrays hold the same bytes, with the first differing point when not.
inline ::testing::AssertionResult same_bits(const double* actual, const double* expected) {
  if (std::memcmp(actual, expected, kPoints * sizeof(double)) == 0) {
    return ::testing::AssertionSuccess();
  }
  int i = 0;
  while (std::memcmp(actual + i, expected + i, sizeof(double)) == 0) ++i;
  return ::testing::AssertionFailure()
         << "point " << i << ": " << actual[i] << " instead of " << expected[i];
}

}  // namespace vexa::test
