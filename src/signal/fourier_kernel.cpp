// The butterflies of one stage touch disjoint pairs of points, so within a stage they may run in
// any order and several at once without changing a bit; across stages the order stays. The
// points are kept in registers for several stages at a time, a few vectors of each part, so that
// the transform reads and writes its 256 points only three or four times in all.
//
// The first pass takes the stages of the spans 128 down to the block size (32 or 64): after them,
// the blocks of that many points are transformed separately. It reads the input (its halves
// exchanged when centred) and ends by transposing each square of vectors, so that in the work
// area a vector holds the same point of several blocks. The later stages, of spans below the
// block size, then pair whole vectors there with one twiddle factor for all lanes, and the last
// pass writes each vector straight to its place in the output: the blocks sit in the lanes in
// bit-reversed order, so the bit reversal of a point's index moves vectors and not single points.

#include "signal/fourier_kernel.h"

#include <array>
#include <utility>

#include "signal/checked_math.h"
#include "signal/simd_path.h"
#include "signal/simd_vector.h"
#include "signal/transform_constants.h"

namespace vexa {
namespace {

using simd::kLanes;
using simd::load;
using simd::store;

/// log2 of a power of two.
constexpr int log2_of(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

/// For each k below n (a power of two), the index whose log2 n bits are those of k in reverse
/// order.
template <int kN>
inline constexpr std::array<int, kN> kReversed = [] {
  std::array<int, kN> reversed{};
  for (int k = 0; k < kN; ++k) {
    int r = 0;
    for (int bit = 1; bit < kN; bit *= 2) r = r * 2 + ((k & bit) != 0 ? 1 : 0);
    reversed[k] = r;
  }
  return reversed;
}();

/// The largest span whose stages pair whole vectors of one point of several blocks.
inline constexpr int kPairedSpan = 32;

/// The twiddle factors of every stage; the stage of span le1 holds its le1 factors from index
/// kPoints - 2 le1 on, on cache lines so that no vector of them spans two.
struct alignas(64) Twiddles {
  std::array<double, kPoints> re;
  std::array<double, kPoints> im;
  /// The factors of the spans up to kPairedSpan, each twice over: the 16-byte vector that holds
  /// one factor in both lanes, which SSE2 cannot load with one instruction from re or im.
  std::array<double, 4 * kPairedSpan> paired_re;
  std::array<double, 4 * kPairedSpan> paired_im;
};

/// The factors as each stage advances them: one cos and one sin of pi / le1, then a complex
/// multiplication per step, rounded as written.
Twiddles tabulate(bool forward) {
  Twiddles table{};
  for (int le1 = kPoints / 2; le1 >= 1; le1 /= 2) {
    const double theta = kPi / le1;
    const double wr = checked_cos(theta);
    const double wi = forward ? -checked_sin(theta) : checked_sin(theta);
    double ur = 1.0;
    double ui = 0.0;
    for (int j = 0; j < le1; ++j) {
      table.re[kPoints - 2 * le1 + j] = ur;
      table.im[kPoints - 2 * le1 + j] = ui;
      const double t = ur;
      ur = t * wr - ui * wi;
      ui = ui * wr + t * wi;
    }
  }
  for (int k = 0; k < 2 * kPairedSpan; ++k) {
    const int from = kPoints - 2 * kPairedSpan + k;
    table.paired_re[2 * k] = table.paired_re[2 * k + 1] = table.re[from];
    table.paired_im[2 * k] = table.paired_im[2 * k + 1] = table.im[from];
  }
  return table;
}

const Twiddles& twiddles(bool forward) {
  static const Twiddles kForward = tabulate(true);
  static const Twiddles kInverse = tabulate(false);
  return forward ? kForward : kInverse;
}

/// The butterflies of the lanes of (ar, ai) and (br, bi) with the twiddles (ur, ui), in place;
/// the forward transform halves. The twiddles U are a vector of one factor a lane or a double
/// for every lane (which the compiler takes straight from memory as a broadcast operand).
template <class V, bool kForward, class U>
[[gnu::always_inline]] inline void butterflies(V& ar, V& ai, V& br, V& bi, const U& ur,
                                               const U& ui) {
  const V tr = br + ar;
  const V ti = bi + ai;
  const V dr = ar - br;
  const V di = ai - bi;
  if constexpr (kForward) {
    br = (ur * dr - ui * di) * 0.5;
    bi = (ui * dr + ur * di) * 0.5;
    ar = tr * 0.5;
    ai = ti * 0.5;
  } else {
    br = ur * dr - ui * di;
    bi = ui * dr + ur * di;
    ar = tr;
    ai = ti;
  }
}

/// The lanes kLanes of the concatenation of x and y.
template <const auto& kLanesOf, class V, std::size_t... I>
[[gnu::always_inline]] inline V pick(const V& x, const V& y, std::index_sequence<I...>) {
  return __builtin_shufflevector(x, y, kLanesOf[I]...);
}

/// How one level of an in-register transpose of kWidth vectors combines rows i and i + kHalf (i
/// without the bit kHalf): the lanes of the two kHalf-wide blocks off the diagonal change places.
template <int kWidth, int kHalf>
struct Transposing {
  static constexpr auto kLow = [] {
    std::array<int, kWidth> lanes{};
    for (int lane = 0; lane < kWidth; ++lane) {
      lanes[lane] = (lane & kHalf) != 0 ? kWidth + lane - kHalf : lane;
    }
    return lanes;
  }();
  static constexpr auto kHigh = [] {
    std::array<int, kWidth> lanes{};
    for (int lane = 0; lane < kWidth; ++lane) {
      lanes[lane] = (lane & kHalf) != 0 ? kWidth + lane : lane + kHalf;
    }
    return lanes;
  }();
};

/// Transposes the square of rows (row r, lane k) into (row k, lane r), level by level.
template <class V, int kHalf = kLanes<V> / 2>
[[gnu::always_inline]] inline void transpose(V (&rows)[kLanes<V>]) {
  constexpr int kWidth = kLanes<V>;
  using Level = Transposing<kWidth, kHalf>;
  constexpr auto kAll = std::make_index_sequence<kWidth>{};
#pragma GCC unroll 8
  for (int i = 0; i < kWidth; ++i) {
    if ((i & kHalf) != 0) continue;
    const V low = pick<Level::kLow>(rows[i], rows[i + kHalf], kAll);
    rows[i + kHalf] = pick<Level::kHigh>(rows[i], rows[i + kHalf], kAll);
    rows[i] = low;
  }
  if constexpr (kHalf > 1) transpose<V, kHalf / 2>(rows);
}

/// The points of each part in registers, point m at m strides from the first: in natural order
/// (the first pass) a vector holds consecutive points with their own twiddle factors, in the
/// transposed work area one point of several blocks, which share one factor.
template <class V, int kCount>
struct Points {
  V re[kCount];
  V im[kCount];
};

/// One twiddle factor of each lane, or one for all lanes (U a double).
template <class U>
struct Factor {
  U re;
  U im;
};

/// The twiddle factors of the stage of span kSpan for the point at index within its block: a
/// vector of consecutive factors or, when kShared, the one factor of every lane (a double that
/// the compiler broadcasts, or on 16-byte vectors the factor stored twice).
template <class V, bool kShared, int kSpan>
[[gnu::always_inline]] inline auto twiddle(const Twiddles& table, int index) {
  const int at = kPoints - 2 * kSpan + index % kSpan;
  if constexpr (kShared && kLanes<V> == 2) {
    static_assert(kSpan <= kPairedSpan);
    const int paired = 2 * (at - (kPoints - 2 * kPairedSpan));
    return Factor<V>{load<V>(&table.paired_re[paired]), load<V>(&table.paired_im[paired])};
  } else if constexpr (kShared) {
    return Factor<double>{table.re[at], table.im[at]};
  } else {
    return Factor<V>{load<V>(&table.re[at]), load<V>(&table.im[at])};
  }
}

/// One stage on the points in registers: the butterflies of the vectors kApart apart.
template <class V, bool kForward, bool kShared, int kCount, int kStride, int kApart>
[[gnu::always_inline]] inline void level(Points<V, kCount>& p, const Twiddles& table, int first) {
#pragma GCC unroll 8
  for (int m = 0; m < kCount; ++m) {
    if ((m & kApart) != 0) continue;
    const auto u = twiddle<V, kShared, kApart * kStride>(table, first + m * kStride);
    butterflies<V, kForward>(p.re[m], p.im[m], p.re[m + kApart], p.im[m + kApart], u.re, u.im);
  }
}

/// The stages of spans kCount / 2 stride down to stride on the points in registers, in order.
template <class V, bool kForward, bool kShared, int kCount, int kStride, int kApart = kCount / 2>
[[gnu::always_inline]] inline void levels(Points<V, kCount>& p, const Twiddles& table, int first) {
  level<V, kForward, kShared, kCount, kStride, kApart>(p, table, first);
  if constexpr (kApart > 1)
    levels<V, kForward, kShared, kCount, kStride, kApart / 2>(p, table, first);
}

/// The shape of one path's passes: kBlocks blocks of kBlock points after the first pass, at most
/// kFused stages in registers at once.
template <class V>
struct Shape {
  static constexpr int kWidth = kLanes<V>;
  /// Eight vectors of each part in registers where there are 32 of them, else four.
  static constexpr int kFused = kWidth >= 8 ? 3 : 2;
  static constexpr int kBlocks = 1 << kFused;
  static constexpr int kBlock = kPoints / kBlocks;
  /// The sets of kWidth blocks, one in each lane, that the work area holds one after another.
  static constexpr int kSets = kBlocks / kWidth;
  static_assert(kSets >= 1 && kBlock >= kWidth && kBlock / 2 <= kPairedSpan);
  /// The vector of point q of set s in the work area, as its first double.
  static constexpr int at(int set, int q) { return (set * kBlock + q) * kWidth; }
};

/// Where the passes read and write.
struct Places {
  const double* in_re;
  const double* in_im;
  double* work_re;
  double* work_im;
  double* out_re;
  double* out_im;
  int exchange;  ///< kOrigin when centred, else 0: added modulo kPoints to input and output
};

/// The stages of spans 128 down to kBlock from the input, then each square of kWidth vectors
/// (the same kWidth points of kWidth blocks) transposed into the work area: lane l of a set s
/// holds block kReversed[s kWidth + l].
template <class V, bool kForward>
[[gnu::always_inline]] inline void first_pass(const Places& at, const Twiddles& table) {
  using S = Shape<V>;
  constexpr int kWidth = S::kWidth;
  for (int j = 0; j < S::kBlock; j += kWidth) {
    Points<V, S::kBlocks> p;
#pragma GCC unroll 8
    for (int m = 0; m < S::kBlocks; ++m) {
      p.re[m] = load<V>(at.in_re + ((j + m * S::kBlock) ^ at.exchange));
      p.im[m] = load<V>(at.in_im + ((j + m * S::kBlock) ^ at.exchange));
    }
    levels<V, kForward, false, S::kBlocks, S::kBlock>(p, table, j);
#pragma GCC unroll 4
    for (int set = 0; set < S::kSets; ++set) {
      V re[kWidth];
      V im[kWidth];
#pragma GCC unroll 8
      for (int l = 0; l < kWidth; ++l) {
        re[l] = p.re[kReversed<S::kBlocks>[set * kWidth + l]];
        im[l] = p.im[kReversed<S::kBlocks>[set * kWidth + l]];
      }
      transpose(re);
      transpose(im);
#pragma GCC unroll 8
      for (int q = 0; q < kWidth; ++q) {
        store(at.work_re + S::at(set, j + q), re[q]);
        store(at.work_im + S::at(set, j + q), im[q]);
      }
    }
  }
}

/// The kLevels stages from span kSpan down in the work area; the pass that ends with span 1
/// writes each vector to the output: point q of set s, the lanes l of output points
/// kReversed[q] kBlocks + s kWidth + l.
template <class V, bool kForward, int kSpan, int kLevels>
[[gnu::always_inline]] inline void work_pass(const Places& at, const Twiddles& table) {
  using S = Shape<V>;
  constexpr int kCount = 1 << kLevels;
  constexpr int kStride = kSpan * 2 / kCount;
  constexpr bool kLast = kStride == 1;
  for (int set = 0; set < S::kSets; ++set) {
    for (int group = 0; group < S::kBlock; group += 2 * kSpan) {
      for (int first = group; first < group + kStride; ++first) {
        Points<V, kCount> p;
#pragma GCC unroll 8
        for (int m = 0; m < kCount; ++m) {
          p.re[m] = load<V>(at.work_re + S::at(set, first + m * kStride));
          p.im[m] = load<V>(at.work_im + S::at(set, first + m * kStride));
        }
        levels<V, kForward, true, kCount, kStride>(p, table, first);
#pragma GCC unroll 8
        for (int m = 0; m < kCount; ++m) {
          if constexpr (kLast) {
            const int to =
                (kReversed<S::kBlock>[first + m * kStride] * S::kBlocks + set * S::kWidth) ^
                at.exchange;
            store(at.out_re + to, p.re[m]);
            store(at.out_im + to, p.im[m]);
          } else {
            store(at.work_re + S::at(set, first + m * kStride), p.re[m]);
            store(at.work_im + S::at(set, first + m * kStride), p.im[m]);
          }
        }
      }
    }
  }
}

/// The stages from span kSpan down to span 1 in the work area, as many at a time as the
/// registers hold.
template <class V, bool kForward, int kSpan>
[[gnu::always_inline]] inline void work_passes(const Places& at, const Twiddles& table) {
  constexpr int kLeft = log2_of(kSpan) + 1;
  constexpr int kLevels = kLeft < Shape<V>::kFused ? kLeft : Shape<V>::kFused;
  work_pass<V, kForward, kSpan, kLevels>(at, table);
  if constexpr (kLeft > kLevels) work_passes<V, kForward, (kSpan >> kLevels)>(at, table);
}

template <class V, bool kForward>
[[gnu::always_inline]] inline void transform(bool centred, const TransformArrays& arrays,
                                             const Twiddles& table) {
  const Places at = {arrays.in_re,  arrays.in_im,  arrays.work_re,       arrays.work_im,
                     arrays.out_re, arrays.out_im, centred ? kOrigin : 0};
  first_pass<V, kForward>(at, table);
  work_passes<V, kForward, Shape<V>::kBlock / 2>(at, table);
}

template <int kBytes>
[[gnu::always_inline]] inline void transform_with(bool forward, bool centred,
                                                  const TransformArrays& arrays) {
  using V = typename simd::Lanes<kBytes>::Doubles;
  if (forward) {
    transform<V, true>(centred, arrays, twiddles(true));
  } else {
    transform<V, false>(centred, arrays, twiddles(false));
  }
}

void transform_baseline(bool forward, bool centred, const TransformArrays& arrays) {
  transform_with<16>(forward, centred, arrays);
}

#if defined(__x86_64__)
[[VEXA_TARGET_AVX2]] void transform_avx2(bool forward, bool centred,
                                         const TransformArrays& arrays) {
  transform_with<32>(forward, centred, arrays);
}

[[VEXA_TARGET_AVX512]] void transform_avx512(bool forward, bool centred,
                                             const TransformArrays& arrays) {
  transform_with<64>(forward, centred, arrays);
}
#endif

}  // namespace

void radix2_transform(bool forward, bool centred, const TransformArrays& arrays) {
#if defined(__x86_64__)
  simd_variant(transform_baseline, transform_avx2, transform_avx512)(forward, centred, arrays);
#else
  transform_baseline(forward, centred, arrays);
#endif
}

}  // namespace vexa
