// The outputs advance together, a block of vectors of them at a time, each vector one chain of
// sums that takes its terms in increasing j, so one output's sum still runs through j in order.
// The chains of a block are staggered by a vector's width of terms, so that at each step they
// all multiply the same window of right values (one load for the block) by left values of their
// own (broadcast from memory): a window load for every product would leave the loads, most of
// them across two cache lines, as the bound rather than the arithmetic. The right operand is read
// from a copy with zeros on both sides, so that a block needs no bounds; a zero taken from there
// adds a product of 0.0 and the left value. That adds nothing (a sum that starts from +0.0 is
// never -0.0) unless the left value is infinite or NaN, and then those terms are masked out
// instead. FAST CONV's integer sums are taken elsewhere (halfword_convolution,
// wide_convolution): they wrap modulo 2^32 and so may take any order.

#include "signal/convolution_kernel.h"

#include <algorithm>
#include <array>

#include "interp/workspace.h"
#include "signal/halfword_convolution.h"
#include "signal/simd_path.h"
#include "signal/simd_vector.h"
#include "signal/wide_convolution.h"

namespace vexa {
namespace {

using simd::kLanes;
using simd::load;
using simd::splat;
using simd::store;

constexpr int kLast = kPoints - 1;
constexpr int kPad = 64;  // zeros on each side: at least a block less one

/// An operand with kPad zeros before and after it.
template <class T>
struct Padded {
  std::array<T, kPad + kPoints + kPad> values{};
  explicit Padded(const T* from) { std::copy(from, from + kPoints, values.begin() + kPad); }
  /// Where point 0 is; points -kPad to 255 + kPad may be read.
  const T* origin() const { return values.data() + kPad; }
};

// The checks below compute with doubles rather than accumulate comparison masks, which GCC 12
// takes apart lane by lane on SSE2: x - x is 0.0 for a finite x and NaN for the others.

/// Whether every lane of v is 0.0.
template <class V>
[[gnu::always_inline]] inline bool all_zero(const V& v) {
  bool all = true;
#pragma GCC unroll 8
  for (int i = 0; i < kLanes<V>; ++i) all &= v[i] == 0.0;
  return all;
}

/// Whether all 256 values are finite.
template <class V>
[[gnu::always_inline]] inline bool all_finite(const double* values) {
  V differences{};
  for (int i = 0; i < kPoints; i += kLanes<V>) {
    const V x = load<V>(values + i);
    differences += x - x;
  }
  return all_zero(differences);
}

/// The first and last j of the terms of the sums s0 to s0 + count - 1.
struct TermRange {
  int first;
  int last;
};

constexpr TermRange terms_of(int s0, int count) {
  return {std::max(0, s0 - kLast), std::min(s0 + count - 1, kLast)};
}

/// The sums of operands with non-finite left values, kChains vectors of outputs a block, which
/// leave out the terms whose right index is outside the operand instead of adding their zero
/// product.
template <class V, int kChains>
[[gnu::always_inline]] inline void masked_sums(const double* left, const double* right,
                                               double* out) {
  using Indices = decltype(V{} < V{});  // a 64-bit integer a lane
  constexpr int kWidth = kLanes<V>;
  constexpr int kBlock = kWidth * kChains;
  static_assert(kPoints % kBlock == 0 && kBlock <= kPad);
  Indices lane{};
  for (int i = 0; i < kWidth; ++i) lane[i] = i;
  for (int s0 = kFirstSum; s0 < kEndSum; s0 += kBlock) {
    V sums[kChains];
#pragma GCC unroll 16
    for (auto& sum : sums) sum = splat<V>(0.0);
    const TermRange range = terms_of(s0, kBlock);
    for (int j = range.first; j <= range.last; ++j) {
      const double l = left[j];
      // Unrolled, so that the sums stay in registers.
#pragma GCC unroll 16
      for (int k = 0; k < kChains; ++k) {
        const int index = s0 + k * kWidth - j;
        const V term = load<V>(right + index) * l;
        const Indices at = lane + index;
        sums[k] = ((at >= 0) & (at <= kLast)) ? term + sums[k] : sums[k];
      }
    }
#pragma GCC unroll 16
    for (int k = 0; k < kChains; ++k) store(out + s0 - kFirstSum + k * kWidth, sums[k]);
  }
}

/// Adds to the chains kFrom to kTo - 1 of a block the terms of the kWidth steps from t0 on: at
/// step t every chain takes the same right values, those from s0 - t on, and chain k the left
/// value t + k kWidth, so that chain k holds the sums from s0 + k kWidth on.
template <class V, int kFrom, int kTo>
[[gnu::always_inline]] inline void add_steps(V* sums, const double* left, const double* right,
                                             int s0, int t0) {
  constexpr int kWidth = kLanes<V>;
  // The left values from chain kFrom's, whose term t0 + kFrom kWidth is never before term 0.
  const double* l = left + t0 + kFrom * kWidth;
  const double* r = right + s0 - t0;
#if defined(__x86_64__) || defined(__aarch64__)
  // Hidden from the compiler, which would otherwise keep left values in registers from one
  // call to the next (chain k + 1 takes at step t what chain k takes at t + kWidth), spilling.
  asm("" : "+r"(l), "+r"(r));
#endif
#pragma GCC unroll 16
  for (int t = 0; t < kWidth; ++t) {
    const V window = load<V>(r - t);
#pragma GCC unroll 16
    for (int k = kFrom; k < kTo; ++k) sums[k] = window * l[t + (k - kFrom) * kWidth] + sums[k];
  }
}

/// The sums of finite left values, kChains vectors of outputs a block, staggered (see
/// staggered_groups): one window of right values serves every chain at each step and the left
/// values are broadcast. The terms a chain takes beyond a sum's own are zeros of the right
/// operand times finite left values: +0.0 or -0.0, which leave the sum as it is (a sum that
/// starts from +0.0 is never -0.0).
template <class V, int kChains>
[[gnu::always_inline]] inline void staggered_sums(const double* left, const double* right,
                                                  double* out) {
  constexpr int kWidth = kLanes<V>;
  static_assert(kWidth <= kPad);
  for (int s0 = kFirstSum; s0 < kEndSum; s0 += kWidth * kChains) {
    V sums[kChains];
#pragma GCC unroll 16
    for (auto& sum : sums) sum = splat<V>(0.0);
    const auto group = [&]<int kFrom, int kTo>(int t0) __attribute__((always_inline)) {
      add_steps<V, kFrom, kTo>(sums, left, right, s0, t0);
    };
    staggered_groups<kWidth, kChains>(s0, group);
#pragma GCC unroll 16
    for (int k = 0; k < kChains; ++k) store(out + s0 - kFirstSum + k * kWidth, sums[k]);
  }
}

/// The chains of the sums with non-finite left values, which only need to be right.
constexpr int kMaskedChains = 8;

/// The width of the vectors that compare: GCC 12 takes 64-byte comparisons apart lane by lane.
template <int kBytes>
inline constexpr int kCompareBytes = kBytes < 32 ? kBytes : 32;

template <int kBytes, int kChains>
[[gnu::always_inline]] inline void convolution_sums_with(const double* left, const double* right,
                                                         double* out) {
  using V = typename simd::Lanes<kBytes>::Doubles;
  using Compared = typename simd::Lanes<kCompareBytes<kBytes>>::Doubles;
  if (all_finite<Compared>(left)) {
    staggered_sums<V, kChains>(left, right, out);
  } else {
    masked_sums<Compared, kMaskedChains>(left, right, out);
  }
}

/// How far the values truncated toward zero reach.
enum class Reach { kBeyond32Bits, kWithin32Bits, kWithin16Bits };

/// The range check first, so that no value outside the range is ever converted; both on kBytes,
/// the check's loop taking no comparison masks (GCC makes minima and maxima of its selections).
template <int kBytes>
[[gnu::always_inline]] inline Reach truncate_with(const double* from, std::int32_t* to) {
  using V = typename simd::Lanes<kBytes>::Doubles;
  constexpr int kWidth = kLanes<V>;
  // trunc(x) lies in [-2^31, 2^31 - 1] exactly when x lies in (-2^31 - 1, 2^31), and in
  // [-2^15, 2^15 - 1] when x lies in (-2^15 - 1, 2^15); NaN in neither.
  // Four of each, so that the additions do not wait on one another.
  constexpr int kChains = 4;
  static_assert(kPoints % (kWidth * kChains) == 0);
  V differences[kChains] = {};
  V lowest[kChains] = {};
  V highest[kChains] = {};
  for (int i = 0; i < kPoints; i += kWidth * kChains) {
#pragma GCC unroll 4
    for (int c = 0; c < kChains; ++c) {
      const V x = load<V>(from + i + c * kWidth);
      differences[c] += x - x;
      lowest[c] = x < lowest[c] ? x : lowest[c];
      highest[c] = x > highest[c] ? x : highest[c];
    }
  }
#pragma GCC unroll 4
  for (int c = 1; c < kChains; ++c) {
    differences[0] += differences[c];
    lowest[0] = lowest[c] < lowest[0] ? lowest[c] : lowest[0];
    highest[0] = highest[c] > highest[0] ? highest[c] : highest[0];
  }
  bool fits = all_zero(differences[0]);
  bool narrow = true;
  // Unrolled, as -O3 does, so that the lanes are read from registers and not stored to be read.
#pragma GCC unroll 8
  for (int i = 0; i < kWidth; ++i) {
    fits &= (lowest[0][i] > -2147483649.0) & (highest[0][i] < 2147483648.0);
    narrow &= (lowest[0][i] > -32769.0) & (highest[0][i] < 32768.0);
  }
  if (!fits) return Reach::kBeyond32Bits;
  using Converted = typename simd::Lanes<kBytes>::Doubles;
  using Int32s = typename simd::Lanes<kBytes>::Int32s;
  for (int i = 0; i < kPoints; i += kLanes<Converted>) {
    store(to + i, __builtin_convertvector(load<Converted>(from + i), Int32s));
  }
  return narrow ? Reach::kWithin16Bits : Reach::kWithin32Bits;
}

/// The sums as doubles, exactly.
template <int kBytes>
[[gnu::always_inline]] inline void widen_with(const std::int32_t* from, double* to) {
  using V = typename simd::Lanes<kBytes>::Doubles;
  using Int32s = typename simd::Lanes<kBytes>::Int32s;
  for (int i = 0; i < kPoints; i += kLanes<V>) {
    store(to + i, __builtin_convertvector(load<Int32s>(from + i), V));
  }
}

// The entry points of each instruction set: 16 bytes is SSE2 on x86-64 and NEON on arm64. Eight
// chains a block measured fastest on every path (four, and sixteen on AVX-512, slower): enough
// independent additions to cover their latency, and with the window and a product still within
// 16 registers.

void convolution_baseline(const double* left, const double* right, double* out) {
  convolution_sums_with<16, 8>(left, right, out);
}
Reach truncate_baseline(const double* from, std::int32_t* to) {
  return truncate_with<16>(from, to);
}
void widen_baseline(const std::int32_t* from, double* to) {
  widen_with<16>(from, to);
}

#if defined(__x86_64__)
[[VEXA_TARGET_AVX2]] void convolution_avx2(const double* left, const double* right, double* out) {
  convolution_sums_with<32, 8>(left, right, out);
}
[[VEXA_TARGET_AVX2]] Reach truncate_avx2(const double* from, std::int32_t* to) {
  return truncate_with<32>(from, to);
}
[[VEXA_TARGET_AVX2]] void widen_avx2(const std::int32_t* from, double* to) {
  widen_with<32>(from, to);
}

[[VEXA_TARGET_AVX512]] void convolution_avx512(const double* left, const double* right,
                                               double* out) {
  convolution_sums_with<64, 8>(left, right, out);
}
[[VEXA_TARGET_AVX512]] Reach truncate_avx512(const double* from, std::int32_t* to) {
  return truncate_with<64>(from, to);
}
[[VEXA_TARGET_AVX512]] void widen_avx512(const std::int32_t* from, double* to) {
  widen_with<64>(from, to);
}
#endif

}  // namespace

void convolution_sums(const double* left, const double* right, double* out) {
  const Padded<double> padded(right);
#if defined(__x86_64__)
  simd_variant(convolution_baseline, convolution_avx2, convolution_avx512)(left, padded.origin(),
                                                                           out);
#else
  convolution_baseline(left, padded.origin(), out);
#endif
}

namespace {

Reach truncate_to_int32(const double* from, std::int32_t* to) {
#if defined(__x86_64__)
  return simd_variant(truncate_baseline, truncate_avx2, truncate_avx512)(from, to);
#else
  return truncate_baseline(from, to);
#endif
}

void widen(const std::int32_t* from, double* to) {
#if defined(__x86_64__)
  simd_variant(widen_baseline, widen_avx2, widen_avx512)(from, to);
#else
  widen_baseline(from, to);
#endif
}

}  // namespace

bool integer_convolution_sums(const double* left, const double* right, double* out) {
  std::int32_t il[kPoints];
  std::int32_t ir[kPoints];
  const Reach left_reach = truncate_to_int32(left, il);
  if (left_reach == Reach::kBeyond32Bits) return false;
  const Reach right_reach = truncate_to_int32(right, ir);
  if (right_reach == Reach::kBeyond32Bits) return false;
  std::int32_t sums[kPoints];
  const bool narrow = left_reach == Reach::kWithin16Bits && right_reach == Reach::kWithin16Bits;
  if (!narrow || !halfword_convolution_sums(il, ir, sums)) wide_convolution_sums(il, ir, sums);
  widen(sums, out);
  return true;
}

}  // namespace vexa
