// The benchmarks' program: the settings are read from the environment as vexa reads them, so
// that VEXA_SIMD (which bench/compare.py sets) chooses the kernels' path, before Google
// Benchmark's own start.

#include <benchmark/benchmark.h>

#include "platform/settings.h"

int main(int argc, char** argv) {
  platform::set_settings(platform::settings_from_environment());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
