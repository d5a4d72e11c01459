#include "toolkit/Adler32.h"

#include <algorithm>
#include <atomic>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace {

constexpr std::uint32_t kBase = 65521;
// The most bytes after which s2 still fits in 32 bits (zlib's NMAX).
constexpr std::size_t kBlock = 5552;

std::atomic<TAdler32Vectors> g_widest{TAdler32Vectors::Avx512};

#ifdef __SSE2__
// What a block of whole steps adds: the bytes, the bytes of the steps
// before each step, and each step's bytes weighted by how many of the
// step's bytes come from them to its end.
struct TBlockSums {
    std::uint64_t Bytes = 0;
    std::uint64_t Earlier = 0;
    std::uint64_t Weighted = 0;
};

// The wide steps below take blocks this long: their lanes of 32 bits hold
// the sums of a block without overflowing.
constexpr std::size_t kWideBlock = 32768;

// 16 bytes a step, in blocks of at most kBlock: each step's bytes weighted
// 16 to 1 through 16-bit multiply-adds.
TBlockSums BlockSse2(const unsigned char* data, std::size_t size)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i lastWeights = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    __m128i bytes = zero;
    __m128i earlier = zero;
    __m128i weighted = zero;
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        earlier = _mm_add_epi32(earlier, bytes);
        bytes = _mm_add_epi32(bytes, _mm_sad_epu8(step, zero));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(step, zero), firstWeights));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(step, zero), lastWeights));
    }
    alignas(16) std::uint32_t lanes[3][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), bytes);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), earlier);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
    TBlockSums sums;
    for (int lane = 0; lane < 4; ++lane) {
        sums.Bytes += lanes[0][lane];
        sums.Earlier += 16 * std::uint64_t(lanes[1][lane]);
        sums.Weighted += lanes[2][lane];
    }
    return sums;
}

[[gnu::target("avx2")]] std::uint64_t LaneSum(__m256i lanes)
{
    alignas(32) std::uint32_t words[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(words), lanes);
    std::uint64_t sum = 0;
    for (const std::uint32_t word : words)
        sum += word;
    return sum;
}

// 32 bytes a step: the weighted bytes through byte multiplies added in
// pairs, then in fours.
[[gnu::target("avx2")]] TBlockSums BlockAvx2(const unsigned char* data, std::size_t size)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                             14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    __m256i bytes = zero;
    __m256i earlier = zero;
    __m256i weighted = zero;
    for (std::size_t i = 0; i < size; i += 32) {
        const __m256i step = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        earlier = _mm256_add_epi32(earlier, bytes);
        bytes = _mm256_add_epi32(bytes, _mm256_sad_epu8(step, zero));
        weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(step, weights), ones));
    }
    TBlockSums sums;
    sums.Bytes = LaneSum(bytes);
    sums.Earlier = 32 * LaneSum(earlier);
    sums.Weighted = LaneSum(weighted);
    return sums;
}

#define QUILLOR_AVX512_VNNI_TARGET "avx2,avx512f,avx512bw,avx512vnni"

// 64 bytes a step: the weighted bytes through one byte dot product.
[[gnu::target(QUILLOR_AVX512_VNNI_TARGET)]] TBlockSums BlockAvx512(const unsigned char* data, std::size_t size)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i weights = _mm512_set_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                            21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
                                            39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
                                            57, 58, 59, 60, 61, 62, 63, 64);
    __m512i bytes = zero;
    __m512i earlier = zero;
    __m512i weighted = zero;
    for (std::size_t i = 0; i < size; i += 64) {
        const __m512i step = _mm512_loadu_si512(data + i);
        earlier = _mm512_add_epi32(earlier, bytes);
        bytes = _mm512_add_epi32(bytes, _mm512_sad_epu8(step, zero));
        weighted = _mm512_dpbusd_epi32(weighted, step, weights);
    }
    TBlockSums sums;
    sums.Bytes = std::uint64_t(_mm512_reduce_add_epi64(bytes));
    sums.Earlier = 64 * LaneSum(_mm256_add_epi32(_mm512_castsi512_si256(earlier),
                                                 _mm512_extracti64x4_epi64(earlier, 1)));
    sums.Weighted = LaneSum(
        _mm256_add_epi32(_mm512_castsi512_si256(weighted), _mm512_extracti64x4_epi64(weighted, 1)));
    return sums;
}

TAdler32Vectors Present()
{
    static const TAdler32Vectors present = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
            && __builtin_cpu_supports("avx512vnni")
        ? TAdler32Vectors::Avx512
        : __builtin_cpu_supports("avx2") ? TAdler32Vectors::Avx2
                                          : TAdler32Vectors::Sse2;
    return present;
}
#endif

} // namespace

void UseAdler32Vectors(TAdler32Vectors widest)
{
    g_widest = widest;
}

std::uint32_t Adler32(std::uint32_t adler, const unsigned char* data, std::size_t size)
{
    std::uint32_t s1 = adler & 0xFFFF;
    std::uint32_t s2 = adler >> 16;
#ifdef __SSE2__
    // Per block of whole steps: s1 gains the bytes; s2 gains s1 as it stood
    // before each byte, that is n * s1 at the start, plus what each byte
    // adds to the sums after it.
    const TAdler32Vectors vectors = std::min(Present(), g_widest.load(std::memory_order_relaxed));
    const std::size_t step = vectors == TAdler32Vectors::Avx512 ? 64 : vectors == TAdler32Vectors::Avx2 ? 32 : 16;
    const std::size_t block = vectors == TAdler32Vectors::Sse2 ? kBlock : kWideBlock;
    while (size >= step) {
        const std::size_t n = (size < block ? size : block) & ~(step - 1);
        const TBlockSums sums = vectors == TAdler32Vectors::Avx512 ? BlockAvx512(data, n)
            : vectors == TAdler32Vectors::Avx2                    ? BlockAvx2(data, n)
                                                                  : BlockSse2(data, n);
        const std::uint64_t total2 = std::uint64_t(s2) + std::uint64_t(s1) * n + sums.Earlier + sums.Weighted;
        s1 = std::uint32_t((std::uint64_t(s1) + sums.Bytes) % kBase);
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
