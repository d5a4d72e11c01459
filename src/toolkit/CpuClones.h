// A function compiled twice, its AVX2 copy taken where the processor has
// it (the loader asks a chooser function once). Not under the thread
// checker: it instruments the chooser too, which the loader runs before the
// checker's runtime is ready, and the program would crash as it loads. Not
// with clang (the sanitizer and fuzz builds): it names the chooser
// "<name>.ifunc", so a caller in another file finds no function of the
// plain name and the program does not link.
#pragma once

#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__) && !defined(__clang__)
#define QUILLOR_AVX2_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define QUILLOR_AVX2_CLONES
#endif
