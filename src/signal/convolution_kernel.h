#pragma once
// The sums of CONV and CORR over 256 points each, several outputs at a time: each output keeps
// its terms in the defined order and each term its rounding, so every path gives the same bits.

#include <utility>

#include "interp/workspace.h"

namespace vexa {

/// The sum index of result point 0: the full convolution has the sums 0 to 510, of which the
/// 256 central ones are kept.
inline constexpr int kFirstSum = kPoints / 2;
/// One past the sum index of result point 255.
inline constexpr int kEndSum = kFirstSum + kPoints;

/// Runs the groups of steps of a block of kChains staggered chains of kWidth sums each, the
/// block's sums from s0 on, s0 a multiple of kChains kWidth from kFirstSum on. At step t chain k
/// takes its term t + k kWidth, so that every chain reads the same right values; a group is the
/// kWidth steps from a multiple t0 of kWidth. group.template operator()<kFrom, kTo>(t0) runs the
/// group from t0 for the chains kFrom to kTo - 1, each group in order. In a block of the first
/// half chain k starts with the group of its term 0 (t0 = -k kWidth) and every chain ends with
/// the group of t0 = s0, whose last step takes term s0 + k kWidth + kWidth - 1 of chain k; in a
/// block of the second half every chain starts with the group of t0 = s0 - 256, and chain k
/// ends with the group of its term 255. A chain so takes, beyond each of its sums' own terms,
/// only terms whose right index lies outside the operand.
template <int kWidth, int kChains, class Group>
[[gnu::always_inline]] inline void staggered_groups(int s0, Group&& group) {
  static_assert(kPoints % (kWidth * kChains) == 0 && kFirstSum % (kWidth * kChains) == 0);
  constexpr auto kRamp = std::make_integer_sequence<int, kChains - 1>{};
  // The lambdas here and those of the kernels are always inlined, at every optimisation level,
  // so that their vectors stay inside the function compiled for one instruction set.
  if (s0 < kPoints) {
    const auto ramp_in = [&]<int... kQ>(std::integer_sequence<int, kQ...>)
        __attribute__((always_inline)) {
      (group.template operator()<kChains - 1 - kQ, kChains>((kQ + 1 - kChains) * kWidth), ...);
    };
    ramp_in(kRamp);
    for (int t0 = 0; t0 <= s0; t0 += kWidth) group.template operator()<0, kChains>(t0);
  } else {
    constexpr int kAllEnd = kPoints - (kChains - 1) * kWidth;
    for (int t0 = s0 - kPoints; t0 < kAllEnd; t0 += kWidth) {
      group.template operator()<0, kChains>(t0);
    }
    const auto ramp_out = [&]<int... kQ>(std::integer_sequence<int, kQ...>)
        __attribute__((always_inline)) {
      (group.template operator()<0, kChains - 1 - kQ>(kAllEnd + kQ * kWidth), ...);
    };
    ramp_out(kRamp);
  }
}

/// out[s - 128] = sum of right[s - j] * left[j] for s = 128..383, over the j with both indices
/// in 0..255, each product added to the sum so far in increasing j, starting from 0.0.
void convolution_sums(const double* left, const double* right, double* out);

/// The sums of convolution_sums for the values truncated toward zero to 32-bit integers, products
/// and sums taken modulo 2^32, each written as its signed value; false, with out untouched,
/// when a value does not truncate to a signed 32-bit integer (NaN and the infinities do not).
bool integer_convolution_sums(const double* left, const double* right, double* out);

}  // namespace vexa
