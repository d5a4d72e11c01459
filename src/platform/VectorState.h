// Code that uses the AVX registers and does not clear their upper halves
// when it returns (some libraries' own assembly) leaves them marked in use;
// on some processors every SSE instruction that follows on the thread then
// runs several times slower, waiting on those halves, until they are
// cleared. Loops compiled for AVX are not affected; SSE loops that follow
// such a library call clear the halves first.
#pragma once

inline void ClearUpperVectorHalves()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        asm volatile("vzeroupper" ::: "memory");
#endif
}
