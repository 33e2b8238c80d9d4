#pragma once
// A loop that the compiler vectorises on its own, compiled besides for the wider vector sets of
// x86-64 (AVX2 and AVX-512, as levels v3 and v4), the one the processor runs chosen when the
// program starts. Only for loops whose lanes each compute what the scalar code does (no sum
// across lanes, no fused multiply-add: the build forbids contraction), so that every copy gives
// the same results. Elsewhere, and with compilers that clone otherwise, the loop is compiled once.

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VEXA_VECTOR_CLONES gnu::target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")
#else
#define VEXA_VECTOR_CLONES
#endif
