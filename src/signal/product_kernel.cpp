#include "signal/product_kernel.h"

#include "signal/simd_path.h"
#include "signal/simd_vector.h"

namespace vexa {
namespace {

using simd::kLanes;
using simd::load;
using simd::store;

// Written with the compiler's vectors rather than left to its loop vectoriser, which at -O2 takes
// only the baseline's 16 bytes and may not take a loop at all.
template <int kBytes>
[[gnu::always_inline]] inline void complex_products_with(const SignalArray& left,
                                                         const SignalArray& right,
                                                         SignalArray& result) {
  using V = typename simd::Lanes<kBytes>::Doubles;
  for (int i = 0; i < kPoints; i += kLanes<V>) {
    const V lre = load<V>(&left.re[i]);
    const V lim = load<V>(&left.im[i]);
    const V rre = load<V>(&right.re[i]);
    const V rim = load<V>(&right.im[i]);
    store(&result.re[i], lre * rre - lim * rim);
    store(&result.im[i], rim * lre + lim * rre);
  }
}

template <int kBytes>
[[gnu::always_inline]] inline void real_products_with(const SignalArray& left,
                                                      const SignalArray& right,
                                                      SignalArray& result) {
  using V = typename simd::Lanes<kBytes>::Doubles;
  for (int i = 0; i < kPoints; i += kLanes<V>) {
    store(&result.re[i], load<V>(&left.re[i]) * load<V>(&right.re[i]));
    store(&result.im[i], V{});
  }
}

using Kernel = void (*)(const SignalArray&, const SignalArray&, SignalArray&);

// The entry points of each instruction set: 16 bytes is SSE2 on x86-64 and NEON on arm64.

void complex_baseline(const SignalArray& left, const SignalArray& right, SignalArray& result) {
  complex_products_with<16>(left, right, result);
}
void real_baseline(const SignalArray& left, const SignalArray& right, SignalArray& result) {
  real_products_with<16>(left, right, result);
}

#if defined(__x86_64__)
[[VEXA_TARGET_AVX2]] void complex_avx2(const SignalArray& left, const SignalArray& right,
                                       SignalArray& result) {
  complex_products_with<32>(left, right, result);
}
[[VEXA_TARGET_AVX2]] void real_avx2(const SignalArray& left, const SignalArray& right,
                                    SignalArray& result) {
  real_products_with<32>(left, right, result);
}

[[VEXA_TARGET_AVX512]] void complex_avx512(const SignalArray& left, const SignalArray& right,
                                           SignalArray& result) {
  complex_products_with<64>(left, right, result);
}
[[VEXA_TARGET_AVX512]] void real_avx512(const SignalArray& left, const SignalArray& right,
                                        SignalArray& result) {
  real_products_with<64>(left, right, result);
}
#endif

Kernel complex_kernel() {
#if defined(__x86_64__)
  return simd_variant<Kernel>(complex_baseline, complex_avx2, complex_avx512);
#else
  return complex_baseline;
#endif
}

Kernel real_kernel() {
#if defined(__x86_64__)
  return simd_variant<Kernel>(real_baseline, real_avx2, real_avx512);
#else
  return real_baseline;
#endif
}

}  // namespace

void complex_products(const SignalArray& left, const SignalArray& right, SignalArray& result) {
  complex_kernel()(left, right, result);
}

void real_products(const SignalArray& left, const SignalArray& right, SignalArray& result) {
  real_kernel()(left, right, result);
}

}  // namespace vexa
