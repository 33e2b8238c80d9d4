#pragma once
// The vector instructions the signal kernels run with: chosen at the first kernel call from what
// the processor supports, or forced by the setting of VEXA_SIMD (baseline, avx2 or avx512;
// platform/settings.h) so that every path can be run and compared on one machine. Every path
// gives the same bits.

// The instruction sets of the wide paths, as the target attributes of their kernels name them
// ([[VEXA_TARGET_AVX2]]). The AVX-512 path takes DQ, BW and VL with the foundation: without them
// the compiler takes the vector comparisons apart lane by lane.
#define VEXA_TARGET_AVX2 gnu::target("avx2")
#define VEXA_TARGET_AVX512 gnu::target("avx512f,avx512dq,avx512bw,avx512vl")

namespace vexa {

/// The kernel variants, from the plain x86-64 (or arm64) instruction set up.
enum class SimdPath { kBaseline, kAvx2, kAvx512 };

/// The path the kernels take now.
SimdPath simd_path();
/// Chooses the path again from the settings in force and the processor; returns the new choice.
SimdPath reselect_simd_path();
/// Whether this processor can run path.
bool simd_path_supported(SimdPath path);
/// "baseline", "avx2" or "avx512".
const char* simd_path_name(SimdPath path);

/// Of a kernel's variants, one for each path in path order, the one for the path taken now.
template <class Kernel>
Kernel simd_variant(Kernel baseline, Kernel avx2, Kernel avx512) {
  const Kernel variants[] = {baseline, avx2, avx512};
  return variants[static_cast<int>(simd_path())];
}

}  // namespace vexa
