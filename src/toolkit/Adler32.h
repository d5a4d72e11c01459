// Adler-32 (RFC 1950), the checksum of a zlib stream, 16 to 64 bytes at a
// time: the same value as zlib's adler32 several times faster, for the
// card pictures that every PNG file of a build checks.
#pragma once

#include <cstddef>
#include <cstdint>

// The checksum after the bytes, continuing from adler (1 to start).
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* data, std::size_t size);

// The widest vectors Adler32 may use where the processor has them (for
// tests and benchmarks); the checksum is the same with any.
enum class TAdler32Vectors { Sse2, Avx2, Avx512 };
void UseAdler32Vectors(TAdler32Vectors widest);
