// The butterflies of one stage touch disjoint pairs of points, so within a stage they may run in
// any order and several at once without changing a bit; across stages the order stays. A stage
// whose span is a vector or more pairs contiguous runs of points; in one of a smaller span, both
// points of each butterfly lie in two neighbouring vectors, which are sorted into a vector of
// first points and one of second points and back. The first stage reads the input with its
// halves exchanged, and the last copy undoes the bit reversal and the exchange at once.

#include "signal/fourier_kernel.h"

#include <array>
#include <cstdint>
#include <utility>

#include "signal/checked_math.h"
#include "signal/simd_path.h"
#include "signal/simd_vector.h"
#include "signal/transform_constants.h"

namespace vexa {
namespace {

using simd::kLanes;
using simd::load;
using simd::splat;
using simd::store;

/// The index whose eight bits are those of k in reverse order.
constexpr int bit_reversed(int k) {
  int r = 0;
  for (int bit = 1; bit < kPoints; bit *= 2) r = r * 2 + ((k & bit) != 0 ? 1 : 0);
  return r;
}

/// For each output point of the uncentred transform, the point of the last stage it is: the
/// butterflies leave the points in bit-reversed order.
constexpr std::array<std::uint8_t, kPoints> kOutputSource = [] {
  std::array<std::uint8_t, kPoints> source{};
  for (int k = 0; k < kPoints; ++k) source[k] = static_cast<std::uint8_t>(bit_reversed(k));
  return source;
}();

/// The twiddle factors of every stage; the stage of span le1 holds its le1 factors from index
/// kPoints - 2 le1 on.
struct Twiddles {
  std::array<double, kPoints> re;
  std::array<double, kPoints> im;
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
  return table;
}

const Twiddles& twiddles(bool forward) {
  static const Twiddles kForward = tabulate(true);
  static const Twiddles kInverse = tabulate(false);
  return forward ? kForward : kInverse;
}

/// The two points of a butterfly: a and b of each part, read before anything is written.
struct Pair {
  double* a_re;
  double* a_im;
  double* b_re;
  double* b_im;
};

/// The butterflies of the lanes of (ar, ai) and (br, bi) with the twiddles (ur, ui), in place;
/// the forward transform halves.
template <class V, bool kForward>
[[gnu::always_inline]] inline void butterflies(V& ar, V& ai, V& br, V& bi, const V& ur,
                                               const V& ui) {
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

/// The butterflies of the lanes of from, written to to.
template <class V, bool kForward>
[[gnu::always_inline]] inline void butterflies(const Pair& from, const Pair& to, const V& ur,
                                               const V& ui) {
  V ar = load<V>(from.a_re);
  V ai = load<V>(from.a_im);
  V br = load<V>(from.b_re);
  V bi = load<V>(from.b_im);
  butterflies<V, kForward>(ar, ai, br, bi, ur, ui);
  store(to.b_re, br);
  store(to.b_im, bi);
  store(to.a_re, ar);
  store(to.a_im, ai);
}

/// The same butterflies from and to the same places.
template <class V, bool kForward>
[[gnu::always_inline]] inline void butterflies(const Pair& at, const V& ur, const V& ui) {
  butterflies<V, kForward>(at, at, ur, ui);
}

/// The pair of the points i and i + span of the arrays re and im.
[[gnu::always_inline]] inline Pair pair(double* re, double* im, int i, int span) {
  return {re + i, im + i, re + i + span, im + i + span};
}

/// The work area of one transform, in natural order.
struct Work {
  double* re;
  double* im;
};

/// The first stage (span 128), reading the input: from its halves exchanged when centred.
template <class V, bool kForward>
[[gnu::always_inline]] inline void first_stage(bool centred, const TransformArrays& arrays,
                                               const Work& work, const Twiddles& table) {
  constexpr int kSpan = kPoints / 2;
  const int a_from = centred ? kOrigin : 0;
  const int b_from = kOrigin - a_from;
  // The input is only read: the casts let it share the Pair of the work area.
  auto* in_re = const_cast<double*>(arrays.in_re);
  auto* in_im = const_cast<double*>(arrays.in_im);
  for (int j = 0; j < kSpan; j += kLanes<V>) {
    const Pair from = {in_re + a_from + j, in_im + a_from + j, in_re + b_from + j,
                       in_im + b_from + j};
    butterflies<V, kForward>(from, pair(work.re, work.im, j, kSpan), load<V>(&table.re[j]),
                             load<V>(&table.im[j]));
  }
}

/// A stage of span kSpan, at least the width of a vector: contiguous runs of points.
template <class V, bool kForward, int kSpan>
[[gnu::always_inline]] inline void natural_stage(const Work& work, const Twiddles& table) {
  constexpr int kFrom = kPoints - 2 * kSpan;
  static_assert(kSpan % kLanes<V> == 0);
  for (int group = 0; group < kPoints; group += 2 * kSpan) {
    for (int j = 0; j < kSpan; j += kLanes<V>) {
      butterflies<V, kForward>(pair(work.re, work.im, group + j, kSpan),
                               load<V>(&table.re[kFrom + j]), load<V>(&table.im[kFrom + j]));
    }
  }
}

/// The stages of spans kSpan and kSpan / 2, both at least the width of a vector, four vectors at
/// a time in registers: the first stage's butterflies on (a, c) and (b, d), then the second's on
/// (a, b) and (c, d), where a, b, c, d lie kSpan / 2 apart. Each point takes the operations of
/// the two stages in their order; the points are read and written once for both.
template <class V, bool kForward, int kSpan>
[[gnu::always_inline]] inline void natural_stage_pair(const Work& work, const Twiddles& table) {
  constexpr int kHalf = kSpan / 2;
  constexpr int kFrom = kPoints - 2 * kSpan;
  constexpr int kHalfFrom = kPoints - 2 * kHalf;
  static_assert(kHalf % kLanes<V> == 0);
  for (int group = 0; group < kPoints; group += 2 * kSpan) {
    for (int j = 0; j < kHalf; j += kLanes<V>) {
      double* re = work.re + group + j;
      double* im = work.im + group + j;
      V ar = load<V>(re);
      V ai = load<V>(im);
      V br = load<V>(re + kHalf);
      V bi = load<V>(im + kHalf);
      V cr = load<V>(re + kSpan);
      V ci = load<V>(im + kSpan);
      V dr = load<V>(re + kSpan + kHalf);
      V di = load<V>(im + kSpan + kHalf);
      butterflies<V, kForward>(ar, ai, cr, ci, load<V>(&table.re[kFrom + j]),
                               load<V>(&table.im[kFrom + j]));
      butterflies<V, kForward>(br, bi, dr, di, load<V>(&table.re[kFrom + j + kHalf]),
                               load<V>(&table.im[kFrom + j + kHalf]));
      const V ur = load<V>(&table.re[kHalfFrom + j]);
      const V ui = load<V>(&table.im[kHalfFrom + j]);
      butterflies<V, kForward>(ar, ai, br, bi, ur, ui);
      butterflies<V, kForward>(cr, ci, dr, di, ur, ui);
      store(re, ar);
      store(im, ai);
      store(re + kHalf, br);
      store(im + kHalf, bi);
      store(re + kSpan, cr);
      store(im + kSpan, ci);
      store(re + kSpan + kHalf, dr);
      store(im + kSpan + kHalf, di);
    }
  }
}

/// How a stage of span kSpan below the width kWidth sorts two neighbouring vectors (lanes 0 to
/// kWidth - 1 the first, the rest the second): first holds the lanes of the first points of its
/// butterflies, second those of the second points, and back how to put them together again.
template <int kWidth, int kSpan>
struct Sorting {
  static constexpr auto kSorted = [] {
    std::array<std::array<int, kWidth>, 2> sorted{};
    int counts[2] = {0, 0};
    for (int lane = 0; lane < 2 * kWidth; ++lane) {
      const int second = lane % (2 * kSpan) < kSpan ? 0 : 1;
      sorted[second][counts[second]++] = lane;
    }
    return sorted;
  }();
  static constexpr std::array<int, kWidth> kFirst = kSorted[0];
  static constexpr std::array<int, kWidth> kSecond = kSorted[1];
  /// Lanes 0 to kWidth - 1 take the first sorted vector, the rest the second.
  static constexpr auto kBack = [] {
    std::array<std::array<int, kWidth>, 2> back{};
    for (int rank = 0; rank < kWidth; ++rank) {
      back[kFirst[rank] / kWidth][kFirst[rank] % kWidth] = rank;
      back[kSecond[rank] / kWidth][kSecond[rank] % kWidth] = kWidth + rank;
    }
    return back;
  }();
  static constexpr std::array<int, kWidth> kBackFirst = kBack[0];
  static constexpr std::array<int, kWidth> kBackSecond = kBack[1];
};

/// The lanes kLanes of the concatenation of x and y.
template <const auto& kLanesOf, class V, std::size_t... I>
[[gnu::always_inline]] inline V pick(const V& x, const V& y, std::index_sequence<I...>) {
  return __builtin_shufflevector(x, y, kLanesOf[I]...);
}

/// A stage of span kSpan smaller than a vector: two neighbouring vectors hold whole butterflies.
template <class V, bool kForward, int kSpan>
[[gnu::always_inline]] inline void sorted_stage(const Work& work, const Twiddles& table) {
  constexpr int kWidth = kLanes<V>;
  constexpr int kFrom = kPoints - 2 * kSpan;
  using Sort = Sorting<kWidth, kSpan>;
  constexpr auto kAll = std::make_index_sequence<kWidth>{};
  V ur;
  V ui;
  for (int lane = 0; lane < kWidth; ++lane) {
    ur[lane] = table.re[kFrom + Sort::kFirst[lane] % (2 * kSpan)];
    ui[lane] = table.im[kFrom + Sort::kFirst[lane] % (2 * kSpan)];
  }
  for (int i = 0; i < kPoints; i += 2 * kWidth) {
    const V xr = load<V>(work.re + i);
    const V yr = load<V>(work.re + i + kWidth);
    const V xi = load<V>(work.im + i);
    const V yi = load<V>(work.im + i + kWidth);
    V ar = pick<Sort::kFirst>(xr, yr, kAll);
    V br = pick<Sort::kSecond>(xr, yr, kAll);
    V ai = pick<Sort::kFirst>(xi, yi, kAll);
    V bi = pick<Sort::kSecond>(xi, yi, kAll);
    butterflies<V, kForward>(ar, ai, br, bi, ur, ui);
    store(work.re + i, pick<Sort::kBackFirst>(ar, br, kAll));
    store(work.re + i + kWidth, pick<Sort::kBackSecond>(ar, br, kAll));
    store(work.im + i, pick<Sort::kBackFirst>(ai, bi, kAll));
    store(work.im + i + kWidth, pick<Sort::kBackSecond>(ai, bi, kAll));
  }
}

/// A stage of span kSpan, as the width of the vectors allows.
template <class V, bool kForward, int kSpan>
[[gnu::always_inline]] inline void stage(const Work& work, const Twiddles& table) {
  if constexpr (kSpan >= kLanes<V>) {
    natural_stage<V, kForward, kSpan>(work, table);
  } else {
    sorted_stage<V, kForward, kSpan>(work, table);
  }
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

/// One part of the output in natural order (exchanged by halves when centred) from the last
/// stage. Seen as w rows of kPoints / w points (w the width), the last stage's points go out by
/// columns: output point w c + d is point bit_reversed(d) + bit_reversed(w c), in the column
/// bit_reversed(w c) of the row that starts at bit_reversed(d). So w columns at a time are read
/// as a square of w vectors, rows in that order, transposed, and each column stored whole where
/// it goes: vectors moved instead of single points.
template <class V>
[[gnu::always_inline]] inline void copy_out_part(const double* from, double* out, int exchange) {
  constexpr int kWidth = kLanes<V>;
  for (int column = 0; column < kPoints / kWidth; column += kWidth) {
    V rows[kWidth];
#pragma GCC unroll 8
    for (int d = 0; d < kWidth; ++d) rows[d] = load<V>(from + kOutputSource[d] + column);
    transpose(rows);
#pragma GCC unroll 8
    for (int k = 0; k < kWidth; ++k) store(out + (kOutputSource[column + k] ^ exchange), rows[k]);
  }
}

/// The stages from span kSpan down to span 1 in order, two at a time while both are a vector
/// wide or wider.
template <class V, bool kForward, int kSpan>
[[gnu::always_inline]] inline void stages_from(const Work& work, const Twiddles& table) {
  if constexpr (kSpan >= 2 && kSpan / 2 >= kLanes<V>) {
    natural_stage_pair<V, kForward, kSpan>(work, table);
    if constexpr (kSpan >= 4) stages_from<V, kForward, kSpan / 4>(work, table);
  } else if constexpr (kSpan >= 1) {
    stage<V, kForward, kSpan>(work, table);
    if constexpr (kSpan >= 2) stages_from<V, kForward, kSpan / 2>(work, table);
  }
}

/// The output in natural order (exchanged by halves when centred) from the last stage.
template <class V>
[[gnu::always_inline]] inline void copy_out(bool centred, const TransformArrays& arrays,
                                            const Work& work) {
  const int exchange = centred ? kOrigin : 0;
  copy_out_part<V>(work.re, arrays.out_re, exchange);
  copy_out_part<V>(work.im, arrays.out_im, exchange);
}

template <class V, bool kForward>
[[gnu::always_inline]] inline void transform(bool centred, const TransformArrays& arrays,
                                             const Twiddles& table) {
  const Work work = {arrays.work_re, arrays.work_im};
  first_stage<V, kForward>(centred, arrays, work, table);
  stages_from<V, kForward, kPoints / 4>(work, table);
  copy_out<V>(centred, arrays, work);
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
