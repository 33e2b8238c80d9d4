// The processor's own limit for the kernels' arithmetic: how many double-precision multiplies
// and adds it finishes a nanosecond when they are independent of one another, at the width of
// the vector path VEXA_SIMD chooses (the label). Multiplies alone, adds alone, and both issued
// together (one of each per step): the kernels use no fused multiply-add, so these are their
// limits. FAST CONV's sums are integer arithmetic on 32-bit lanes, so the same is measured for
// 32-bit multiplies (modulo 2^32) and adds, and for the multiply-add of 16-bit pairs that its
// sums within 16 bits take (pmaddwd, each lane the sum of two products). Each benchmark's
// counter lane_ops is the operations of one iteration, so that bench/compare.py turns the time
// into a rate.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <type_traits>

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

/// The integer operations: 32-bit multiplies, or multiply-adds of 16-bit pairs.
enum class Product { kWords, kPairs };

/// Lanes of 32-bit results that one multiply of kBytes gives: SSE2 has no multiply of 32-bit
/// lanes, and its 32 x 32-bit multiply of the even lanes (pmuludq, as FAST CONV takes it there)
/// gives two.
template <int kBytes, Product kProduct>
constexpr int kProductLanes = kBytes == 16 && kProduct == Product::kWords ? 2 : kBytes / 4;

/// The 64-bit lanes of pmuludq's results.
using Quads [[gnu::vector_size(16)]] = long long;

/// The chains of multiplies: for 32-bit multiplies on SSE2 the lanes of pmuludq's results, which
/// GCC keeps in registers where it would spill a reinterpreted vector of words.
template <int kBytes, Product kProduct>
using ProductChain = std::conditional_t<kBytes == 16 && kProduct == Product::kWords, Quads,
                                        typename vexa::simd::Lanes<kBytes>::Words>;

/// One multiply of kProduct on the chain x by m.
template <int kBytes, Product kProduct, class P>
[[gnu::always_inline]] inline P multiply(const P& x, const P& m) {
  if constexpr (kProduct == Product::kPairs) {
    return vexa::simd::pair_products(x, m);
  } else if constexpr (kBytes == 16) {
    return reinterpret_cast<Quads>(
        _mm_mul_epu32(reinterpret_cast<__m128i>(x), reinterpret_cast<__m128i>(m)));
  } else {
    return x * m;
  }
}

/// Independent chains of each integer operation: one fewer than of the floating ones, so that
/// the multiplies of SSE2, which overwrite an operand, find a register to spare among the 16.
constexpr int kIntegerChains = kChains;

/// kSteps steps of kIntegerChains chains of integer multiplies (by m) and adds (of a) on 32-bit
/// lanes, as many of each as kMultiply and kAdd ask; returns a lane of each chain. The factor and
/// the addend pass through an empty asm at each step, so that the compiler cannot fold the adds of
/// a chain into one multiply.
template <int kBytes, Product kProduct, bool kMultiply, bool kAdd>
[[gnu::always_inline]] inline std::uint32_t integer_steps(std::uint32_t m, std::uint32_t a) {
  using W = typename vexa::simd::Lanes<kBytes>::Words;
  using P = ProductChain<kBytes, kProduct>;
  P mv = reinterpret_cast<P>(vexa::simd::splat<W>(m));
  W av = vexa::simd::splat<W>(a);
  P products[kIntegerChains];
  W sums[kIntegerChains];
#pragma GCC unroll 8
  for (int k = 0; k < kIntegerChains; ++k) {
    products[k] = reinterpret_cast<P>(vexa::simd::splat<W>(1u + k));
    sums[k] = vexa::simd::splat<W>(2u + k);
  }
  for (int step = 0; step < kSteps; ++step) {
#if !defined(__clang__)
    asm("" : "+v"(mv), "+v"(av));
#endif
#pragma GCC unroll 8
    for (int k = 0; k < kIntegerChains; ++k) {
      if constexpr (kMultiply) products[k] = multiply<kBytes, kProduct>(products[k], mv);
      if constexpr (kAdd) sums[k] = sums[k] + av;
    }
  }
  std::uint32_t total = 0;
  for (int k = 0; k < kIntegerChains; ++k) {
    total += static_cast<std::uint32_t>(products[k][0]) + sums[k][0];
  }
  return total;
}

template <Product kProduct, bool kMultiply, bool kAdd>
std::uint32_t integer_steps_baseline(std::uint32_t m, std::uint32_t a) {
  return integer_steps<16, kProduct, kMultiply, kAdd>(m, a);
}
template <Product kProduct, bool kMultiply, bool kAdd>
[[VEXA_TARGET_AVX2]] std::uint32_t integer_steps_avx2(std::uint32_t m, std::uint32_t a) {
  return integer_steps<32, kProduct, kMultiply, kAdd>(m, a);
}
template <Product kProduct, bool kMultiply, bool kAdd>
[[VEXA_TARGET_AVX512]] std::uint32_t integer_steps_avx512(std::uint32_t m, std::uint32_t a) {
  return integer_steps<64, kProduct, kMultiply, kAdd>(m, a);
}

/// Lanes of 32-bit results of one multiply (kMultiply) or add on the path.
template <Product kProduct, bool kMultiply>
int integer_lanes(SimdPath path) {
  constexpr int kMultiplyLanes[] = {kProductLanes<16, kProduct>, kProductLanes<32, kProduct>,
                                    kProductLanes<64, kProduct>};
  constexpr int kAddLanes[] = {4, 8, 16};
  return (kMultiply ? kMultiplyLanes : kAddLanes)[static_cast<int>(path)];
}

template <Product kProduct, bool kMultiply, bool kAdd>
void BM_IntegerRate(benchmark::State& state) {
  const SimdPath path = vexa::simd_path();
  const auto run = vexa::simd_variant(&integer_steps_baseline<kProduct, kMultiply, kAdd>,
                                      &integer_steps_avx2<kProduct, kMultiply, kAdd>,
                                      &integer_steps_avx512<kProduct, kMultiply, kAdd>);
  // 1 and 0 that the compiler cannot see.
  std::uint32_t m = 1;
  std::uint32_t a = 0;
  benchmark::DoNotOptimize(m);
  benchmark::DoNotOptimize(a);
  for (auto _ : state) benchmark::DoNotOptimize(run(m, a));
  const int lanes = (kMultiply ? integer_lanes<kProduct, true>(path) : 0) +
                    (kAdd ? integer_lanes<kProduct, false>(path) : 0);
  state.counters["lane_ops"] = static_cast<double>(kSteps) * kIntegerChains * lanes;
  state.SetLabel(vexa::simd_path_name(path));
}
BENCHMARK_TEMPLATE(BM_IntegerRate, Product::kWords, true, false)->Name("RATE_INT_MUL");
BENCHMARK_TEMPLATE(BM_IntegerRate, Product::kWords, false, true)->Name("RATE_INT_ADD");
BENCHMARK_TEMPLATE(BM_IntegerRate, Product::kWords, true, true)->Name("RATE_INT_MUL_ADD");
BENCHMARK_TEMPLATE(BM_IntegerRate, Product::kPairs, true, false)->Name("RATE_PAIRS");
BENCHMARK_TEMPLATE(BM_IntegerRate, Product::kPairs, true, true)->Name("RATE_PAIRS_ADD");

}  // namespace
