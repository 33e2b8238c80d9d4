// The butterflies of one stage touch disjoint pairs of points, so within a stage they may run in
// any order and several at once without changing a bit; across stages the order stays. The first
// five stages pair points at least 8 apart, contiguous runs in natural order. For the last three
// the points are transposed into 8 rows of 32 (point 8 r + c at 32 c + r), where their butterflies
// pair whole rows. The first stage reads the input with its halves exchanged, and the last copy
// undoes the transposition, the bit reversal and the exchange at once.

#include "signal/fourier_kernel.h"

#include <array>
#include <cstdint>

#include "signal/checked_math.h"
#include "signal/simd_path.h"
#include "signal/simd_vector.h"
#include "signal/transform_constants.h"

// No vector crosses a call boundary: every function taking one is inlined into the entry point
// compiled for its instruction set, so the ABI note on vector arguments does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace vexa {
namespace {

using simd::kLanes;
using simd::load;
using simd::splat;
using simd::store;

constexpr int kRowLength = 32;
constexpr int kRows = kPoints / kRowLength;

/// Where point p sits in the transposed layout.
constexpr int transposed(int p) {
  return (p % kRows) * kRowLength + p / kRows;
}

/// The index whose eight bits are those of k in reverse order.
constexpr int bit_reversed(int k) {
  int r = 0;
  for (int bit = 1; bit < kPoints; bit *= 2) r = r * 2 + ((k & bit) != 0 ? 1 : 0);
  return r;
}

/// For each output point of the uncentred transform, its place in the transposed layout after
/// the last stage: the butterflies leave the points in bit-reversed order.
constexpr std::array<std::uint8_t, kPoints> kOutputSource = [] {
  std::array<std::uint8_t, kPoints> source{};
  for (int k = 0; k < kPoints; ++k)
    source[k] = static_cast<std::uint8_t>(transposed(bit_reversed(k)));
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

/// Butterflies of the lanes of from with the twiddles (ur, ui), written to to; the forward
/// transform halves.
template <class V, bool kForward>
[[gnu::always_inline]] inline void butterflies(const Pair& from, const Pair& to, V ur, V ui) {
  const V ar = load<V>(from.a_re);
  const V ai = load<V>(from.a_im);
  const V br = load<V>(from.b_re);
  const V bi = load<V>(from.b_im);
  const V tr = br + ar;
  const V ti = bi + ai;
  const V dr = ar - br;
  const V di = ai - bi;
  if constexpr (kForward) {
    store(to.b_re, (ur * dr - ui * di) * 0.5);
    store(to.b_im, (ui * dr + ur * di) * 0.5);
    store(to.a_re, tr * 0.5);
    store(to.a_im, ti * 0.5);
  } else {
    store(to.b_re, ur * dr - ui * di);
    store(to.b_im, ui * dr + ur * di);
    store(to.a_re, tr);
    store(to.a_im, ti);
  }
}

/// The same butterflies from and to the same places.
template <class V, bool kForward>
[[gnu::always_inline]] inline void butterflies(const Pair& at, V ur, V ui) {
  butterflies<V, kForward>(at, at, ur, ui);
}

/// The pair of the points i and i + span of the arrays re and im.
[[gnu::always_inline]] inline Pair pair(double* re, double* im, int i, int span) {
  return {re + i, im + i, re + i + span, im + i + span};
}

/// The work arrays of one transform.
struct Work {
  double* re;  // natural order
  double* im;
  double* rows_re;  // transposed
  double* rows_im;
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

/// A stage of span kSpan (at least the width of a vector) on the natural order.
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

/// The natural order copied into the transposed one.
[[gnu::always_inline]] inline void transpose(const Work& work) {
  for (int r = 0; r < kRowLength; ++r) {
    for (int c = 0; c < kRows; ++c) {
      work.rows_re[c * kRowLength + r] = work.re[r * kRows + c];
      work.rows_im[c * kRowLength + r] = work.im[r * kRows + c];
    }
  }
}

/// A stage of span kSpan (4, 2 or 1) on the transposed order: row c pairs with row c + kSpan,
/// all of its points with the twiddle of c.
template <class V, bool kForward, int kSpan>
[[gnu::always_inline]] inline void row_stage(const Work& work, const Twiddles& table) {
  constexpr int kFrom = kPoints - 2 * kSpan;
  for (int c = 0; c < kRows; ++c) {
    const int j = c % (2 * kSpan);
    if (j >= kSpan) continue;
    const V ur = splat<V>(table.re[kFrom + j]);
    const V ui = splat<V>(table.im[kFrom + j]);
    for (int r = 0; r < kRowLength; r += kLanes<V>) {
      butterflies<V, kForward>(
          pair(work.rows_re, work.rows_im, c * kRowLength + r, kSpan * kRowLength), ur, ui);
    }
  }
}

/// The output in natural order (exchanged by halves when centred) from the transposed layout.
[[gnu::always_inline]] inline void copy_out(bool centred, const TransformArrays& arrays,
                                            const Work& work) {
  const int exchange = centred ? kOrigin : 0;
  for (int i = 0; i < kPoints; ++i) {
    const int from = kOutputSource[i ^ exchange];
    arrays.out_re[i] = work.rows_re[from];
    arrays.out_im[i] = work.rows_im[from];
  }
}

template <class V, bool kForward>
[[gnu::always_inline]] inline void transform(bool centred, const TransformArrays& arrays,
                                             const Twiddles& table) {
  alignas(64) double rows_re[kPoints];
  alignas(64) double rows_im[kPoints];
  const Work work = {arrays.work_re, arrays.work_im, rows_re, rows_im};
  first_stage<V, kForward>(centred, arrays, work, table);
  natural_stage<V, kForward, 64>(work, table);
  natural_stage<V, kForward, 32>(work, table);
  natural_stage<V, kForward, 16>(work, table);
  natural_stage<V, kForward, 8>(work, table);
  transpose(work);
  row_stage<V, kForward, 4>(work, table);
  row_stage<V, kForward, 2>(work, table);
  row_stage<V, kForward, 1>(work, table);
  copy_out(centred, arrays, work);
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
  switch (simd_path()) {
    case SimdPath::kAvx512:
      return transform_avx512(forward, centred, arrays);
    case SimdPath::kAvx2:
      return transform_avx2(forward, centred, arrays);
    case SimdPath::kBaseline:
      break;
  }
#endif
  transform_baseline(forward, centred, arrays);
}

}  // namespace vexa
