// The processor's own limit for the kernels' arithmetic: how many double-precision multiplies
// and adds it finishes a nanosecond when they are independent of one another, at the width of
// the vector path VEXA_SIMD chooses (the label). Multiplies alone, adds alone, and both issued
// together (one of each per step): the kernels use no fused multiply-add, so these are their
// limits. Each benchmark's counter lane_ops is the operations of one iteration, so that
// bench/compare.py turns the time into a rate.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "signal/simd_path.h"
#include "signal/simd_vector.h"

namespace {

using vexa::SimdPath;

/// Steps a chain takes in one iteration.
constexpr int kSteps = 4096;
/// Independent chains of each operation: enough to cover the latency of every unit that takes
/// them (a few cycles on each of two or so units), few enough that all stay in 16 registers.
constexpr int kChains = 7;

/// kSteps steps of kChains chains of multiplies (by m) and of adds (of a), as many of each as
/// kMultiply and kAdd ask; returns the chains' values so that no step is left out.
template <int kBytes, bool kMultiply, bool kAdd>
[[gnu::always_inline]] inline double steps(double m, double a) {
  using V = typename vexa::simd::Lanes<kBytes>::Doubles;
  const V mv = vexa::simd::splat<V>(m);
  const V av = vexa::simd::splat<V>(a);
  V products[kChains];
  V sums[kChains];
#pragma GCC unroll 8
  for (int k = 0; k < kChains; ++k) {
    products[k] = vexa::simd::splat<V>(1.0 + k);
    sums[k] = vexa::simd::splat<V>(2.0 + k);
  }
  for (int step = 0; step < kSteps; ++step) {
#pragma GCC unroll 8
    for (int k = 0; k < kChains; ++k) {
      if constexpr (kMultiply) products[k] = products[k] * mv;
      if constexpr (kAdd) sums[k] = sums[k] + av;
    }
  }
  double total = 0.0;
  for (int k = 0; k < kChains; ++k) total += products[k][0] + sums[k][0];
  return total;
}

template <bool kMultiply, bool kAdd>
double steps_baseline(double m, double a) {
  return steps<16, kMultiply, kAdd>(m, a);
}
template <bool kMultiply, bool kAdd>
[[VEXA_TARGET_AVX2]] double steps_avx2(double m, double a) {
  return steps<32, kMultiply, kAdd>(m, a);
}
template <bool kMultiply, bool kAdd>
[[VEXA_TARGET_AVX512]] double steps_avx512(double m, double a) {
  return steps<64, kMultiply, kAdd>(m, a);
}

/// Doubles a vector of the path holds.
int lanes(SimdPath path) {
  constexpr int kLanesOf[] = {2, 4, 8};
  return kLanesOf[static_cast<int>(path)];
}

template <bool kMultiply, bool kAdd>
void BM_Rate(benchmark::State& state) {
  const SimdPath path = vexa::simd_path();
  const auto run = vexa::simd_variant(&steps_baseline<kMultiply, kAdd>,
                                      &steps_avx2<kMultiply, kAdd>, &steps_avx512<kMultiply, kAdd>);
  // 1.0 and 0.0 that the compiler cannot see: the values stay put, and every step is done.
  double m = 1.0;
  double a = 0.0;
  benchmark::DoNotOptimize(m);
  benchmark::DoNotOptimize(a);
  for (auto _ : state) benchmark::DoNotOptimize(run(m, a));
  const int kinds = (kMultiply ? 1 : 0) + (kAdd ? 1 : 0);
  state.counters["lane_ops"] = static_cast<double>(kSteps) * kChains * kinds * lanes(path);
  state.SetLabel(vexa::simd_path_name(path));
}
BENCHMARK_TEMPLATE(BM_Rate, true, false)->Name("RATE_MUL");
BENCHMARK_TEMPLATE(BM_Rate, false, true)->Name("RATE_ADD");
BENCHMARK_TEMPLATE(BM_Rate, true, true)->Name("RATE_MUL_ADD");

}  // namespace
