// Two terms at a time: lane s multiplies the 16-bit pair (right[s - j], right[s - j - 1]) with
// (left[j], left[j + 1]) and adds the two products in 32 bits. Integer sums wrap modulo 2^32, so
// their order is free, and the one product pair that overflows a 32-bit lane (all four values
// -32768, giving 2^31) wraps to the value the sum takes modulo 2^32 anyway. Values outside the
// operands are zeros, and so are their products. One kernel serves every vector width, with the
// multiply-add of 16-bit pairs of simd_vector.h (pmaddwd).

#include "signal/halfword_convolution.h"

#include <algorithm>

#include "signal/convolution_kernel.h"
#include "signal/simd_path.h"
#include "signal/simd_vector.h"

namespace vexa {

#if defined(__x86_64__)
namespace {

constexpr int kPad = 32;      // zeros on each side of an operand: more than a vector's lanes
constexpr int kPairPad = 16;  // pairs on each side of the right operand: a vector's lanes

/// An operand with kPad zeros before and after it.
struct Padded {
  std::int32_t values[kPad + kPoints + kPad] = {};
  [[gnu::always_inline]] explicit Padded(const std::int32_t* from) {
    std::copy(from, from + kPoints, values + kPad);
  }
  /// The words whose low halves are the values from i on and whose high halves those from
  /// i + step on.
  template <class Words>
  [[gnu::always_inline]] Words pairs(int i, int step) const {
    const auto low = simd::load<Words>(values + kPad + i) & 0xffffu;
    const auto high = simd::load<Words>(values + kPad + i + step) << 16;
    return low | high;
  }
};

/// The pairs of the right operand: word k holds (right[k], right[k - 1]), for k from -kPairPad
/// to 255 + kPairPad.
struct RightPairs {
  std::int32_t words[kPairPad + kPoints + kPairPad];
  template <class Words>
  [[gnu::always_inline]] void fill(const Padded& right) {
    for (int k = -kPairPad; k < kPoints + kPairPad; k += simd::kLanes<Words>) {
      simd::store(words + kPairPad + k, right.pairs<Words>(k, -1));
    }
  }
  const std::int32_t* origin() const { return words + kPairPad; }
};

/// The pairs of the left operand: word j holds (left[j], left[j + 1]), for j from 0 to 255.
struct LeftPairs {
  std::int32_t words[kPoints];
  template <class Words>
  [[gnu::always_inline]] void fill(const Padded& left) {
    for (int j = 0; j < kPoints; j += simd::kLanes<Words>) {
      simd::store(words + j, left.pairs<Words>(j, 1));
    }
  }
};

/// Adds to the chains kFrom to kTo - 1 of a block the pairs of terms of the group from t0 (see
/// staggered_groups): at step t, every second one, all chains multiply the same right pairs,
/// those from s0 - t on, and chain k the left pair of its terms t + k kWidth and the next.
template <class Words, int kFrom, int kTo>
[[gnu::always_inline]] inline void add_pairs(Words* sums, const LeftPairs& left,
                                             const RightPairs& right, int s0, int t0) {
  constexpr int kWidth = simd::kLanes<Words>;
  // The left pairs from chain kFrom's, whose term t0 + kFrom kWidth is never before term 0.
  const std::int32_t* l = left.words + t0 + kFrom * kWidth;
  const std::int32_t* r = right.origin() + s0 - t0;
  // Hidden from the compiler, which would otherwise keep left pairs in registers from one group
  // to the next (chain k + 1 takes at step t what chain k takes at t + kWidth), spilling.
  asm("" : "+r"(l), "+r"(r));
#pragma GCC unroll 16
  for (int t = 0; t < kWidth; t += 2) {
    const auto window = simd::load<Words>(r - t);
#pragma GCC unroll 16
    for (int k = kFrom; k < kTo; ++k) {
      // Broadcast from memory by the vector operation on a scalar.
      const Words pair = Words{} + static_cast<std::uint32_t>(l[t + (k - kFrom) * kWidth]);
      sums[k] += simd::pair_products(window, pair);
#if !defined(__clang__)
      // Keeps each sum one chain in one register on AVX2 and AVX-512: GCC otherwise takes
      // every product of the group first and spills them. On SSE2 it does better unaided.
      if constexpr (kWidth > 4) asm("" : "+v"(sums[k]));
#endif
    }
  }
}

/// The sums, kChains staggered vectors of kBytes bytes a block, each chain in its register.
template <int kBytes, int kChains>
[[gnu::always_inline]] inline void sums_with(const std::int32_t* left_values,
                                             const std::int32_t* right_values, std::int32_t* out) {
  using Words = typename simd::Lanes<kBytes>::Words;
  constexpr int kWidth = simd::kLanes<Words>;
  static_assert(kWidth <= kPairPad && kPairPad < kPad && kPoints % kWidth == 0);
  LeftPairs left;
  left.fill<Words>(Padded(left_values));
  RightPairs right;
  right.fill<Words>(Padded(right_values));
  for (int s0 = kFirstSum; s0 < kEndSum; s0 += kWidth * kChains) {
    Words sums[kChains];
#pragma GCC unroll 8
    for (auto& sum : sums) sum = simd::splat<Words>(0u);
    const auto group = [&]<int kFrom, int kTo>(int t0) __attribute__((always_inline)) {
      add_pairs<Words, kFrom, kTo>(sums, left, right, s0, t0);
    };
    staggered_groups<kWidth, kChains>(s0, group);
#pragma GCC unroll 8
    for (int k = 0; k < kChains; ++k) simd::store(out + s0 - kFirstSum + k * kWidth, sums[k]);
  }
}

// The entry points of each instruction set, with the chains a block that measured fastest.

void sums_baseline(const std::int32_t* left, const std::int32_t* right, std::int32_t* out) {
  sums_with<16, 8>(left, right, out);
}

[[VEXA_TARGET_AVX2]] void sums_avx2(const std::int32_t* left, const std::int32_t* right,
                                    std::int32_t* out) {
  sums_with<32, 8>(left, right, out);
}

[[VEXA_TARGET_AVX512]] void sums_avx512(const std::int32_t* left, const std::int32_t* right,
                                        std::int32_t* out) {
  sums_with<64, 8>(left, right, out);
}

}  // namespace

bool halfword_convolution_sums(const std::int32_t* left, const std::int32_t* right,
                               std::int32_t* out) {
  simd_variant(sums_baseline, sums_avx2, sums_avx512)(left, right, out);
  return true;
}

#else

bool halfword_convolution_sums(const std::int32_t*, const std::int32_t*, std::int32_t*) {
  return false;
}

#endif

}  // namespace vexa
