#pragma once
// Sample kernels, and the per-voice stages of a block around them, may be
// built twice, for the common x86-64 baseline and for AVX2, the loader
// picking the one the processor runs (a stage called per voice and block
// pays one indirect call for it). Floating-point contraction is off for the
// whole engine and AVX2 brings no fused operations, so both compute every
// operation in the same order with the same roundings: the results are
// equal bit for bit, the AVX2 one is only wider and rounds (floor) in one
// instruction instead of a library call. TARVEX_NO_TARGET_CLONES keeps the
// baseline only: set by -DTARVEX_AVX2_KERNELS=OFF (the build that checks
// what a processor without AVX2 computes) and by the ThreadSanitizer build
// (the loader runs the clones' resolver before ThreadSanitizer is ready).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(TARVEX_NO_TARGET_CLONES)
#define TARVEX_WIDE_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define TARVEX_WIDE_KERNEL
#endif
