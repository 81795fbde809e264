// The vector instructions the drawing code may use: SSE2 where the compiler targets it,
// and AVX2 on x86-64 with GCC or Clang, for functions marked with its target attribute
// and called only where the processor has it; NEON on 64-bit ARM, where every processor
// has it (32-bit ARM, whose Debian baseline lacks it, takes the portable code).
#pragma once
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MARIVANE_AVX2 1

// Asked of the processor once.
inline bool has_avx2()
{
    static const bool present = __builtin_cpu_supports("avx2");
    return present;
}
#endif
#if defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#define MARIVANE_NEON 1
#endif
