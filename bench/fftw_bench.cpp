// FFTW's 256-point complex transform beside VEXA's FT and IFT: planned with FFTW_MEASURE, out of
// place, on kernel_bench.cpp's input. FFTW neither centres nor scales; it chooses its own vector
// instructions, whatever VEXA_SIMD says. Built only where FFTW is installed (libfftw3-dev).

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <memory>

#include "interp/workspace.h"

namespace {

using vexa::kPoints;

struct FftwFree {
  void operator()(fftw_complex* p) const noexcept { fftw_free(p); }
};
using FftwArray = std::unique_ptr<fftw_complex[], FftwFree>;

struct PlanDestroy {
  void operator()(fftw_plan_s* plan) const noexcept { fftw_destroy_plan(plan); }
};

FftwArray allocate() {
  return FftwArray(static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * kPoints)));
}

void BM_Fftw(benchmark::State& state, int sign) {
  const FftwArray in = allocate();
  const FftwArray out = allocate();
  // Measuring overwrites the arrays: the input is written after the plan.
  const std::unique_ptr<fftw_plan_s, PlanDestroy> plan(
      fftw_plan_dft_1d(kPoints, in.get(), out.get(), sign, FFTW_MEASURE));
  for (int i = 0; i < kPoints; ++i) {
    in[i][0] = 1.5 + std::sin(0.05 * i);
    in[i][1] = 0.5 + std::cos(0.03 * i);
  }
  for (auto _ : state) {
    fftw_execute(plan.get());
    benchmark::DoNotOptimize(out.get());
    benchmark::ClobberMemory();
  }
  state.SetLabel("fftw");
}
BENCHMARK_CAPTURE(BM_Fftw, FFTW_FT, FFTW_FORWARD)->Name("FFTW_FT");
BENCHMARK_CAPTURE(BM_Fftw, FFTW_IFT, FFTW_BACKWARD)->Name("FFTW_IFT");

}  // namespace
