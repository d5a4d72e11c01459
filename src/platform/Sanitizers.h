// Whether the program is built with the address checker. GCC says so with
// __SANITIZE_ADDRESS__; clang defines no such macro and tells it through
// __has_feature only.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QUILLOR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLOR_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QUILLOR_ADDRESS_SANITIZER
#define QUILLOR_ADDRESS_SANITIZER 0
#endif

// The thread checker sees hand-overs through the standard library's locks
// and atomics, not those inside a library built without it (Qt's thread
// pool): a hand-over through one is told to it by these, at the same
// address on both sides. Without the checker they are nothing.
#if defined(__SANITIZE_THREAD__)
#define QUILLOR_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUILLOR_THREAD_SANITIZER 1
#endif
#endif

#ifdef QUILLOR_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
inline void SanitizerHandOver(void* at)
{
    __tsan_release(at);
}
inline void SanitizerTakeOver(void* at)
{
    __tsan_acquire(at);
}
#else
inline void SanitizerHandOver(void*) {}
inline void SanitizerTakeOver(void*) {}
#endif
