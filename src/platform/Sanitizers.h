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
