// Time of every signal operation on full arrays, as the evaluator calls it: operands in the
// operand buffers, the result in a temporary. The message line goes to a layer that is not
// loaded, so its cost here is that of composing the line.

#include <benchmark/benchmark.h>

#include <cmath>

#include "interp/workspace.h"
#include "operands.h"
#include "signal/arithmetic.h"
#include "signal/calculus.h"
#include "signal/convolution.h"
#include "signal/fourier.h"
#include "signal/pointwise.h"
#include "signal/polar.h"

namespace {

using vexa::kPoints;
using vexa::SignalArray;
using vexa::workspace;

using vexa::bench::operand;

/// Sets the modes and runs a binary handler on fresh operands at each iteration.
void run_binary(benchmark::State& state, vexa::BinaryHandler handler, std::int16_t complex_mode,
                std::int16_t fast_conv = 0) {
  const SignalArray left = operand(3.0);
  const SignalArray right = operand(2.0);
  for (auto _ : state) {
    workspace.complex_flag = complex_mode;
    workspace.fast_conv_flag = fast_conv;
    workspace.operand_buffer1 = left;
    workspace.operand_buffer2 = right;
    handler(workspace.operand_buffer1, workspace.operand_buffer2, workspace.array_stack.temp[0]);
    benchmark::DoNotOptimize(workspace.array_stack.temp[0]);
  }
  workspace.complex_flag = 0;
  workspace.fast_conv_flag = 0;
}

void run_unary(benchmark::State& state, vexa::UnaryHandler handler, std::int16_t complex_mode) {
  const SignalArray x = operand(1.0);
  for (auto _ : state) {
    workspace.complex_flag = complex_mode;
    workspace.operand_buffer1 = x;
    handler(workspace.operand_buffer1, workspace.array_stack.temp[0]);
    benchmark::DoNotOptimize(workspace.array_stack.temp[0]);
  }
  workspace.complex_flag = 0;
}

void BM_Power(benchmark::State& state) {
  const SignalArray x = operand(1.0);
  for (auto _ : state) {
    workspace.operand_buffer1 = x;
    vexa::power(2.5, workspace.operand_buffer1, workspace.array_stack.temp[0]);
    benchmark::DoNotOptimize(workspace.array_stack.temp[0]);
  }
}
BENCHMARK(BM_Power);

BENCHMARK_CAPTURE(run_binary, sum, vexa::sum, 0);
BENCHMARK_CAPTURE(run_binary, complex_sum, vexa::sum, 1);
BENCHMARK_CAPTURE(run_binary, difference, vexa::difference, 0);
BENCHMARK_CAPTURE(run_binary, complex_difference, vexa::difference, 1);
BENCHMARK_CAPTURE(run_binary, product, vexa::product, 0);
BENCHMARK_CAPTURE(run_binary, complex_product, vexa::product, 1);
BENCHMARK_CAPTURE(run_binary, quotient, vexa::quotient, 0);
BENCHMARK_CAPTURE(run_binary, complex_quotient, vexa::quotient, 1);
BENCHMARK_CAPTURE(run_binary, convolution, vexa::convolution, 0, 0);
BENCHMARK_CAPTURE(run_binary, fast_convolution, vexa::convolution, 0, 1);
BENCHMARK_CAPTURE(run_binary, correlation, vexa::correlation, 0, 0);
BENCHMARK_CAPTURE(run_binary, fast_correlation, vexa::correlation, 0, 1);

BENCHMARK_CAPTURE(run_unary, fourier_transform, vexa::fourier_transform, 0);
BENCHMARK_CAPTURE(run_unary, inverse_fourier_transform, vexa::inverse_fourier_transform, 1);
BENCHMARK_CAPTURE(run_unary, absolute_value, vexa::pointwise<vexa::kAbs>, 0);
BENCHMARK_CAPTURE(run_unary, square_root, vexa::pointwise<vexa::kSqrt>, 0);
BENCHMARK_CAPTURE(run_unary, decimal_log, vexa::pointwise<vexa::kLog>, 0);
BENCHMARK_CAPTURE(run_unary, natural_log, vexa::pointwise<vexa::kLn>, 0);
BENCHMARK_CAPTURE(run_unary, exponential, vexa::pointwise<vexa::kExp>, 0);
BENCHMARK_CAPTURE(run_unary, ten_to_the, vexa::pointwise<vexa::kTen>, 0);
BENCHMARK_CAPTURE(run_unary, complex_conjugate, vexa::pointwise<vexa::kConj>, 1);
BENCHMARK_CAPTURE(run_unary, truncate_to_integer, vexa::pointwise<vexa::kTrunc>, 0);
BENCHMARK_CAPTURE(run_unary, derivative, vexa::derivative, 0);
BENCHMARK_CAPTURE(run_unary, integral, vexa::integral, 0);
BENCHMARK_CAPTURE(run_unary, shift_up, vexa::shift_up, 0);
BENCHMARK_CAPTURE(run_unary, shift_down, vexa::shift_down, 0);
BENCHMARK_CAPTURE(run_unary, mirror, vexa::mirror, 0);
BENCHMARK_CAPTURE(run_unary, force_end_condition, vexa::force_end_condition, 0);
BENCHMARK_CAPTURE(run_unary, smooth, vexa::smooth, 0);
BENCHMARK_CAPTURE(run_unary, to_amplitude_phase, vexa::to_amplitude_phase, 1);
BENCHMARK_CAPTURE(run_unary, to_real_imaginary, vexa::to_real_imaginary, 1);

}  // namespace
