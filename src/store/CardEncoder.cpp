// The encoder of the store's form (CardFormat.h): each row's pixels
// separated into green and its differences, predicted, the pixels not
// predicted exactly written into the streams (with SSE2, AVX2 or AVX-512
// where the processor has them, the same bytes whichever), the bands coded
// on several processors and the streams packed by zstd.
#include "store/CardFormat.h"

#include "platform/ParallelJobs.h"
#include "platform/VectorState.h"

#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace CardFormat {
namespace {

// zstd's fastest level with a small hash table and long matches only: the
// streams are short and hold only what differs; more search costs more
// time than it saves memory (a table of 1,024 entries finds the repeats
// of a card's rows nearly as well as one of 4,096, a fifth faster).
constexpr int kLevel = 1;
constexpr int kHashLog = 10;
constexpr int kMinMatch = 7;

// The widest vectors the coder may use where the processor has them; the
// bytes are the same whichever it uses.
std::atomic<CardCodec::TVectors> g_vectors{CardCodec::TVectors::Widest};

// The instructions the AVX-512 block writer needs: byte compression
// (VBMI2) and byte permutes (VBMI) on 256-bit registers.
#define QUILLOR_AVX512_TARGET "avx2,bmi,bmi2,popcnt,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2"

CardCodec::TVectors VectorsToUse()
{
#ifdef __SSE2__
    static const CardCodec::TVectors present =
        !__builtin_cpu_supports("avx2") ? CardCodec::TVectors::Narrow
        : __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")
                && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2")
                && __builtin_cpu_supports("bmi2")
            ? CardCodec::TVectors::Widest
            : CardCodec::TVectors::Wide;
    return std::min(present, g_vectors.load(std::memory_order_relaxed));
#else
    return CardCodec::TVectors::Narrow;
#endif
}

struct ZstdCompressFree {
    void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
};

// The context with the store's settings, set once per thread.
ZSTD_CCtx* CompressContext()
{
    thread_local std::unique_ptr<ZSTD_CCtx, ZstdCompressFree> context = [] {
        std::unique_ptr<ZSTD_CCtx, ZstdCompressFree> made(ZSTD_createCCtx());
        if (made) {
            ZSTD_CCtx_setParameter(made.get(), ZSTD_c_compressionLevel, kLevel);
            ZSTD_CCtx_setParameter(made.get(), ZSTD_c_hashLog, kHashLog);
            ZSTD_CCtx_setParameter(made.get(), ZSTD_c_minMatch, kMinMatch);
        }
        return made;
    }();
    return context.get();
}

// Differences of one row's bytes to their predictions: the top-left pixel
// from opaque black, the first row from the left, the first column from
// above, the rest from the median of left, above and above-left.
void RowDifferences(const quint8* __restrict row, const quint8* __restrict up, int bytes, quint8* __restrict out)
{
    if (!up) {
        for (int i = 0; i < 4 && i < bytes; ++i)
            out[i] = quint8(row[i] - kStartPixel[i]);
        for (int i = 4; i < bytes; ++i)
            out[i] = quint8(row[i] - row[i - 4]);
        return;
    }
    for (int i = 0; i < 4 && i < bytes; ++i)
        out[i] = quint8(row[i] - up[i]);
    int i = 4;
#ifdef __SSE2__
    // Sixteen bytes at a time, the same bytes as the scalar loop below.
    for (; i + 16 <= bytes; i += 16) {
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i - 4));
        const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i));
        const __m128i corner = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i - 4));
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(pixels, MedianBytes(left, above, corner)));
    }
#endif
    for (; i < bytes; ++i)
        out[i] = quint8(row[i] - Median(row[i - 4], up[i], up[i - 4]));
}

// Packs a stream into one zstd frame at to, which has room for
// ZSTD_compressBound(size) bytes: the frame's length (0 for an empty
// stream, which has no frame), or -1 on failure.
qsizetype PackStream(const quint8* data, size_t size, quint8* to)
{
    if (size == 0)
        return 0;
    ZSTD_CCtx* context = CompressContext();
    if (!context)
        return -1;
    ZSTD_CCtx_reset(context, ZSTD_reset_session_only);
    const size_t written = ZSTD_compress2(context, to, ZSTD_compressBound(size), data, size);
    if (ZSTD_isError(written) || written > 0x7FFFFFFF)
        return -1;
    return qsizetype(written);
}

// One zstd frame of raw scanlines; empty on failure.
QByteArray Compress(const quint8* data, size_t size)
{
    quint8* frame = Scratch(kFrameScratch, ZSTD_compressBound(size)).data();
    const qsizetype length = PackStream(data, size, frame);
    return length > 0 ? QByteArray(reinterpret_cast<const char*>(frame), length) : QByteArray();
}

// One band of rows coded into its part of each stream: its kind and the
// length of each part.
struct TCodedBand {
    TKind Kind = KindColor;
    std::array<size_t, kStreams> Length{};
};

// A count of exact pixels too long for a byte (before a pixel that does
// not follow the one written before): bytes of 255 until the count less
// one fits in a byte. Returns the count that is left.
inline size_t PutLongCount(quint8*& runs, size_t count)
{
    if (count <= kRunGoesOn) [[likely]]
        return count;
    size_t left = count - 1;
    for (; left >= kRunGoesOn; left -= kRunGoesOn)
        *runs++ = kRunGoesOn;
    return left + 1;
}

// Writes the pixels of a band that are not exact into its streams.
struct TStreamWriter {
    std::array<quint8*, kStreams> At{};
    // The index in the band after the last pixel written.
    size_t Next = 0;

    // The pixel at index pixel, whose colour differences are d (four
    // bytes readable). No branch on the code or on whether the pixel
    // follows the one before: the bytes are written always and kept as
    // they are needed; each stream has room past what it keeps.
    void Write(size_t pixel, const quint8* d)
    {
        quint8*& runs = At[kStreamRuns];
        const size_t run = PutLongCount(runs, pixel - Next);
        Next = pixel + 1;
        *runs = quint8(run - 1);
        runs += run != 0;
        const quint8 code = kStoredCodes.Of(qint8(d[0]), qint8(d[1]), qint8(d[2]));
        *At[kStreamCodes]++ = quint8(code + (run == 0 ? kFollows : 0));
        const quint32 word = LoadWord(d) >> TStoredCodes::EscapeShift(code);
        quint8*& escapes = At[kStreamEscapes];
        std::memcpy(escapes, &word, 4);
        escapes += TStoredCodes::EscapeBytes(code);
    }
};

#ifdef __SSE2__
// 1 when any alpha byte of the differences gathered is not 0.
inline quint8 AlphaSeen(__m128i differences)
{
    const __m128i alphas = _mm_and_si128(differences, _mm_set1_epi32(int(0xFF000000u)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(alphas, _mm_setzero_si128())) != 0xFFFF ? 1 : 0;
}
#endif

// Writes the pixels of a row whose colour differences are not all 0; any
// alpha difference other than 0 goes into alphaSeen.
void WriteRow(const quint8* __restrict differences, int width, size_t rowStart, TStreamWriter& rowWriter,
              quint8& alphaSeen)
{
    TStreamWriter writer = rowWriter;
    int x = 0;
#ifdef __SSE2__
    // Sixteen pixels at a time: a bit for each pixel not exact, then the
    // pixels of the set bits, without a branch per pixel or per group.
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    const __m128i zero = _mm_setzero_si128();
    __m128i alphas = zero;
    for (; x + 16 <= width; x += 16) {
        const auto* block = reinterpret_cast<const __m128i*>(differences + 4 * x);
        __m128i exact[4];
        for (int k = 0; k < 4; ++k) {
            const __m128i d = _mm_loadu_si128(block + k);
            exact[k] = _mm_cmpeq_epi32(_mm_and_si128(d, colours), zero);
            alphas = _mm_or_si128(alphas, d);
        }
        unsigned marked = ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(exact[0], exact[1]),
                                                                       _mm_packs_epi32(exact[2], exact[3]))))
                          & 0xFFFFu;
        for (; marked; marked &= marked - 1) {
            const int pixel = x + __builtin_ctz(marked);
            writer.Write(rowStart + size_t(pixel), differences + 4 * pixel);
        }
    }
    alphaSeen |= AlphaSeen(alphas);
#endif
    for (; x < width; ++x) {
        const quint8* d = differences + 4 * x;
        alphaSeen |= d[3];
        if (d[0] != 0 || d[1] != 0 || d[2] != 0)
            writer.Write(rowStart + size_t(x), d);
    }
    rowWriter = writer;
}

// Codes pixels from to end of a row below another one one by one: the
// same as SeparateGreen, RowDifferences and WriteRow for them.
inline void CodePixelsBelow(const quint8* __restrict row, const quint8* __restrict above, quint8* __restrict current,
                            int from, int end, size_t rowStart, TStreamWriter& writer, quint8& alphaSeen)
{
    for (int x = from; x < end; ++x) {
        SeparateGreen(row + 4 * x, 1, current + 4 * x);
        quint8 d[4];
        for (int k = 0; k < 4; ++k) {
            const int i = 4 * x + k;
            d[k] = quint8(current[i] - (x == 0 ? above[i] : Median(current[i - 4], above[i], above[i - 4])));
        }
        alphaSeen |= d[3];
        if (d[0] != 0 || d[1] != 0 || d[2] != 0)
            writer.Write(rowStart + size_t(x), d);
    }
}

#ifdef __SSE2__
// Codes a row below another one, the same as SeparateGreen, RowDifferences
// and WriteRow one after another but in one pass, sixteen pixels at a
// time: above is the row above with green separated, current receives
// this one's. A block equal to the one above, whose left neighbour equals
// its upper one too, is predicted exactly: flat areas cost a comparison.
void CodeRowBelow(const quint8* __restrict row, const quint8* __restrict above, quint8* __restrict current, int width,
                  size_t rowStart, TStreamWriter& rowWriter, quint8& alphaSeen)
{
    // A copy of its own, kept in registers: the bytes written could alias
    // the caller's.
    TStreamWriter writer = rowWriter;
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    const __m128i zero = _mm_setzero_si128();
    __m128i alphas = zero;
    // The pixels left and above-left of the block, in the top lane; the
    // first pixel of a row is predicted from above alone, as the median of
    // three equal pixels.
    __m128i left = _mm_slli_si128(_mm_cvtsi32_si128(int(LoadWord(above))), 12);
    __m128i corner = left;
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        __m128i separated[4];
        __m128i up[4];
        __m128i same = _mm_cmpeq_epi32(_mm_srli_si128(left, 12), _mm_srli_si128(corner, 12));
        for (int k = 0; k < 4; ++k) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x) + k);
            separated[k] = _mm_sub_epi8(pixels, GreenTwice(pixels));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(current + 4 * x) + k, separated[k]);
            up[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + 4 * x) + k);
            same = _mm_and_si128(same, _mm_cmpeq_epi8(separated[k], up[k]));
        }
        if (_mm_movemask_epi8(same) == 0xFFFF) {
            left = separated[3];
            corner = up[3];
            continue;
        }
        alignas(16) quint8 differences[64];
        __m128i exact[4];
        for (int k = 0; k < 4; ++k) {
            const __m128i leftPixels = _mm_or_si128(_mm_slli_si128(separated[k], 4), _mm_srli_si128(left, 12));
            const __m128i cornerPixels = _mm_or_si128(_mm_slli_si128(up[k], 4), _mm_srli_si128(corner, 12));
            const __m128i d = _mm_sub_epi8(separated[k], MedianBytes(leftPixels, up[k], cornerPixels));
            _mm_store_si128(reinterpret_cast<__m128i*>(differences) + k, d);
            exact[k] = _mm_cmpeq_epi32(_mm_and_si128(d, colours), zero);
            alphas = _mm_or_si128(alphas, d);
            left = separated[k];
            corner = up[k];
        }
        unsigned marked = ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(exact[0], exact[1]),
                                                                       _mm_packs_epi32(exact[2], exact[3]))))
                          & 0xFFFFu;
        for (; marked; marked &= marked - 1) {
            const int pixel = __builtin_ctz(marked);
            writer.Write(rowStart + size_t(x + pixel), differences + 4 * pixel);
        }
    }
    alphaSeen |= AlphaSeen(alphas);
    CodePixelsBelow(row, above, current, x, width, rowStart, writer, alphaSeen);
    rowWriter = writer;
}

__attribute__((target("avx2"))) inline __m256i LoadAvx2(const quint8* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Green moved into the first and third byte of each pixel by one shuffle.
__attribute__((target("avx2"))) inline __m256i SeparateGreenAvx2(__m256i pixels)
{
    const __m256i greenTwice = _mm256_setr_epi8(1, -1, 1, -1, 5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13, -1, 1, -1, 1, -1,
                                                5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13, -1);
    return _mm256_sub_epi8(pixels, _mm256_shuffle_epi8(pixels, greenTwice));
}

// Where a row's block of 32 pixels starts: from the second pixel on, the
// last block ending with the row, so that it may overlap the one before.
inline int BlockStart(int block, int width)
{
    return std::min(1 + 32 * block, width - 32);
}

// Where blocks block and block + 1 follow each other, both where
// BlockStart puts them unmoved: 64 pixels from 1 + 32 * block.
inline bool PairFollows(int block, int blocks, int width)
{
    return block + 1 < blocks && 1 + 32 * (block + 1) <= width - 32;
}

// The code of eight pixels below another row with AVX2, the same as
// CodePixelsBelow works it out, as words: their differences go to
// differences, green separated to current, alpha differences into alphas.
template <bool Stored>
__attribute__((target("avx2"))) inline __m256i CodeEightAvx2(const quint8* __restrict row,
                                                           const quint8* __restrict above,
                                                           quint8* __restrict current,
                                                           quint8* __restrict differences, __m256i& alphas)
{
    const __m256i colours = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i bias = _mm256_set1_epi32(kSmall * 0x010101);
    const __m256i smallest = _mm256_set1_epi8(2 * kSmall);
    const __m256i weights = _mm256_set1_epi32(25 | 5 << 8 | 1 << 16);
    const __m256i separated = SeparateGreenAvx2(LoadAvx2(row));
    const __m256i left = SeparateGreenAvx2(LoadAvx2(row - 4));
    const __m256i up = LoadAvx2(above);
    const __m256i corner = LoadAvx2(above - 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(current), separated);
    // As MedianBytes.
    const __m256i high = _mm256_max_epu8(left, up);
    const __m256i low = _mm256_min_epu8(left, up);
    const __m256i prediction = _mm256_min_epu8(_mm256_adds_epu8(low, _mm256_subs_epu8(high, corner)), high);
    const __m256i d = _mm256_sub_epi8(separated, prediction);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(differences), d);
    alphas = _mm256_or_si256(alphas, d);
    const __m256i ones = _mm256_set1_epi16(1);
    if constexpr (Stored) {
        // The stored code (see TStoredCodes::Of): from the differences
        // taken up by 1 when all lie within -1..1, else from the first and
        // third taken up by 4 when they lie within -4..4.
        const __m256i fineBiased = _mm256_add_epi8(d, _mm256_set1_epi32(kFine * 0x010101));
        const __m256i fine = _mm256_cmpeq_epi32(
            _mm256_and_si256(_mm256_subs_epu8(fineBiased, _mm256_set1_epi8(2 * kFine)), colours), _mm256_setzero_si256());
        const __m256i fineCode =
            _mm256_madd_epi16(_mm256_maddubs_epi16(fineBiased, _mm256_set1_epi32(9 | 3 << 8 | 1 << 16)), ones);
        const __m256i greyBiased = _mm256_add_epi8(d, _mm256_set1_epi32(kGreyReach * 0x010001));
        const __m256i grey = _mm256_cmpeq_epi32(
            _mm256_and_si256(_mm256_subs_epu8(greyBiased, _mm256_set1_epi8(2 * kGreyReach)),
                             _mm256_set1_epi32(0x00FF00FF)),
            _mm256_setzero_si256());
        const __m256i greyCode = _mm256_add_epi32(
            _mm256_madd_epi16(_mm256_maddubs_epi16(greyBiased, _mm256_set1_epi32(9 | 1 << 16)), ones),
            _mm256_set1_epi32(kGreyCode));
        return _mm256_blendv_epi8(_mm256_blendv_epi8(_mm256_set1_epi32(kFullEscape), greyCode, grey), fineCode, fine);
    }
    // The code of three differences within -2..2, else the escape.
    const __m256i biased = _mm256_add_epi8(d, bias);
    const __m256i small =
        _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_subs_epu8(biased, smallest), colours), _mm256_setzero_si256());
    const __m256i sum = _mm256_madd_epi16(_mm256_maddubs_epi16(biased, weights), ones);
    return _mm256_blendv_epi8(_mm256_set1_epi32(kEscapeCode), sum, small);
}

// One block of 32 pixels from x with AVX2, as CodeBlocksAvx2 describes it;
// with Stored, the codes stored (see TStoredCodes) and no escape marks,
// else the codes worked out.
template <bool Stored>
__attribute__((target("avx2"))) inline void CodeBlockAvx2(const quint8* __restrict row, const quint8* __restrict above,
                                                        quint8* __restrict current, int x, int block,
                                                        quint8* __restrict codes, quint8* __restrict differences,
                                                        quint32* __restrict marked, quint32* __restrict escaped,
                                                        __m256i& alphas)
{
    // The code of an exact pixel: three differences of 0.
    const __m256i exactCode = _mm256_set1_epi8(char(Stored ? kExactStored : kSmall * 31));
    const __m256i escapeCode = _mm256_set1_epi8(char(kEscapeCode));
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    __m256i code[4];
    for (int k = 0; k < 4; ++k) {
        const int i = 4 * (x + 8 * k);
        code[k] = CodeEightAvx2<Stored>(row + i, above + i, current + i, differences + i, alphas);
    }
    const __m256i blockCodes = _mm256_permutevar8x32_epi32(
        _mm256_packus_epi16(_mm256_packs_epi32(code[0], code[1]), _mm256_packs_epi32(code[2], code[3])), inOrder);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(codes + x), blockCodes);
    // The pixels the block before took already: their codes are the same.
    const unsigned fresh = ~0u << (1 + 32 * block - x);
    marked[block] = ~unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(blockCodes, exactCode))) & fresh;
    if constexpr (!Stored)
        escaped[block] = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(blockCodes, escapeCode))) & fresh;
}

// The codes of a row of at least 33 pixels below another one with AVX2,
// 32 pixels at a time from its second pixel (the first is predicted from
// above alone), the same as CodePixelsBelow works them out; each block's
// left and above-left pixels are read from the rows as they are. For each
// block of 32 (see BlockStart): the pixels' differences and stored codes
// at their places in differences and codes, and a bit for each pixel not
// exact in marked, none for the pixels of the block before. Returns the
// number of blocks.
__attribute__((target("avx2"))) int CodeBlocksAvx2(const quint8* __restrict row, const quint8* __restrict above,
                                                   quint8* __restrict current, int width, quint8* __restrict codes,
                                                   quint8* __restrict differences, quint32* __restrict marked,
                                                   quint32* __restrict escaped, quint8& alphaSeen)
{
    __m256i alphas = _mm256_setzero_si256();
    const int blocks = (width - 1 + 31) / 32;
    for (int block = 0; block < blocks; ++block)
        CodeBlockAvx2<true>(row, above, current, BlockStart(block, width), block, codes, differences, marked, escaped,
                            alphas);
    alphaSeen |= _mm256_testz_si256(alphas, _mm256_set1_epi32(int(0xFF000000u))) ? 0 : 1;
    return blocks;
}

__attribute__((target(QUILLOR_AVX512_TARGET))) inline __m512i SeparateGreenAvx512(__m512i pixels)
{
    // In each lane of four pixels: bytes 1, -1, 1, -1, 5, -1, 5, -1, ...
    const __m512i greenTwice =
        _mm512_set4_epi32(int(0xFF0DFF0Du), int(0xFF09FF09u), int(0xFF05FF05u), int(0xFF01FF01u));
    return _mm512_sub_epi8(pixels, _mm512_shuffle_epi8(pixels, greenTwice));
}

// The codes worked out (see kEscapeCode) of sixteen pixels from byte i
// of a row as words, as CodeBlocksAvx512 describes them; before and
// upBefore hold the sixteen pixels before them in the row (separated)
// and above, whose last ones are their first one's neighbours.
__attribute__((target(QUILLOR_AVX512_TARGET), always_inline)) inline __m512i
CodeSixteenAvx512(const quint8* __restrict row, const quint8* __restrict above, quint8* __restrict current,
                  quint8* __restrict differences, int i, __m512i& before, __m512i& upBefore, __m512i& alphas)
{
    const __m512i separated = SeparateGreenAvx512(_mm512_loadu_si512(row + i));
    const __m512i left = _mm512_maskz_alignr_epi32(__mmask16(0xFFFF), separated, before, 15);
    before = separated;
    const __m512i up = _mm512_loadu_si512(above + i);
    const __m512i corner = _mm512_maskz_alignr_epi32(__mmask16(0xFFFF), up, upBefore, 15);
    upBefore = up;
    _mm512_storeu_si512(current + i, separated);
    const __m512i high = _mm512_max_epu8(left, up);
    const __m512i low = _mm512_min_epu8(left, up);
    const __m512i prediction = _mm512_min_epu8(_mm512_adds_epu8(low, _mm512_subs_epu8(high, corner)), high);
    const __m512i d = _mm512_sub_epi8(separated, prediction);
    _mm512_storeu_si512(differences + i, d);
    alphas = _mm512_or_si512(alphas, d);
    const __m512i biased = _mm512_add_epi8(d, _mm512_set1_epi32(kSmall * 0x010101));
    const __mmask16 small = _mm512_testn_epi32_mask(_mm512_subs_epu8(biased, _mm512_set1_epi8(2 * kSmall)),
                                                    _mm512_set1_epi32(0x00FFFFFF));
    const __m512i sum = _mm512_madd_epi16(_mm512_maddubs_epi16(biased, _mm512_set1_epi32(25 | 5 << 8 | 1 << 16)),
                                          _mm512_set1_epi16(1));
    return _mm512_mask_blend_epi32(small, _mm512_set1_epi32(kEscapeCode), sum);
}

// The same as CodeBlocksAvx2, two blocks at a time with AVX-512 where
// they follow each other, the rest as there, but with the codes worked
// out (see kEscapeCode) and a bit for each escaped pixel in escaped: the
// writer turns them into the stored ones with a permute.
__attribute__((target(QUILLOR_AVX512_TARGET))) int CodeBlocksAvx512(const quint8* __restrict row,
                                                                   const quint8* __restrict above,
                                                                   quint8* __restrict current, int width,
                                                                   quint8* __restrict codes,
                                                                   quint8* __restrict differences,
                                                                   quint32* __restrict marked,
                                                                   quint32* __restrict escaped, quint8& alphaSeen)
{
    const __m512i exactCode = _mm512_set1_epi8(char(kSmall * 31));
    const __m512i escapeCode = _mm512_set1_epi8(char(kEscapeCode));
    // After the two packs each lane holds a dword of every vector: back in
    // the order of the pixels.
    const __m512i inOrder = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    __m512i alphas = _mm512_setzero_si512();
    __m256i narrowAlphas = _mm256_setzero_si256();
    const int blocks = (width - 1 + 31) / 32;
    int block = 0;
    // The pixels before each sixteen, separated already: the last of them
    // is the first one's left neighbour.
    __m512i before = SeparateGreenAvx512(_mm512_maskz_loadu_epi32(__mmask16(0x8000), row + 4 - 64));
    __m512i upBefore = _mm512_maskz_loadu_epi32(__mmask16(0x8000), above + 4 - 64);
    for (; PairFollows(block, blocks, width); block += 2) {
        const int x = 1 + 32 * block;
        const int i = 4 * x;
        const __m512i code0 = CodeSixteenAvx512(row, above, current, differences, i, before, upBefore, alphas);
        const __m512i code1 = CodeSixteenAvx512(row, above, current, differences, i + 64, before, upBefore, alphas);
        const __m512i firstHalf = _mm512_packs_epi32(code0, code1);
        const __m512i code2 = CodeSixteenAvx512(row, above, current, differences, i + 128, before, upBefore, alphas);
        const __m512i code3 = CodeSixteenAvx512(row, above, current, differences, i + 192, before, upBefore, alphas);
        const __m512i secondHalf = _mm512_packs_epi32(code2, code3);
        // (The masked form: GCC 12 warns of the plain one's undefined
        // pass-through.)
        const __m512i pairCodes = _mm512_maskz_permutexvar_epi32(
            __mmask16(0xFFFF),
            inOrder,
            _mm512_packus_epi16(firstHalf, secondHalf));
        _mm512_storeu_si512(codes + x, pairCodes);
        const quint64 notExact = ~quint64(_mm512_cmpeq_epi8_mask(pairCodes, exactCode));
        const quint64 escapes = _mm512_cmpeq_epi8_mask(pairCodes, escapeCode);
        marked[block] = quint32(notExact);
        marked[block + 1] = quint32(notExact >> 32);
        escaped[block] = quint32(escapes);
        escaped[block + 1] = quint32(escapes >> 32);
    }
    for (; block < blocks; ++block)
        CodeBlockAvx2<false>(row, above, current, BlockStart(block, width), block, codes, differences, marked,
                             escaped, narrowAlphas);
    const __m512i alphaBytes = _mm512_set1_epi32(int(0xFF000000u));
    alphaSeen |= _mm512_test_epi32_mask(alphas, alphaBytes) != 0
                         || !_mm256_testz_si256(narrowAlphas, _mm256_set1_epi32(int(0xFF000000u)))
                     ? 1
                     : 0;
    return blocks;
}

// The indices of the set bits of each byte value, in order, as the bytes
// of a word: a shuffle that gathers the marked ones of eight bytes.
struct TGatherEight {
    quint64 Shuffle[256] = {};
    constexpr TGatherEight()
    {
        for (unsigned mask = 0; mask < 256; ++mask) {
            int taken = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (mask & (1u << bit))
                    Shuffle[mask] |= quint64(bit) << (8 * taken++);
        }
    }
};

// For four pixels, each with a bit for a full escape (low four bits) and
// one for a grey code (high four): a shuffle that gathers the bytes their
// codes leave out (the three differences of one, green's of the other),
// and how many.
struct TGatherEscapes {
    alignas(16) quint8 Shuffle[256][16] = {};
    quint8 Count[256] = {};
    constexpr TGatherEscapes()
    {
        for (unsigned key = 0; key < 256; ++key) {
            int taken = 0;
            for (int pixel = 0; pixel < 4; ++pixel) {
                if (key & (1u << pixel)) {
                    for (int k = 0; k < 3; ++k)
                        Shuffle[key][taken++] = quint8(4 * pixel + k);
                } else if (key & (16u << pixel)) {
                    Shuffle[key][taken++] = quint8(4 * pixel + 1);
                }
            }
            Count[key] = quint8(taken);
            for (; taken < 16; ++taken)
                Shuffle[key][taken] = 0x80;
        }
    }
};

// Writes the marked pixels of a block of 32 whose stored codes
// CodeBlockAvx2 worked out into the streams, as Write does one by one:
// the codes and counts gathered eight at a time by shuffles, the bytes
// the codes leave out four pixels at a time. Each stream may be written
// up to 16 bytes beyond what it keeps.
__attribute__((target("avx2"))) inline void WriteBlockAvx2(TStreamWriter& writer, size_t blockStart, unsigned marked,
                                                           const quint8* codes, const quint8* differences)
{
    static constexpr TGatherEight gather;
    static constexpr TGatherEscapes escapeBytes;
    // The first count may not fit in a byte.
    quint8* runs = writer.At[kStreamRuns];
    const size_t gap = PutLongCount(runs, blockStart + size_t(__builtin_ctz(marked)) - writer.Next);
    // The place in the block of the pixel written last, as the counts
    // take it (byte by byte, so only its low byte matters).
    int last = __builtin_ctz(marked) - int(gap) - 1;
    quint8* codesOut = writer.At[kStreamCodes];
    const __m128i one = _mm_set1_epi8(1);
    for (int group = 0; group < 4; ++group) {
        const unsigned mask = (marked >> (8 * group)) & 0xFFu;
        const __m128i shuffle = _mm_cvtsi64_si128(qint64(gather.Shuffle[mask]));
        // Each count: the place less the place before less one; 0 for a
        // pixel that follows the one written before.
        const __m128i places = _mm_add_epi8(shuffle, _mm_set1_epi8(char(8 * group)));
        const __m128i before = _mm_or_si128(_mm_slli_si128(places, 1), _mm_cvtsi32_si128(last & 0xFF));
        const __m128i counts = _mm_sub_epi8(_mm_sub_epi8(places, before), one);
        const __m128i follows = _mm_cmpeq_epi8(counts, _mm_setzero_si128());
        const __m128i stored = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(codes + 8 * group)),
                                                shuffle);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(codesOut),
                         _mm_add_epi8(stored, _mm_and_si128(follows, _mm_set1_epi8(char(kFollows)))));
        const int count = __builtin_popcount(mask);
        const unsigned counted = ~unsigned(_mm_movemask_epi8(follows)) & ((1u << count) - 1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(runs),
                         _mm_shuffle_epi8(_mm_sub_epi8(counts, one),
                                          _mm_cvtsi64_si128(qint64(gather.Shuffle[counted]))));
        codesOut += count;
        runs += __builtin_popcount(counted);
        last = mask ? 8 * group + 31 - __builtin_clz(mask) : last;
    }
    writer.At[kStreamCodes] = codesOut;
    writer.At[kStreamRuns] = runs;
    writer.Next = blockStart + size_t(32 - __builtin_clz(marked));
    // One byte (green) of each grey code, three of each full escape.
    const __m256i blockCodes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(codes));
    const __m256i sinceGrey = _mm256_sub_epi8(blockCodes, _mm256_set1_epi8(char(kGreyCode)));
    const unsigned full =
        unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(blockCodes, _mm256_set1_epi8(char(kFullEscape))))) & marked;
    const unsigned grey =
        unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
            _mm256_min_epu8(sinceGrey, _mm256_set1_epi8(char(kFullEscape - kGreyCode - 1))), sinceGrey)))
        & marked;
    if (!(full | grey))
        return;
    quint8* escapes = writer.At[kStreamEscapes];
    for (int quad = 0; quad < 8; ++quad) {
        const unsigned key = ((full >> (4 * quad)) & 0xFu) | ((grey >> (4 * quad)) & 0xFu) << 4;
        if (!key)
            continue;
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(differences + 16 * quad));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(escapes),
                         _mm_shuffle_epi8(pixels, _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                      escapeBytes.Shuffle[key]))));
        escapes += escapeBytes.Count[key];
    }
    writer.At[kStreamEscapes] = escapes;
}

// Writes the blocks CodeBlocksAvx2 worked out whose pixels are not all
// exact.
__attribute__((target("avx2"))) void WriteBlocksAvx2(TStreamWriter& rowWriter, size_t rowStart, int width, int blocks,
                                                     const quint8* codes, const quint8* differences,
                                                     const quint32* marked, const quint32* /*escaped*/)
{
    TStreamWriter writer = rowWriter;
    for (int block = 0; block < blocks; ++block) {
        const int x = BlockStart(block, width);
        if (marked[block])
            WriteBlockAvx2(writer, rowStart + size_t(x), marked[block], codes + x, differences + 4 * x);
    }
    rowWriter = writer;
}

// The same as WriteBlocksAvx2 for the blocks CodeBlocksAvx512 worked out,
// each stretch of 64 pixels (two blocks that follow each other) or 32 (a
// block alone) gathered by compressing its marked bytes in one step: the
// codes, turned into the stored ones by one permute (an escape's by its
// differences), the places from which the counts are worked out, and the
// bytes each code leaves out. Each stream may be written up to 64 bytes
// beyond what it keeps.
__attribute__((target(QUILLOR_AVX512_TARGET))) void WriteBlocksAvx512(TStreamWriter& rowWriter, size_t rowStart,
                                                                     int width, int blocks, const quint8* codes,
                                                                     const quint8* differences, const quint32* marked,
                                                                     const quint32* escaped)
{
    TStreamWriter writer = rowWriter;
    const __m512i places = _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45,
                                           44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26,
                                           25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6,
                                           5, 4, 3, 2, 1, 0);
    // Each place's neighbour before it.
    const __m512i previous = _mm512_sub_epi8(places, _mm512_set1_epi8(1));
    const __m512i one = _mm512_set1_epi8(1);
    const __m512i storedLow = _mm512_load_si512(kStoredCodes.FromWorked);
    const __m512i storedHigh = _mm512_load_si512(kStoredCodes.FromWorked + 64);
    const __m512i greyBias = _mm512_set1_epi8(kGreyReach);
    const __m512i greyLimit = _mm512_set1_epi8(2 * kGreyReach);
    const __m512i outerBytes = _mm512_set1_epi32(0x00FF00FF);
    const __m512i greyWeights = _mm512_set1_epi32(9 | 1 << 16);
    const __m512i ones = _mm512_set1_epi16(1);
    const __m512i greyFirst = _mm512_set1_epi32(kGreyCode);
    for (int block = 0; block < blocks;) {
        const bool pair = PairFollows(block, blocks, width);
        const quint64 mask = pair ? quint64(marked[block]) | quint64(marked[block + 1]) << 32 : marked[block];
        const quint64 escapedPixels =
            pair ? quint64(escaped[block]) | quint64(escaped[block + 1]) << 32 : escaped[block];
        const int x = BlockStart(block, width);
        const int pixels = pair ? 64 : 32;
        block += pair ? 2 : 1;
        if (!mask)
            continue;
        const size_t blockStart = rowStart + size_t(x);
        const __m512i blockCodes = pair ? _mm512_loadu_si512(codes + x)
                                        : _mm512_castsi256_si512(_mm256_loadu_si256(
                                              reinterpret_cast<const __m256i*>(codes + x)));
        __m512i stored = _mm512_permutex2var_epi8(storedLow, blockCodes, storedHigh);
        // The bytes each code leaves out, gathered a quarter at a time: an
        // escaped pixel gets a grey code when its first and third
        // differences lie within reach (green's byte to the escapes), else
        // the full escape (its three bytes); a small code outside -1..1
        // may be a grey one too.
        const quint64 greySmall =
            _mm512_cmplt_epu8_mask(_mm512_sub_epi8(stored, _mm512_set1_epi8(char(kGreyCode))),
                                   _mm512_set1_epi8(char(kFullEscape - kGreyCode)))
            & mask;
        if (escapedPixels | greySmall) {
            quint8*& escapes = writer.At[kStreamEscapes];
            for (int quarter = 0; quarter < pixels / 16; ++quarter) {
                const unsigned sixteen = unsigned(escapedPixels >> (16 * quarter)) & 0xFFFFu;
                const unsigned greySixteen = unsigned(greySmall >> (16 * quarter)) & 0xFFFFu;
                if (!(sixteen | greySixteen))
                    continue;
                const __m512i d = _mm512_loadu_si512(differences + 4 * x + 64 * quarter);
                const __m512i biased = _mm512_add_epi8(d, greyBias);
                const unsigned grey =
                    sixteen & _mm512_testn_epi32_mask(_mm512_subs_epu8(biased, greyLimit), outerBytes);
                const __m512i greyCodes =
                    _mm512_add_epi32(_mm512_madd_epi16(_mm512_maddubs_epi16(biased, greyWeights), ones), greyFirst);
                stored = _mm512_mask_blend_epi8(quint64(grey) << (16 * quarter), stored,
                                                _mm512_maskz_broadcast_i32x4(
                                                    __mmask16(0xFFFF), _mm512_maskz_cvtepi32_epi8(__mmask16(0xFFFF),
                                                                                                  greyCodes)));
                const unsigned full = sixteen & ~grey;
                const unsigned oneByte = grey | greySixteen;
                const __mmask64 bytes = _pdep_u64(full, 0x1111111111111111ull) * 7
                                        | _pdep_u64(oneByte, 0x1111111111111111ull) << 1;
                _mm512_storeu_si512(escapes, _mm512_maskz_compress_epi8(bytes, d));
                escapes += 3 * __builtin_popcount(full) + __builtin_popcount(oneByte);
            }
        }
        // The first count may not fit in a byte.
        quint8* runs = writer.At[kStreamRuns];
        const size_t gap = PutLongCount(runs, blockStart + size_t(__builtin_ctzll(mask)) - writer.Next);
        // The place of the pixel written last, as the counts take it (byte
        // by byte, so only its low byte matters).
        const int last = __builtin_ctzll(mask) - int(gap) - 1;
        const __m512i taken = _mm512_maskz_compress_epi8(mask, places);
        const __m512i before =
            _mm512_mask_permutexvar_epi8(_mm512_set1_epi8(char(last)), ~__mmask64(1), previous, taken);
        const __m512i counts = _mm512_sub_epi8(_mm512_sub_epi8(taken, before), one);
        const int count = __builtin_popcountll(mask);
        const quint64 written = count == 64 ? ~quint64(0) : (quint64(1) << count) - 1;
        const quint64 follows = _mm512_cmpeq_epi8_mask(counts, _mm512_setzero_si512()) & written;
        _mm512_storeu_si512(runs, _mm512_maskz_compress_epi8(written & ~follows, _mm512_sub_epi8(counts, one)));
        writer.At[kStreamRuns] = runs + (count - __builtin_popcountll(follows));
        const __m512i storedCodes = _mm512_maskz_compress_epi8(mask, stored);
        _mm512_storeu_si512(writer.At[kStreamCodes],
                            _mm512_mask_add_epi8(storedCodes, follows, storedCodes, _mm512_set1_epi8(char(kFollows))));
        writer.At[kStreamCodes] += count;
        writer.Next = blockStart + size_t(64 - __builtin_clzll(mask));
    }
    rowWriter = writer;
}
#endif

TCodedBand CodeBand(const QImage& card, int first, int end, const std::array<quint8*, kStreams>& out)
{
    ClearUpperVectorHalves();
    const size_t width = size_t(card.width());
    // Three rows (above, this one, its differences), and this row's codes
    // and the marks of its blocks of 32.
    const size_t rowRoom = (4 * width + 127) & ~size_t(63);
    quint8* rows = Scratch(kRowScratch, 3 * rowRoom + width + (width / 32 + 1) * 8 + 256).data();
    quint8* aligned = rows + ((64 - (reinterpret_cast<quintptr>(rows) & 63)) & 63);
    quint8* above = aligned + 60;
    quint8* current = above + rowRoom;
    quint8* differences = current + rowRoom;
    quint8* codes = differences + rowRoom + 3;
    quint32* marked = reinterpret_cast<quint32*>(codes + ((width + 64 + 3) & ~size_t(3)) + 1);
    quint32* escaped = marked + width / 32 + 1;
    TStreamWriter writer;
    writer.At = out;
    quint8 alphaSeen = 0;
#ifdef __SSE2__
    const CardCodec::TVectors vectors = VectorsToUse();
#endif
    for (int y = first; y < end; ++y) {
        const quint8* row = card.constScanLine(y);
        const size_t rowStart = size_t(y - first) * width;
        if (y > first && std::memcmp(row, card.constScanLine(y - 1), 4 * width) == 0) {
            // Predicted exactly, alpha too; the row above stays the one
            // to predict from.
            continue;
        }
#ifdef __SSE2__
        if (y > first && vectors == CardCodec::TVectors::Narrow) {
            CodeRowBelow(row, above, current, int(width), rowStart, writer, alphaSeen);
            std::swap(above, current);
            continue;
        }
        if (vectors != CardCodec::TVectors::Narrow && width > 32) {
            if (y == first) {
                // The first row is predicted from the left alone: as below
                // a row that holds, at each pixel, the one to its left (the
                // median of a pixel and itself is that pixel), and the
                // start for the first.
                SeparateGreen(row, int(width), current);
                std::memcpy(above, kStartPixel, 4);
                std::memcpy(above + 4, current, 4 * (width - 1));
            }
            // The whole row's codes first, then what is written of them.
            CodePixelsBelow(row, above, current, 0, 1, rowStart, writer, alphaSeen);
            const int blocks = (vectors == CardCodec::TVectors::Widest ? CodeBlocksAvx512 : CodeBlocksAvx2)(
                row, above, current, int(width), codes, differences, marked, escaped, alphaSeen);
            (vectors == CardCodec::TVectors::Widest ? WriteBlocksAvx512 : WriteBlocksAvx2)(
                writer, rowStart, int(width), blocks, codes, differences, marked, escaped);
            std::swap(above, current);
            continue;
        }
#endif
        SeparateGreen(row, int(width), current);
        RowDifferences(current, y > first ? above : nullptr, int(4 * width), differences);
        WriteRow(differences, int(width), rowStart, writer, alphaSeen);
        std::swap(above, current);
    }
    // Opaque cards, the usual ones, need no alpha differences; the
    // separation of green leaves alpha as it is.
    TCodedBand band;
    if (alphaSeen) {
        band.Kind = KindAlpha;
        quint8*& alpha = writer.At[kStreamAlpha];
        for (int y = first; y < end; ++y) {
            RowDifferences(card.constScanLine(y), y > first ? card.constScanLine(y - 1) : nullptr, int(4 * width),
                           differences);
            for (size_t x = 0; x < width; ++x)
                *alpha++ = differences[4 * x + 3];
        }
    }
    for (int stream = 0; stream < kStreams; ++stream)
        band.Length[size_t(stream)] = size_t(writer.At[size_t(stream)] - out[size_t(stream)]);
    return band;
}

} // namespace

QByteArray Header(const QImage& card, TKind kind, QImage::Format format)
{
    const QList<QRgb> table = card.colorTable();
    QByteArray out(kHeaderSize + 4 * table.size(), '\0');
    std::memcpy(out.data(), kMagic, 4);
    out[4] = char(kind);
    out[5] = char(quint8(format));
    out[6] = char(kind == KindColor ? BandCount(card.height()) : 0);
    PutInt(out, 8, quint32(card.width()));
    PutInt(out, 12, quint32(card.height()));
    PutInt(out, 16, quint32(card.dotsPerMeterX()));
    PutInt(out, 20, quint32(card.dotsPerMeterY()));
    PutInt(out, 24, quint32(table.size()));
    for (qsizetype i = 0; i < table.size(); ++i)
        PutInt(out, int(kHeaderSize + 4 * i), table[i]);
    return out;
}

QByteArray EncodeRaw(const QImage& card)
{
    const int rowBytes = RowBytes(card);
    std::vector<quint8> data(size_t(rowBytes) * size_t(card.height()));
    for (int y = 0; y < card.height(); ++y)
        std::memcpy(data.data() + size_t(y) * size_t(rowBytes), card.constScanLine(y), size_t(rowBytes));
    const QByteArray frame = Compress(data.data(), data.size());
    return frame.isEmpty() ? QByteArray() : Header(card, KindRaw, card.format()) + frame;
}



// With opaqueOnly, the card is stored as RGB32 and nothing is stored (an
// empty array) when any band saw an alpha other than 255.
QByteArray EncodePixels(const QImage& card, bool opaqueOnly)
{
    const int height = card.height();
    const size_t width = size_t(card.width());
    const int bands = BandCount(height);
    std::array<quint8*, kStreams> streams{};
    for (int stream = 0; stream < kStreams; ++stream)
        streams[size_t(stream)] =
            Scratch(kStreamScratch + stream, kRoom[stream] * width * size_t(height) + kSlack * size_t(bands)).data();
    std::vector<TCodedBand> coded(static_cast<size_t>(bands));
    std::array<size_t, kStreams> joined{};
    QByteArray table(kBandEntry * bands, '\0');
    const auto enter = [&](int band) {
        const TCodedBand& part = coded[size_t(band)];
        table[kBandEntry * band] = char(part.Kind);
        for (int stream = 0; stream < kStreams; ++stream) {
            joined[size_t(stream)] += part.Length[size_t(stream)];
            PutInt(table, kBandEntry * band + 1 + 4 * stream, quint32(part.Length[size_t(stream)]));
        }
    };
    if (PartsRunSerially()) {
        // On this thread alone each band goes on where the one before
        // ended, so nothing is moved afterwards.
        for (int band = 0; band < bands; ++band) {
            std::array<quint8*, kStreams> out{};
            for (int stream = 0; stream < kStreams; ++stream)
                out[size_t(stream)] = streams[size_t(stream)] + joined[size_t(stream)];
            coded[size_t(band)] =
                CodeBand(card, BandStart(band, bands, height), BandStart(band + 1, bands, height), out);
            enter(band);
        }
    } else {
        // Each band codes into its own stretch of each stream, then the
        // stretches are joined.
        const auto stretch = [&](int stream, int band) {
            return streams[size_t(stream)] + kRoom[stream] * width * size_t(BandStart(band, bands, height))
                   + kSlack * size_t(band);
        };
        // Two bands a part: half the hand-overs to other threads, each
        // with work enough to pay for its own.
        RunParts((bands + 1) / 2, [&](int pair) {
            for (int band = 2 * pair; band < std::min(2 * pair + 2, bands); ++band) {
                std::array<quint8*, kStreams> out{};
                for (int stream = 0; stream < kStreams; ++stream)
                    out[size_t(stream)] = stretch(stream, band);
                coded[size_t(band)] =
                    CodeBand(card, BandStart(band, bands, height), BandStart(band + 1, bands, height), out);
            }
        });
        for (int band = 0; band < bands; ++band) {
            if (band > 0)
                for (int stream = 0; stream < kStreams; ++stream)
                    std::memmove(streams[size_t(stream)] + joined[size_t(stream)], stretch(stream, band),
                                 coded[size_t(band)].Length[size_t(stream)]);
            enter(band);
        }
    }
    if (opaqueOnly && std::any_of(coded.begin(), coded.end(), [](const TCodedBand& b) { return b.Kind == KindAlpha; }))
        return QByteArray();
    // The streams are packed side by side too, each into its own stretch
    // of working memory of the calling thread.
    std::array<size_t, kStreams> frameAt{};
    size_t frameRoom = 0;
    for (int stream = 0; stream < kStreams; ++stream) {
        frameAt[size_t(stream)] = frameRoom;
        frameRoom += ZSTD_compressBound(joined[size_t(stream)]);
    }
    quint8* frames = Scratch(kFrameScratch, frameRoom).data();
    std::array<qsizetype, kStreams> frameLength{};
    RunParts(kStreams, [&](int stream) {
        frameLength[size_t(stream)] =
            PackStream(streams[size_t(stream)], joined[size_t(stream)], frames + frameAt[size_t(stream)]);
    });
    if (std::any_of(frameLength.begin(), frameLength.end(), [](qsizetype length) { return length < 0; }))
        return QByteArray();
    // Exactly the size needed: the store keeps thousands of these.
    QByteArray out = Header(card, KindColor, opaqueOnly ? QImage::Format_RGB32 : card.format());
    qsizetype size = out.size() + table.size();
    for (const qsizetype length : frameLength)
        size += 4 + length;
    out.reserve(size);
    out += table;
    for (int stream = 0; stream < kStreams; ++stream) {
        const qsizetype length = frameLength[size_t(stream)];
        const qsizetype at = out.size();
        out.resize(at + 4 + length);
        PutInt(out, int(at), quint32(length));
        std::memcpy(out.data() + at + 4, frames + frameAt[size_t(stream)], size_t(length));
    }
    return out;
}


void SetWidestVectors(CardCodec::TVectors widest)
{
    g_vectors = widest;
}

} // namespace CardFormat
