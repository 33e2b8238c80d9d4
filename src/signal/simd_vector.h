#pragma once
// Vectors of doubles and of 32-bit words in the compiler's vector extensions, so that one kernel
// source serves every width: an operation on a vector is the same IEEE operation on each lane,
// rounded exactly as the scalar one. The kernels are always inlined into a function compiled
// for one instruction set, where the vectors become that set's registers.

#include <cstdint>
#include <cstring>
#include <utility>

namespace vexa::simd {

/// The vector types of kBytes bytes.
template <int kBytes>
struct Lanes {
  using Doubles [[gnu::vector_size(kBytes)]] = double;
  using Words [[gnu::vector_size(kBytes)]] = std::uint32_t;
  /// As many 32-bit integers as Doubles has lanes.
  using Int32s [[gnu::vector_size(kBytes / 2)]] = std::int32_t;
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
  V v;
  for (int i = 0; i < kLanes<V>; ++i) v[i] = x;
  return v;
}

}  // namespace vexa::simd
