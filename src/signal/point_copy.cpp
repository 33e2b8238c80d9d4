#include "signal/point_copy.h"

#include "signal/simd_path.h"
#include "signal/simd_vector.h"

namespace vexa {
namespace {

using simd::kLanes;
using simd::load;
using simd::splat;
using simd::store;

// Four vectors a step, loaded before any is stored, so that a copy onto itself is harmless.
template <int kBytes>
[[gnu::always_inline]] inline void copy_with(const double* from, double* to) {
  using V = typename simd::Lanes<kBytes>::Doubles;
  constexpr int kStep = 4 * kLanes<V>;
  static_assert(kPoints % kStep == 0);
  for (int i = 0; i < kPoints; i += kStep) {
    const V a = load<V>(from + i);
    const V b = load<V>(from + i + kLanes<V>);
    const V c = load<V>(from + i + 2 * kLanes<V>);
    const V d = load<V>(from + i + 3 * kLanes<V>);
    store(to + i, a);
    store(to + i + kLanes<V>, b);
    store(to + i + 2 * kLanes<V>, c);
    store(to + i + 3 * kLanes<V>, d);
  }
}

template <int kBytes>
[[gnu::always_inline]] inline void fill_with(double value, double* to) {
  using V = typename simd::Lanes<kBytes>::Doubles;
  const V v = splat<V>(value);
  for (int i = 0; i < kPoints; i += kLanes<V>) store(to + i, v);
}

using Copy = void (*)(const double*, double*);
using Fill = void (*)(double, double*);

// The entry points of each instruction set: 16 bytes is SSE2 on x86-64 and NEON on arm64.

void copy_baseline(const double* from, double* to) {
  copy_with<16>(from, to);
}
void fill_baseline(double value, double* to) {
  fill_with<16>(value, to);
}

#if defined(__x86_64__)
[[VEXA_TARGET_AVX2]] void copy_avx2(const double* from, double* to) {
  copy_with<32>(from, to);
}
[[VEXA_TARGET_AVX2]] void fill_avx2(double value, double* to) {
  fill_with<32>(value, to);
}
[[VEXA_TARGET_AVX512]] void copy_avx512(const double* from, double* to) {
  copy_with<64>(from, to);
}
[[VEXA_TARGET_AVX512]] void fill_avx512(double value, double* to) {
  fill_with<64>(value, to);
}
#endif

}  // namespace

void copy_points(const double* from, double* to) {
#if defined(__x86_64__)
  simd_variant<Copy>(copy_baseline, copy_avx2, copy_avx512)(from, to);
#else
  copy_baseline(from, to);
#endif
}

void fill_points(double value, double* to) {
#if defined(__x86_64__)
  simd_variant<Fill>(fill_baseline, fill_avx2, fill_avx512)(value, to);
#else
  fill_baseline(value, to);
#endif
}

}  // namespace vexa
