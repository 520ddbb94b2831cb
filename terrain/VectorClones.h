#pragma once

// Pixel loops marked with this are built for AVX-512, for AVX2 and for the x86-64 baseline, and
// the loader picks the widest that the processor has. Every clone computes the same integers.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define VECTOR_CLONES
#endif
