// A forced path the processor cannot run falls back to the widest it can: a setting left over
// from another machine must not make a program crash.

#include "signal/simd_path.h"

#include <array>
#include <optional>
#include <string>

#include "platform/settings.h"

namespace vexa {
namespace {

constexpr std::array kNames = {"baseline", "avx2", "avx512"};

SimdPath widest_supported() {
  if (simd_path_supported(SimdPath::kAvx512)) return SimdPath::kAvx512;
  if (simd_path_supported(SimdPath::kAvx2)) return SimdPath::kAvx2;
  return SimdPath::kBaseline;
}

SimdPath choose() {
  const std::string& forced = platform::settings().simd;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const auto path = static_cast<SimdPath>(i);
    if (forced == kNames[i] && simd_path_supported(path)) return path;
  }
  return widest_supported();
}

// Read on every kernel call, so kept. It is chosen at the first call, which comes after main has
// put the settings in force.
std::optional<SimdPath> current;

}  // namespace

SimdPath simd_path() {
  if (!current) current = choose();
  return *current;
}

SimdPath reselect_simd_path() {
  current = choose();
  return *current;
}

bool simd_path_supported(SimdPath path) {
#if defined(__x86_64__)
  // Needed should the first call come from a static initialiser, before libgcc's own has run.
  __builtin_cpu_init();
  switch (path) {
    case SimdPath::kBaseline:
      return true;
    case SimdPath::kAvx2:
      return __builtin_cpu_supports("avx2");
    case SimdPath::kAvx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  }
  return false;
#else
  return path == SimdPath::kBaseline;
#endif
}

const char* simd_path_name(SimdPath path) {
  return kNames[static_cast<std::size_t>(path)];
}

}  // namespace vexa
