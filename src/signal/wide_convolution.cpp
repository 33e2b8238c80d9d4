// The 256 central sums are a middle product: sum 128 + i takes y[j] x[i + j] for j < 256, with
// y the left operand reversed and x the right one between zeros. A middle product of n points
// is put together from three of n / 2 (Karatsuba's identity turned around, see split), those
// from three of n / 4, and so on down to blocks, where every sum takes its terms one by one:
// 81 blocks of 16 (27 of 32) instead of the 256 x 256 terms. The arithmetic is unsigned 32-bit
// throughout, so that every addition, difference and product wraps as the sums do (and none of
// it is undefined); the order of the terms is free.
//
// The blocks are all made first, then all multiplied, then all put together: a block's values
// are long written when its product reads them at every offset, so that no read waits on the
// writes of a few cycles before (as a load spanning two recent stores would).

#include "signal/wide_convolution.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "interp/workspace.h"
#include "signal/convolution_kernel.h"
#include "signal/simd_path.h"
#include "signal/simd_vector.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vexa {
namespace {

using simd::kLanes;
using simd::load;
using simd::splat;
using simd::store;

/// The number of blocks of kBlock points that n points split into: three for each halving.
template <int kBlock>
constexpr int blocks_of(int n) {
  return n == kBlock ? 1 : 3 * blocks_of<kBlock>(n / 2);
}

/// The terms y[j] x[i + j] of a row of sums i, added on vectors of kBytes bytes.
template <int kBytes>
struct VectorTerms {
  using Words = typename simd::Lanes<kBytes>::Words;
  static constexpr int kWidth = kLanes<Words>;
  struct Sum {
    Words words{};
  };
  /// y[j] in the form add takes it.
  [[gnu::always_inline]] static Words factor(std::uint32_t y) { return splat<Words>(y); }
  /// Adds factor times the x values from at on.
  [[gnu::always_inline]] static void add(Sum& sum, const std::uint32_t* at, const Words& factor) {
    sum.words += load<Words>(at) * factor;
#if defined(__x86_64__) && !defined(__clang__)
    // Keeps each sum one chain in one register: GCC otherwise regroups the additions and spills.
    asm("" : "+v"(sum.words));
#endif
  }
  [[gnu::always_inline]] static void put(std::uint32_t* out, const Sum& sum) {
    store(out, sum.words);
  }
};

#if defined(__x86_64__)
/// The terms on SSE2, which has no 32-bit multiply of its own: the 32 x 32-bit multiply of the
/// even lanes, whose 64-bit results keep the wanted sums in their low halves, takes the x values
/// from i + j for the sums i and i + 2, and from i + j + 1 for i + 1 and i + 3.
struct Sse2Terms {
  static constexpr int kWidth = 4;
  struct Sum {
    __m128i even = _mm_setzero_si128();
    __m128i odd = _mm_setzero_si128();
  };
  [[gnu::always_inline]] static __m128i factor(std::uint32_t y) {
    return _mm_set1_epi32(static_cast<int>(y));
  }
  [[gnu::always_inline]] static void add(Sum& sum, const std::uint32_t* at, __m128i factor) {
    const auto* from = reinterpret_cast<const __m128i*>(at);
    const auto* next = reinterpret_cast<const __m128i*>(at + 1);
    sum.even = _mm_add_epi32(sum.even, _mm_mul_epu32(_mm_loadu_si128(from), factor));
    sum.odd = _mm_add_epi32(sum.odd, _mm_mul_epu32(_mm_loadu_si128(next), factor));
    // Keeps each sum one chain in one register: GCC otherwise regroups the additions and spills.
    asm("" : "+x"(sum.even), "+x"(sum.odd));
  }
  [[gnu::always_inline]] static void put(std::uint32_t* out, const Sum& sum) {
    // (even 0, odd 0, even 1, odd 1) from the low halves.
    const __m128i evens = _mm_shuffle_epi32(sum.even, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i odds = _mm_shuffle_epi32(sum.odd, _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(evens, odds));
  }
};
#endif

/// The middle product of a block: out[i] = sum of y[j] x[i + j] over j < kBlock, for
/// i < kBlock, with x of 2 kBlock values (the last one unused). kGroup rows of sums at a time
/// stay in registers while each y[j] is spread once for all of them.
template <class Terms, int kBlock, int kGroup, int kUnroll>
[[gnu::always_inline]] inline void block_product(const std::uint32_t* x, const std::uint32_t* y,
                                                 std::uint32_t* out) {
  constexpr int kWidth = Terms::kWidth;
  constexpr int kRows = kBlock / kWidth;
  static_assert(kRows % kGroup == 0);
#pragma GCC unroll 16
  for (int g = 0; g < kRows; g += kGroup) {
    typename Terms::Sum sums[kGroup];
    // kUnroll terms a step: with a longer run of them unrolled on SSE2, GCC starts every product
    // of the run before the first addition and runs out of registers.
#pragma GCC unroll 1
    for (int j0 = 0; j0 < kBlock; j0 += kUnroll) {
#pragma GCC unroll 32
      for (int j = j0; j < j0 + kUnroll; ++j) {
        const auto factor = Terms::factor(y[j]);
#pragma GCC unroll 16
        for (int k = 0; k < kGroup; ++k) Terms::add(sums[k], x + (g + k) * kWidth + j, factor);
      }
    }
#pragma GCC unroll 16
    for (int k = 0; k < kGroup; ++k) Terms::put(out + (g + k) * kWidth, sums[k]);
  }
}

#if defined(__x86_64__)
/// Sums a row of staggered_block_product keeps, one for the even steps and one for the odd:
/// each waits on half as many additions, which measured faster (integer terms take any order).
constexpr int kSplit = 2;
using Words512 = simd::Lanes<64>::Words;

#if defined(__clang__)
/// The lanes kShift + kI of lo followed by hi.
template <int kShift, int... kI>
[[gnu::always_inline]] inline Words512 shifted(const Words512& lo, const Words512& hi,
                                               std::integer_sequence<int, kI...>) {
  return __builtin_shufflevector(lo, hi, (kShift + kI)...);
}
#endif

/// The 16 x values from kShift on, of the two vectors of them from lo on: one valignd.
template <int kShift>
[[gnu::always_inline]] inline Words512 slide(const Words512& lo, const Words512& hi) {
  if constexpr (kShift == 0) {
    return lo;
  } else {
#if defined(__clang__)
    // The builtin would be checked against this function's instruction set; the shuffle is
    // generic, and becomes valignd where it is compiled for AVX-512.
    return shifted<kShift>(lo, hi, std::make_integer_sequence<int, kLanes<Words512>>{});
#else
    using Int32s [[gnu::vector_size(64)]] = int;
    return reinterpret_cast<Words512>(
        __builtin_ia32_alignd512_mask(reinterpret_cast<Int32s>(hi), reinterpret_cast<Int32s>(lo),
                                      kShift, Int32s{}, static_cast<unsigned short>(0xffff)));
#endif
  }
}

/// Step kT and those after it of staggered_block_product: the window of x values from kT on,
/// slid out of vectors, times y[j] for each row that takes its term j = kT - 16 g there.
template <int kBlock, int kT>
[[gnu::always_inline]] inline void block_steps(Words512* sums, const Words512* vectors,
                                               const std::uint32_t* y) {
  constexpr int kWidth = kLanes<Words512>;
  constexpr int kRows = kBlock / kWidth;
  if constexpr (kT < kBlock + (kRows - 1) * kWidth) {
    const Words512 window = slide<kT % kWidth>(vectors[kT / kWidth], vectors[kT / kWidth + 1]);
#pragma GCC unroll 16
    for (int g = 0; g < kRows; ++g) {
      const int j = kT - g * kWidth;
      if (j < 0 || j >= kBlock) continue;
      Words512& sum = sums[g + kRows * (kT % kSplit)];
      sum += window * y[j];
#if !defined(__clang__)
      // Keeps each sum one chain in one register: GCC otherwise regroups the additions and spills.
      asm("" : "+v"(sum));
#endif
    }
    block_steps<kBlock, kT + 1>(sums, vectors, y);
  }
}

/// The middle product of a block as block_product, of x - minus (x alone when minus is null),
/// on AVX-512, with its rows staggered: row g takes its term j at step j + 16 g, so that at each
/// step every row multiplies the same window of x values, each by its own y value broadcast.
/// The windows are slid out of aligned vectors of x, where a load of each would mostly span two
/// cache lines.
template <int kBlock>
[[gnu::always_inline]] inline void staggered_block_product(const std::uint32_t* x,
                                                           const std::uint32_t* minus,
                                                           const std::uint32_t* y,
                                                           std::uint32_t* out) {
  constexpr int kWidth = kLanes<Words512>;
  constexpr int kRows = kBlock / kWidth;
  Words512 sums[kSplit * kRows] = {};
  Words512 vectors[2 * kRows];
#pragma GCC unroll 16
  for (int q = 0; q < 2 * kRows; ++q) vectors[q] = load<Words512>(x + q * kWidth);
  if (minus != nullptr) {
#pragma GCC unroll 16
    for (int q = 0; q < 2 * kRows; ++q) vectors[q] -= load<Words512>(minus + q * kWidth);
  }
  block_steps<kBlock, 0>(sums, vectors, y);
#pragma GCC unroll 16
  for (int g = 0; g < kRows; ++g) {
    Words512 total = sums[g];
    for (int c = 1; c < kSplit; ++c) total += sums[g + c * kRows];
    store(out + g * kWidth, total);
  }
}
#endif

/// The words split sets aside for the operands of the halves of a middle product of n points,
/// and of theirs.
template <int kBlock>
constexpr int split_words(int n) {
  return n == kBlock ? 0 : n / 2 + 2 * n + 3 * split_words<kBlock>(n / 2);
}

/// The operands of the blocks of the middle products, in the order split writes them, and the
/// room for those made on the way.
template <int kBlock>
struct Blocks {
  static constexpr int kCount = blocks_of<kBlock>(kPoints);
  const std::uint32_t* x[kCount];
  /// What is taken from x, value by value, for the block's operand; null for none.
  const std::uint32_t* minus[kCount];
  const std::uint32_t* y[kCount];
  int count = 0;
  /// Notes a block of the operands x - minus (x alone when minus is null) and y.
  void note(const std::uint32_t* x_values, const std::uint32_t* minus_values,
            const std::uint32_t* y_values) {
    x[count] = x_values;
    minus[count] = minus_values;
    y[count] = y_values;
    ++count;
  }
  alignas(64) std::uint32_t words[split_words<kBlock>(kPoints)];
  std::uint32_t* free = words;
  /// n words of the room, aligned as the room is for any n that is a multiple of 16.
  std::uint32_t* take(int n) {
    std::uint32_t* taken = free;
    free += n;
    return taken;
  }
};

/// Notes the blocks of the middle product of n points (x of 2n values, y of n) one after the
/// other. With h = n / 2 and the three windows x_k = x[k h .. k h + n), its sums are (a + b,
/// a + c) for the three middle products of h points
///   a = (x_1, y_low + y_high), b = (x_0 - x_1, y_low), c = (x_2 - x_1, y_high),
/// whose blocks it notes in that order. With kFused, the differences of the last split are
/// left to the block products (as x and what is taken from it), which make them in registers.
template <int kBytes, int kBlock, int kN, bool kFused>
[[gnu::always_inline]] inline void split(const std::uint32_t* x, const std::uint32_t* y,
                                         Blocks<kBlock>& blocks) {
  using W = typename simd::Lanes<kBytes>::Words;
  constexpr int kWidth = kLanes<W>;
  constexpr int kHalf = kN / 2;
  if constexpr (kN == kBlock) {
    blocks.note(x, nullptr, y);
  } else if constexpr (kFused && kHalf == kBlock) {
    std::uint32_t* y_sum = blocks.take(kHalf);
    for (int i = 0; i < kHalf; i += kWidth) {
      store(y_sum + i, load<W>(y + i) + load<W>(y + kHalf + i));
    }
    blocks.note(x + kHalf, nullptr, y_sum);
    blocks.note(x, x + kHalf, y);
    blocks.note(x + kN, x + kHalf, y + kHalf);
  } else {
    std::uint32_t* y_sum = blocks.take(kHalf);
    std::uint32_t* x_low = blocks.take(kN);
    std::uint32_t* x_high = blocks.take(kN);
    for (int i = 0; i < kHalf; i += kWidth) {
      store(y_sum + i, load<W>(y + i) + load<W>(y + kHalf + i));
    }
    for (int i = 0; i < kN; i += kWidth) {
      const W middle = load<W>(x + kHalf + i);
      store(x_low + i, load<W>(x + i) - middle);
      store(x_high + i, load<W>(x + kN + i) - middle);
    }
    split<kBytes, kBlock, kHalf, kFused>(x + kHalf, y_sum, blocks);
    split<kBytes, kBlock, kHalf, kFused>(x_low, y, blocks);
    split<kBytes, kBlock, kHalf, kFused>(x_high, y + kHalf, blocks);
  }
}

/// The sums of the middle product of n points from the sums of its blocks (kBlock each, in
/// the order of split); advances sums past them.
template <int kBytes, int kBlock, int kN>
[[gnu::always_inline]] inline void join(const std::uint32_t*& sums, std::uint32_t* out) {
  using W = typename simd::Lanes<kBytes>::Words;
  constexpr int kWidth = kLanes<W>;
  constexpr int kHalf = kN / 2;
  const std::uint32_t* parts[3];
  std::uint32_t joined[kHalf == kBlock ? 1 : 3][kHalf];
  for (int c = 0; c < 3; ++c) {
    if constexpr (kHalf == kBlock) {
      parts[c] = sums;
      sums += kBlock;
    } else {
      join<kBytes, kBlock, kHalf>(sums, joined[c]);
      parts[c] = joined[c];
    }
  }
  for (int i = 0; i < kHalf; i += kWidth) {
    const W common = load<W>(parts[0] + i);
    store(out + i, common + load<W>(parts[1] + i));
    store(out + kHalf + i, common + load<W>(parts[2] + i));
  }
}

/// The middle product of one block, compiled for one instruction set.
using BlockProduct = void (*)(const std::uint32_t* x, const std::uint32_t* y, std::uint32_t* out);
/// The same of the block x - minus (x alone when minus is null).
using FusedBlockProduct = void (*)(const std::uint32_t* x, const std::uint32_t* minus,
                                   const std::uint32_t* y, std::uint32_t* out);

/// The central sums as a middle product: with y the left operand reversed and x the right one
/// after 127 zeros (and zeros after it), sum 128 + i is the sum of y[j] x[i + j] over j < 256.
/// kProduct is a BlockProduct, or a FusedBlockProduct that makes the last split's differences.
template <int kBytes, int kBlock, auto kProduct>
[[gnu::always_inline]] inline void central_sums(const std::int32_t* left, const std::int32_t* right,
                                                std::int32_t* out) {
  constexpr int kLead = kPoints - 1 - kFirstSum;
  alignas(64) std::uint32_t x[2 * kPoints] = {};
  alignas(64) std::uint32_t y[kPoints];
  std::copy(right, right + kPoints, x + kLead);
  std::reverse_copy(left, left + kPoints, y);
  constexpr bool kFused = std::is_same_v<decltype(kProduct), FusedBlockProduct>;
  Blocks<kBlock> blocks;
  split<kBytes, kBlock, kPoints, kFused>(x, y, blocks);
  // Every operand of a block is written by now, long before its product reads it.
  alignas(64) std::uint32_t sums[Blocks<kBlock>::kCount * kBlock];
  for (int k = 0; k < Blocks<kBlock>::kCount; ++k) {
    if constexpr (kFused) {
      kProduct(blocks.x[k], blocks.minus[k], blocks.y[k], sums + k * kBlock);
    } else {
      kProduct(blocks.x[k], blocks.y[k], sums + k * kBlock);
    }
  }
  const std::uint32_t* from = sums;
  join<kBytes, kBlock, kPoints>(from, reinterpret_cast<std::uint32_t*>(out));
}

// The entry points of each instruction set, with the block length and the rows of sums at a
// time that measured fastest; 16 bytes is SSE2 on x86-64 and NEON on arm64.

constexpr int kBlockBaseline = 16;
[[gnu::noinline]] void block_baseline(const std::uint32_t* x, const std::uint32_t* y,
                                      std::uint32_t* out) {
#if defined(__x86_64__)
  block_product<Sse2Terms, kBlockBaseline, 4, 16>(x, y, out);
#else
  block_product<VectorTerms<16>, kBlockBaseline, 4, 16>(x, y, out);
#endif
}
void wide_baseline(const std::int32_t* left, const std::int32_t* right, std::int32_t* out) {
  central_sums<16, kBlockBaseline, block_baseline>(left, right, out);
}

#if defined(__x86_64__)
constexpr int kBlockAvx2 = 32;
[[VEXA_TARGET_AVX2, gnu::noinline]] void block_avx2(const std::uint32_t* x, const std::uint32_t* y,
                                                    std::uint32_t* out) {
  block_product<VectorTerms<32>, kBlockAvx2, 4, 32>(x, y, out);
}
[[VEXA_TARGET_AVX2]] void wide_avx2(const std::int32_t* left, const std::int32_t* right,
                                    std::int32_t* out) {
  central_sums<32, kBlockAvx2, block_avx2>(left, right, out);
}

constexpr int kBlockAvx512 = 32;
[[VEXA_TARGET_AVX512, gnu::noinline]] void block_avx512(const std::uint32_t* x,
                                                        const std::uint32_t* minus,
                                                        const std::uint32_t* y,
                                                        std::uint32_t* out) {
  staggered_block_product<kBlockAvx512>(x, minus, y, out);
}
[[VEXA_TARGET_AVX512]] void wide_avx512(const std::int32_t* left, const std::int32_t* right,
                                        std::int32_t* out) {
  central_sums<64, kBlockAvx512, block_avx512>(left, right, out);
}
#endif

}  // namespace

void wide_convolution_sums(const std::int32_t* left, const std::int32_t* right, std::int32_t* out) {
#if defined(__x86_64__)
  simd_variant(wide_baseline, wide_avx2, wide_avx512)(left, right, out);
#else
  wide_baseline(left, right, out);
#endif
}

}  // namespace vexa
