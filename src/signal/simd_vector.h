#pragma once
// Vectors of doubles and of 32-bit words in the compiler's vector extensions, so that one kernel
// source serves every width: an operation on a vector is the same IEEE operation on each lane,
// rounded exactly as the scalar one, and on words the same operation modulo 2^32. The kernels
// are always inlined into a function compiled for one instruction set, where the vectors become
// that set's registers.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__x86_64__)
// Declares, with GCC, the builtins of the instruction sets beyond the baseline as well.
#include <immintrin.h>
#endif

namespace vexa::simd {

/// The vector types of kBytes bytes.
template <int kBytes>
struct Lanes {
  using Doubles [[gnu::vector_size(kBytes)]] = double;
  using Words [[gnu::vector_size(kBytes)]] = std::uint32_t;
  /// As many 32-bit integers as Doubles has lanes.
  using Int32s [[gnu::vector_size(kBytes / 2)]] = std::int32_t;
  /// Two signed 16-bit integers a word of Words, the low half first.
  using Halfwords [[gnu::vector_size(kBytes)]] = std::int16_t;
};

/// Number of lanes of the vector type V.
template <class V>
inline constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(std::declval<V&>()[0]));

// These are always inlined into a function compiled for the vectors' instruction set.

/// The vector at p, which needs no alignment.
template <class V, class T>
[[gnu::always_inline]] inline V load(const T* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

/// Writes v at p, which needs no alignment.
template <class V, class T>
[[gnu::always_inline]] inline void store(T* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

/// Every lane set to x (a broadcast, not an addition, so that -0.0 stays -0.0).
template <class V, class T>
[[gnu::always_inline]] inline V splat(T x) {
#if !defined(__clang__)
  // An integer is put into lane 0 and shuffled into every lane, which GCC makes one broadcast at
  // every optimisation level: set lane by lane (or all at once, at -O3) it may put it into each
  // lane with an instruction of its own.
  if constexpr (std::is_integral_v<T>) {
    V v{};
    v[0] = x;
    return __builtin_shuffle(v, V{});
  }
#endif
  V v;
  for (int i = 0; i < kLanes<V>; ++i) v[i] = x;
  return v;
}

#if defined(__x86_64__)
// The pair multiply-add, one definition for each width: lane i is the low signed 16-bit half of
// a's word i times that of b's plus the high half times the high half, the sum modulo 2^32 (the
// one sum that exceeds a signed 32-bit lane, 2 x (-2^15)^2, wraps to its value modulo 2^32 as
// well). Each calls the compiler's builtin rather than the intrinsic, which carries its
// instruction set as a target attribute and so could not be inlined into a generic kernel: GCC
// checks the builtin's instruction set only in the function the kernel is finally inlined into.
// The vector casts reinterpret the lanes in place; std::bit_cast would stay a call when not
// optimised, passing the wider vectors the way the baseline passes them, wrongly from a function
// compiled for AVX2 or AVX-512.

/// pmaddwd on 16 bytes.
[[gnu::always_inline]] inline Lanes<16>::Words pair_products(const Lanes<16>::Words& a,
                                                             const Lanes<16>::Words& b) {
  using Halfwords = Lanes<16>::Halfwords;
  return reinterpret_cast<Lanes<16>::Words>(
      __builtin_ia32_pmaddwd128(reinterpret_cast<Halfwords>(a), reinterpret_cast<Halfwords>(b)));
}

#if defined(__clang__)
/// pmaddwd on each 16 bytes of a wider vector: clang checks a builtin's instruction set in the
/// function that names it, which a generic kernel is not, so only the baseline one is at hand.
template <class V>
[[gnu::always_inline]] inline V pair_products(const V& a, const V& b) {
  static_assert(std::is_same_v<V, typename Lanes<sizeof(V)>::Words>);
  using Quarter = Lanes<16>::Words;
  constexpr int kQuarter = kLanes<Quarter>;
  V sums;
  for (int i = 0; i < kLanes<V>; i += kQuarter) {
    Quarter x;
    Quarter y;
    for (int k = 0; k < kQuarter; ++k) {
      x[k] = a[i + k];
      y[k] = b[i + k];
    }
    const Quarter quarter = pair_products(x, y);
    for (int k = 0; k < kQuarter; ++k) sums[i + k] = quarter[k];
  }
  return sums;
}
#else
/// vpmaddwd on 32 bytes (AVX2).
[[gnu::always_inline]] inline Lanes<32>::Words pair_products(const Lanes<32>::Words& a,
                                                             const Lanes<32>::Words& b) {
  using Halfwords = Lanes<32>::Halfwords;
  return reinterpret_cast<Lanes<32>::Words>(
      __builtin_ia32_pmaddwd256(reinterpret_cast<Halfwords>(a), reinterpret_cast<Halfwords>(b)));
}

/// vpmaddwd on 64 bytes (AVX-512 BW), every lane kept.
[[gnu::always_inline]] inline Lanes<64>::Words pair_products(const Lanes<64>::Words& a,
                                                             const Lanes<64>::Words& b) {
  using Halfwords = Lanes<64>::Halfwords;
  using Passthrough [[gnu::vector_size(64)]] = std::int32_t;  // for lanes masked off: none
  return reinterpret_cast<Lanes<64>::Words>(__builtin_ia32_pmaddwd512_mask(
      reinterpret_cast<Halfwords>(a), reinterpret_cast<Halfwords>(b), Passthrough{}, 0xffff));
}
#endif
#endif

}  // namespace vexa::simd
