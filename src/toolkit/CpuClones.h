// A function compiled twice, its AVX2 copy taken where the processor has
// it (the loader asks a chooser function once). Not under the thread
// checker: it instruments the chooser too, which the loader runs before the
// checker's runtime is ready, and the program would crash as it loads.
#pragma once

#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define QUILLOR_AVX2_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define QUILLOR_AVX2_CLONES
#endif
