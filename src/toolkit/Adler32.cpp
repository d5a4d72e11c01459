#include "toolkit/Adler32.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint32_t kBase = 65521;
// The most bytes after which s2 still fits in 32 bits (zlib's NMAX).
constexpr std::size_t kBlock = 5552;

} // namespace

std::uint32_t Adler32(std::uint32_t adler, const unsigned char* data, std::size_t size)
{
    std::uint32_t s1 = adler & 0xFFFF;
    std::uint32_t s2 = adler >> 16;
#ifdef __SSE2__
    // Per block of whole 16-byte steps: s1 gains the bytes; s2 gains s1 as
    // it stood before each byte, that is n * s1 at the start, 16 times the
    // bytes of all earlier steps, and each step's bytes weighted 16 to 1.
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i lastWeights = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    while (size >= 16) {
        const std::size_t n = (size < kBlock ? size : kBlock) & ~std::size_t(15);
        __m128i sums = zero;     // the bytes
        __m128i earlier = zero;  // the bytes of the steps before each step
        __m128i weighted = zero; // the bytes weighted within their step
        for (std::size_t i = 0; i < n; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            earlier = _mm_add_epi32(earlier, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), firstWeights));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), lastWeights));
        }
        alignas(16) std::uint32_t lanes[3][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), sums);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), earlier);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
        std::uint64_t added[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            for (int lane = 0; lane < 4; ++lane)
                added[k] += lanes[k][lane];
        const std::uint64_t total2 = std::uint64_t(s2) + std::uint64_t(s1) * n + 16 * added[1] + added[2];
        s1 = std::uint32_t((std::uint64_t(s1) + added[0]) % kBase);
        s2 = std::uint32_t(total2 % kBase);
        data += n;
        size -= n;
    }
#endif
    while (size > 0) {
        const std::size_t n = size < kBlock ? size : kBlock;
        for (std::size_t i = 0; i < n; ++i) {
            s1 += data[i];
            s2 += s1;
        }
        s1 %= kBase;
        s2 %= kBase;
        data += n;
        size -= n;
    }
    return (s2 << 16) | s1;
}
