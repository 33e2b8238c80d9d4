// The plain loops of plain_loops.cpp doing the work of kernel_bench.cpp's FT, IFT, CONV and CORR:
// the same inputs, the same outputs bit for bit (checked before timing; a difference stops the
// benchmark with an error).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "interp/workspace.h"
#include "operands.h"
#include "plain_loops.h"
#include "signal/convolution_kernel.h"
#include "signal/fourier_kernel.h"
#include "signal/transform_constants.h"

namespace {

using vexa::kOrigin;
using vexa::kPoints;
using vexa::SignalArray;

using vexa::bench::operand;

bool same_bits(const SignalArray& a, const SignalArray& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

/// x with its halves exchanged: the centred transform's way in and out.
void exchange_halves(SignalArray& x) {
  std::rotate(x.re.begin(), x.re.begin() + kOrigin, x.re.end());
  std::rotate(x.im.begin(), x.im.begin() + kOrigin, x.im.end());
}

/// The centred transform by the plain loops, as VEXA's FT and IFT take it.
void plain_centred(bool forward, const SignalArray& x, SignalArray& y) {
  y = x;
  exchange_halves(y);
  vexa::bench::plain_transform(forward ? 1 : -1, y.re.data(), y.im.data());
  exchange_halves(y);
}

void BM_PlainTransform(benchmark::State& state, bool forward) {
  const SignalArray x = operand(1.0);
  SignalArray y;
  SignalArray vexa_y;
  SignalArray work;
  vexa::radix2_transform(forward, true,
                         {x.re.data(), x.im.data(), vexa_y.re.data(), vexa_y.im.data(),
                          work.re.data(), work.im.data()});
  plain_centred(forward, x, y);
  if (!same_bits(y, vexa_y)) state.SkipWithError("the plain loops' bits differ from VEXA's");
  for (auto _ : state) {
    plain_centred(forward, x, y);
    benchmark::DoNotOptimize(y);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_PlainTransform, PLAIN_FT, true)->Name("PLAIN_FT");
BENCHMARK_CAPTURE(BM_PlainTransform, PLAIN_IFT, false)->Name("PLAIN_IFT");

void BM_PlainConvolution(benchmark::State& state, bool reversed) {
  SignalArray l = operand(3.0);
  const SignalArray r = operand(2.0);
  SignalArray y;
  SignalArray vexa_y;
  SignalArray flipped;
  if (reversed) std::reverse_copy(l.re.begin(), l.re.end(), flipped.re.begin());
  vexa::convolution_sums(reversed ? flipped.re.data() : l.re.data(), r.re.data(), vexa_y.re.data());
  vexa::bench::plain_convolution(reversed ? flipped.re.data() : l.re.data(), r.re.data(),
                                 y.re.data());
  if (std::memcmp(&y.re, &vexa_y.re, sizeof y.re) != 0) {
    state.SkipWithError("the plain loops' bits differ from VEXA's");
  }
  for (auto _ : state) {
    const double* left = l.re.data();
    if (reversed) {
      std::reverse_copy(l.re.begin(), l.re.end(), flipped.re.begin());
      left = flipped.re.data();
    }
    vexa::bench::plain_convolution(left, r.re.data(), y.re.data());
    benchmark::DoNotOptimize(y);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_PlainConvolution, PLAIN_CONV, false)->Name("PLAIN_CONV");
BENCHMARK_CAPTURE(BM_PlainConvolution, PLAIN_CORR, true)->Name("PLAIN_CORR");

}  // namespace
