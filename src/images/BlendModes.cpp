#include "images/BlendModes.h"

#include "toolkit/CpuClones.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// x div 255 for 0 <= x <= 65025 (every product of two bytes), without a
// division; in 16 bits, so the compiler packs eight to a register.
constexpr quint16 Div255(quint16 x) { return quint16((x + 1 + (x >> 8)) >> 8); }

#if defined(__x86_64__)
// The byte rule below on 32 bytes at a time, where the processor has AVX2:
// the same steps in lanes twice as wide (unpacking and packing stay within
// each half, so the bytes come back in their order). Returns the bytes done.
template <bool Uniform>
[[gnu::target("avx2")]] int SolidBytesAvx2(quint8* canvas, const quint8* source, const quint8* weights, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(1);
    // Only the uniform rule reads its one weight before the loop: an array of
    // weights may be empty when there are no bytes.
    const __m256i uniform = Uniform ? _mm256_set1_epi8(char(weights[0])) : zero;
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(canvas + i));
        const __m256i w = Uniform ? uniform : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + i));
        const __m256i up = _mm256_subs_epu8(f, b);
        const __m256i diff = _mm256_or_si256(up, _mm256_subs_epu8(b, f));
        const __m256i xl = _mm256_mullo_epi16(_mm256_unpacklo_epi8(diff, zero), _mm256_unpacklo_epi8(w, zero));
        const __m256i xh = _mm256_mullo_epi16(_mm256_unpackhi_epi8(diff, zero), _mm256_unpackhi_epi8(w, zero));
        const __m256i ql = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(xl, one), _mm256_srli_epi16(xl, 8)), 8);
        const __m256i qh = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(xh, one), _mm256_srli_epi16(xh, 8)), 8);
        const __m256i q = _mm256_packus_epi16(ql, qh);
        const __m256i down = _mm256_cmpeq_epi8(up, zero); // f <= b
        const __m256i r =
            _mm256_add_epi8(_mm256_sub_epi8(b, _mm256_and_si256(q, down)), _mm256_andnot_si256(down, q));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(canvas + i), r);
    }
    return i;
}
#endif

// The byte rule with the weights read from an array, or one weight for all
// (uniform: weights points to a single byte).
template <bool Uniform>
void SolidBytes(quint8* canvas, const quint8* source, const quint8* weights, int count)
{
    int i = 0;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        i = SolidBytesAvx2<Uniform>(canvas, source, weights, count);
#endif
#if defined(__SSE2__)
    // Sixteen bytes at a time: |f - b| * w in 16-bit lanes, divided as above,
    // then added to or taken from b by the sign of f - b.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const auto div255 = [one](__m128i d, __m128i w) {
        const __m128i x = _mm_mullo_epi16(d, w);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(canvas + i));
        const __m128i w = Uniform ? _mm_set1_epi8(char(weights[0]))
                                  : _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i));
        const __m128i up = _mm_subs_epu8(f, b);
        const __m128i diff = _mm_or_si128(up, _mm_subs_epu8(b, f));
        const __m128i q = _mm_packus_epi16(div255(_mm_unpacklo_epi8(diff, zero), _mm_unpacklo_epi8(w, zero)),
                                           div255(_mm_unpackhi_epi8(diff, zero), _mm_unpackhi_epi8(w, zero)));
        const __m128i down = _mm_cmpeq_epi8(up, zero); // f <= b
        const __m128i r = _mm_add_epi8(_mm_sub_epi8(b, _mm_and_si128(q, down)), _mm_andnot_si128(down, q));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(canvas + i), r);
    }
#endif
    for (; i < count; ++i) {
        const unsigned f = source[i];
        const unsigned b = canvas[i];
        const unsigned q = Div255(quint16((f > b ? f - b : b - f) * weights[Uniform ? 0 : i]));
        canvas[i] = quint8(f > b ? b + q : b - q);
    }
}

} // namespace

void BlendSolidBytes(quint8* canvas, const quint8* source, const quint8* weights, int count)
{
    SolidBytes<false>(canvas, source, weights, count);
}

void BlendSolidBytesUniform(quint8* canvas, const quint8* source, quint8 weight, int count)
{
    SolidBytes<true>(canvas, source, &weight, count);
}

// Compiled twice, the AVX2 copy taken where the processor has it: the loop
// runs twice as wide, with the same integers.
QUILLOR_AVX2_CLONES
void SolidWeights(quint32* __restrict weights, const quint32* __restrict source, int level, int count)
{
    const auto scale = quint16(level);
    for (int i = 0; i < count; ++i)
        weights[i] = quint32(Div255(quint16((source[i] >> 24) * scale))) * 0x01010101u;
}

TCombineFunction CombineHandler(int mode)
{
    TCombineFunction handler = nullptr;
    WithCombine(mode, [&handler](auto combine) { handler = +combine; });
    return handler;
}
