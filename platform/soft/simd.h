// The vector instructions the drawing code may use: SSE2 where the compiler targets it,
// and AVX2 on x86-64 with GCC or Clang, for functions marked with its target attribute
// and called only where the processor has it.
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
