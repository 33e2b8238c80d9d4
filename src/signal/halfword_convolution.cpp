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

constexpr int kLast = kPoints - 1;
constexpr int kPad = 64;  // zeros on each side: at least a block less one

using Words = simd::Lanes<16>::Words;

/// An operand with kPad zeros before and after it.
struct Padded {
  std::int32_t values[kPad + kPoints + kPad] = {};
  explicit Padded(const std::int32_t* from) { std::copy(from, from + kPoints, values + kPad); }
  /// The words whose low halves are the values from i on and whose high halves those from
  /// i + step on.
  Words pairs(int i, int step) const {
    const auto low = simd::load<Words>(values + kPad + i) & 0xffffu;
    const auto high = simd::load<Words>(values + kPad + i + step) << 16;
    return low | high;
  }
};

/// The pairs of the right operand: word k holds (right[k], right[k - 1]), for k from 4 - kPad to
/// 255 + kPad.
struct RightPairs {
  std::int32_t words[kPad + kPoints + kPad] = {};
  explicit RightPairs(const std::int32_t* right) {
    const Padded padded(right);
    for (int k = 4 - kPad; k < kPoints + kPad; k += simd::kLanes<Words>) {
      simd::store(words + kPad + k, padded.pairs(k, -1));
    }
  }
  const std::int32_t* origin() const { return words + kPad; }
};

/// The pairs of the left operand: word j holds (left[j], left[j + 1]), for j from 0 to 259.
struct LeftPairs {
  std::int32_t words[kPoints + 4];
  explicit LeftPairs(const std::int32_t* left) {
    const Padded padded(left);
    for (int j = 0; j < kPoints + 4; j += simd::kLanes<Words>) {
      simd::store(words + j, padded.pairs(j, 1));
    }
  }
};

/// The first and last j of the terms of the block of count sums from s0.
int first_term(int s0) {
  return std::max(0, s0 - kLast);
}
int last_term(int s0, int count) {
  return std::min(s0 + count - 1, kLast);
}

/// The sums, kChains vectors of kBytes bytes a block: every output of a block takes its pair of
/// terms at each step, and each chain stays in its register.
template <int kBytes, int kChains>
[[gnu::always_inline]] inline void sums_with(const LeftPairs& left, const RightPairs& right,
                                             std::int32_t* out) {
  using Words = typename simd::Lanes<kBytes>::Words;
  constexpr int kWidth = simd::kLanes<Words>;
  constexpr int kBlock = kWidth * kChains;
  static_assert(kPoints % kBlock == 0 && kBlock <= kPad);
  for (int s0 = kFirstSum; s0 < kEndSum; s0 += kBlock) {
    Words sums[kChains];
#pragma GCC unroll 8
    for (auto& sum : sums) sum = simd::splat<Words>(0u);
    for (int j = first_term(s0); j <= last_term(s0, kBlock); j += 2) {
      const auto l = simd::splat<Words>(static_cast<std::uint32_t>(left.words[j]));
#pragma GCC unroll 8
      for (int k = 0; k < kChains; ++k) {
        const auto r = simd::load<Words>(right.origin() + s0 + k * kWidth - j);
        sums[k] += simd::pair_products(r, l);
      }
    }
#pragma GCC unroll 8
    for (int k = 0; k < kChains; ++k) simd::store(out + s0 - kFirstSum + k * kWidth, sums[k]);
  }
}

// The entry points of each instruction set, with the chains a block that measured fastest: more
// than four would not stay in the 16 registers of SSE2 or AVX2.

void sums_baseline(const LeftPairs& left, const RightPairs& right, std::int32_t* out) {
  sums_with<16, 4>(left, right, out);
}

[[VEXA_TARGET_AVX2]] void sums_avx2(const LeftPairs& left, const RightPairs& right,
                                    std::int32_t* out) {
  sums_with<32, 4>(left, right, out);
}

[[VEXA_TARGET_AVX512]] void sums_avx512(const LeftPairs& left, const RightPairs& right,
                                        std::int32_t* out) {
  sums_with<64, 2>(left, right, out);
}

}  // namespace

bool halfword_convolution_sums(const std::int32_t* left, const std::int32_t* right,
                               std::int32_t* out) {
  const LeftPairs left_pairs(left);
  const RightPairs right_pairs(right);
  simd_variant(sums_baseline, sums_avx2, sums_avx512)(left_pairs, right_pairs, out);
  return true;
}

#else

bool halfword_convolution_sums(const std::int32_t*, const std::int32_t*, std::int32_t*) {
  return false;
}

#endif

}  // namespace vexa
