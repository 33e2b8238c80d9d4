// The transform and the convolution sums alone, without the progress texts and the copies of the
// handlers, on the vector path VEXA_SIMD chooses (shown as each benchmark's label): the figures
// bench/compare.py sets beside numpy's and Octave's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "interp/workspace.h"
#include "operands.h"
#include "signal/convolution_kernel.h"
#include "signal/fourier_kernel.h"
#include "signal/simd_path.h"

namespace {

using vexa::kPoints;
using vexa::SignalArray;

using vexa::bench::operand;

void label(benchmark::State& state) {
  state.SetLabel(vexa::simd_path_name(vexa::simd_path()));
}

void BM_Transform(benchmark::State& state, bool forward) {
  const SignalArray x = operand(1.0);
  SignalArray y;
  SignalArray work;
  const vexa::TransformArrays arrays = {x.re.data(), x.im.data(),    y.re.data(),
                                        y.im.data(), work.re.data(), work.im.data()};
  for (auto _ : state) {
    vexa::radix2_transform(forward, true, arrays);
    benchmark::DoNotOptimize(y);
    benchmark::ClobberMemory();
  }
  label(state);
}
BENCHMARK_CAPTURE(BM_Transform, FT, true)->Name("FT");
BENCHMARK_CAPTURE(BM_Transform, IFT, false)->Name("IFT");

void BM_Convolution(benchmark::State& state) {
  const SignalArray l = operand(3.0);
  const SignalArray r = operand(2.0);
  SignalArray y;
  for (auto _ : state) {
    vexa::convolution_sums(l.re.data(), r.re.data(), y.re.data());
    benchmark::DoNotOptimize(y);
    benchmark::ClobberMemory();
  }
  label(state);
}
BENCHMARK(BM_Convolution)->Name("CONV");

void BM_Correlation(benchmark::State& state) {
  const SignalArray l = operand(3.0);
  const SignalArray r = operand(2.0);
  SignalArray reversed;
  SignalArray y;
  for (auto _ : state) {
    std::reverse_copy(l.re.begin(), l.re.end(), reversed.re.begin());
    vexa::convolution_sums(reversed.re.data(), r.re.data(), y.re.data());
    benchmark::DoNotOptimize(y);
    benchmark::ClobberMemory();
  }
  label(state);
}
BENCHMARK(BM_Correlation)->Name("CORR");

/// FAST CONV of operands scaled by scale: up to a few hundred the values fit in 16 bits and take
/// pairs of terms at once, in the millions they take the 32-bit sums.
void BM_FastConvolution(benchmark::State& state, double scale) {
  const SignalArray l = operand(1.5 * scale);
  const SignalArray r = operand(scale);
  SignalArray y;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vexa::integer_convolution_sums(l.re.data(), r.re.data(), y.re.data()));
    benchmark::ClobberMemory();
  }
  label(state);
}
BENCHMARK_CAPTURE(BM_FastConvolution, FAST_CONV, 200.0)->Name("FAST_CONV");
BENCHMARK_CAPTURE(BM_FastConvolution, FAST_CONV_WIDE, 2e6)->Name("FAST_CONV_WIDE");

}  // namespace
