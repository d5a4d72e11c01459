// The store's form of a card picture (CardCodec.h says what it is): its
// layout, the codes of the pixels written and what the encoder
// (CardEncoder.cpp), the decoder (CardDecoder.cpp) and the reader of the
// earlier forms (CardEarlierForms.cpp) share. The codec's own: included by
// no file outside the store.
#pragma once

#include "store/CardCodec.h"

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include <array>
#include <cstring>
#include <vector>

namespace CardFormat {

// Layout: the magic, a header of fixed size, the colour table, then the
// pixel data: one zstd frame for raw scanlines; for 32-bit pixels a band
// table (each band's kind and the length of its part of each stream), then
// each stream as the length of its zstd frame and the frame (none for an
// empty stream). Each band of rows starts afresh (its first row is
// predicted like the picture's first), so the bands are coded and rebuilt
// on several processors; their number depends on the height only, so the
// bytes do not depend on the processors. One frame a stream keeps zstd's
// view of the whole card.
inline constexpr char kMagic[4] = {'Q', 'L', 'C', '4'};
// The earlier form of the same layout, whose code bytes are those the
// coder works out (see kEscapeCode), still read.
inline constexpr char kEarlierMagic[4] = {'Q', 'L', 'C', '3'};
// The previous form, still read; its raw pictures are laid out as today's.
inline constexpr char kPreviousMagic[4] = {'Q', 'L', 'C', '2'};
inline constexpr int kHeaderSize = 28;
inline constexpr int kMaxBands = 8;
inline constexpr int kMinBandRows = 128;
// The picture's kind (raw, 32-bit pixels in bands, or a PDF's rows) and
// each band's.
enum TKind : quint8 {
    KindRaw = 0,    // the scanlines as they are
    KindColor = 1,  // 32-bit pixels; a band whose alpha bytes are predicted exactly
    KindAlpha = 2,  // a band with alpha differences in the alpha stream
    // An opaque RGB32 picture as a PDF (or a PNG's pixel data) holds it:
    // one zlib stream of its rows, each a filter byte and its RGB bytes
    // filtered (CardPdfRows.cpp). No bands.
    KindPdfRows = 3,
};

// The streams of 32-bit pixels, each the bands' parts one after another.
// The pixels are taken with the first and third byte as differences to
// the second (green), and each byte predicted by the median rule. A pixel
// whose three colour differences are all 0 is exact and written nowhere;
// for each other pixel of a band, in order: its code (see TStoredCodes);
// unless the code says that it follows the pixel written before (or the
// band's start) at once, the count of exact pixels between them less one
// (bytes of 255 add 255 and go on, the last byte ends the count); and
// the differences the code leaves out. A band of the alpha kind has the
// alpha differences of all its pixels, a byte each, in the alpha stream.
inline constexpr int kStreamRuns = 0;
inline constexpr int kStreamCodes = 1;
inline constexpr int kStreamEscapes = 2;
inline constexpr int kStreamAlpha = 3;
inline constexpr int kStreams = 4;
inline constexpr int kBandEntry = 1 + 4 * kStreams;
// The codes the coder works out, and the earlier form stored: 25 (d0 + 2)
// + 5 (d1 + 2) + (d2 + 2) when all lie within -2..2, else the escape.
inline constexpr int kSmall = 2;
inline constexpr quint8 kEscapeCode = 125;
// The codes stored: 9 (d0 + 1) + 3 (d1 + 1) + (d2 + 1) when all lie within
// -1..1; else, when d0 and d2 lie within -4..4, 27 + 9 (d0 + 4) + (d2 + 4)
// and the byte of d1 in the escape stream (grey text and shading move
// green alone); else the full escape and the three bytes. kFollows more
// for a pixel with no exact one before it: most written pixels are next
// to another, and their counts cost zstd more time than any other bytes.
inline constexpr int kFine = 1;
inline constexpr int kGreyReach = 4;
inline constexpr quint8 kGreyCode = 27;
inline constexpr quint8 kFullEscape = 108;
inline constexpr quint8 kFollows = 109;
inline constexpr quint8 kRunGoesOn = 255;
// Room each band has for its part of each stream, in bytes a pixel: a run
// byte and a code per pixel at most, with a byte of 255 per 255 exact
// pixels; three escaped differences (and a fourth byte written in
// passing); one alpha difference.
inline constexpr size_t kRoom[kStreams] = {2, 1, 4, 1};
// Room past each band's stretch for vector stores beyond its last byte.
inline constexpr size_t kSlack = 64;
// Bytes past each stream read back, for reads ahead of what is known.
inline constexpr size_t kReadSlack = 4;

// Working memory kept per thread, so that storing card after card does not
// allocate megabytes each time: rows of a band, the streams (or the
// previous form's codes), each frame.
inline constexpr int kRowScratch = 0;
inline constexpr int kFrameScratch = 1;
inline constexpr int kStreamScratch = 2;

// Working memory of this thread: buffer which (one of the above) with at
// least size bytes.
std::vector<quint8>& Scratch(int which, size_t size);

inline quint32 LoadWord(const quint8* bytes)
{
    quint32 word;
    std::memcpy(&word, bytes, 4);
    return word;
}

inline quint8 Median(quint8 left, quint8 up, quint8 upLeft)
{
    const quint8 high = left > up ? left : up;
    const quint8 low = left > up ? up : left;
    if (upLeft >= high)
        return low;
    if (upLeft <= low)
        return high;
    return quint8(left + up - upLeft);
}

#ifdef __SSE2__
// The median prediction of sixteen bytes at once: the same bytes as
// Median byte by byte. The median is left + up - upLeft held between the
// lower and the higher of left and up, that is low + (high - upLeft) in
// saturating steps, no more than high.
inline __m128i MedianBytes(__m128i left, __m128i up, __m128i upLeft)
{
    const __m128i high = _mm_max_epu8(left, up);
    const __m128i low = _mm_min_epu8(left, up);
    return _mm_min_epu8(_mm_adds_epu8(low, _mm_subs_epu8(high, upLeft)), high);
}
#endif


#ifdef __SSE2__
// Green in the first and third byte of each pixel, 0 in the others.
inline __m128i GreenTwice(__m128i pixels)
{
    const __m128i green = _mm_and_si128(_mm_srli_epi32(pixels, 8), _mm_set1_epi32(0xFF));
    return _mm_or_si128(green, _mm_slli_epi32(green, 16));
}
#endif

// The first and third byte of each pixel (blue and red, or red and blue)
// as differences to the second, green: a row's pixels from into to, or
// with Join, rebuilt from such differences.
template <bool Join>
inline void MoveGreen(const quint8* __restrict from, int width, quint8* __restrict to)
{
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x));
        const __m128i green = GreenTwice(pixels);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x),
                         Join ? _mm_add_epi8(pixels, green) : _mm_sub_epi8(pixels, green));
    }
#endif
    for (; x < width; ++x) {
        const quint8* pixel = from + 4 * x;
        const quint8 green = pixel[1];
        quint8* out = to + 4 * x;
        out[0] = quint8(Join ? pixel[0] + green : pixel[0] - green);
        out[1] = green;
        out[2] = quint8(Join ? pixel[2] + green : pixel[2] - green);
        out[3] = pixel[3];
    }
}

inline void SeparateGreen(const quint8* row, int width, quint8* out)
{
    MoveGreen<false>(row, width, out);
}

inline void JoinGreen(const quint8* separated, int width, quint8* row)
{
    MoveGreen<true>(separated, width, row);
}

inline bool IsFourBytePixel(QImage::Format format)
{
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return false;
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}

// What the top-left pixel of a band is predicted from: opaque black.
inline constexpr quint8 kStartPixel[4] = {0, 0, 0, 0xFF};

inline int BandCount(int height)
{
    return qBound(1, height / kMinBandRows, kMaxBands);
}

inline int BandStart(int band, int bands, int height)
{
    return int(qint64(height) * band / bands);
}

inline int RowBytes(const QImage& image)
{
    return int((qint64(image.width()) * image.depth() + 7) / 8);
}

inline void PutInt(QByteArray& out, int offset, quint32 value)
{
    qToLittleEndian(value, out.data() + offset);
}

inline quint32 GetInt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Decompresses a frame into working memory; false for damaged data or more
// than limit bytes.
bool Decompress(const char* frame, size_t frameSize, unsigned long long limit, std::vector<quint8>& data);

// A pixel's three colour differences as the bytes of one word (alpha 0).
constexpr quint32 DifferenceWord(int d0, int d1, int d2)
{
    return quint32(quint8(d0)) | quint32(quint8(d1)) << 8 | quint32(quint8(d2)) << 16;
}

constexpr bool Within(int d, int reach)
{
    return unsigned(d + reach) <= unsigned(2 * reach);
}

// The stored codes (see kFine): the one of each code the coder works out
// (the escape taken as the full one until its differences are looked
// at).
struct TStoredCodes {
    alignas(64) quint8 FromWorked[128] = {};
    constexpr TStoredCodes()
    {
        for (int code = 0; code < 128; ++code)
            FromWorked[code] = code < kEscapeCode
                                   ? Of(code / 25 - kSmall, (code / 5) % 5 - kSmall, code % 5 - kSmall)
                                   : kFullEscape;
    }
    // Without a branch: a photograph's pixels are too mixed for one.
    static constexpr quint8 Of(int d0, int d1, int d2)
    {
        const bool fine = (int(Within(d0, kFine)) & int(Within(d1, kFine)) & int(Within(d2, kFine))) != 0;
        const bool grey = (int(Within(d0, kGreyReach)) & int(Within(d2, kGreyReach))) != 0;
        const int fineCode = 9 * (d0 + kFine) + 3 * (d1 + kFine) + (d2 + kFine);
        const int greyCode = kGreyCode + 9 * (d0 + kGreyReach) + (d2 + kGreyReach);
        return quint8(fine ? fineCode : grey ? greyCode : kFullEscape);
    }
    // The bytes of a pixel's differences that a stored code leaves out,
    // and the shift that brings them to the start of the pixel's word.
    static constexpr int EscapeBytes(int code) { return code == kFullEscape ? 3 : code >= kGreyCode ? 1 : 0; }
    static constexpr int EscapeShift(int code) { return code >= kGreyCode && code < kFullEscape ? 8 : 0; }
};
inline constexpr TStoredCodes kStoredCodes;
// The stored code of a pixel whose three differences are 0.
inline constexpr quint8 kExactStored = TStoredCodes::Of(0, 0, 0);

// The differences of a pixel's three colours as the bytes of one word
// (alpha 0), for each one-byte code.
struct TSmallCodes {
    quint32 Word[125] = {};
    constexpr TSmallCodes()
    {
        for (int code = 0; code < 125; ++code)
            Word[code] = DifferenceWord(code / 25 - kSmall, (code / 5) % 5 - kSmall, code % 5 - kSmall);
    }
};

// The picture in the store's form: raw scanlines, or 32-bit pixels (with
// opaqueOnly stored as RGB32, and nothing, an empty array, when a pixel is
// not opaque) (CardEncoder.cpp).
QByteArray EncodeRaw(const QImage& card);
QByteArray EncodePixels(const QImage& card, bool opaqueOnly);
// The widest vectors the encoder may use.
void SetWidestVectors(CardCodec::TVectors widest);

// Rebuilds a row's pixels from their differences and the row above (none
// for a band's first row) (CardDecoder.cpp).
void RebuildRow(quint8* __restrict row, const quint8* __restrict up, const quint32* __restrict differences, int width);
// The 32-bit pixels of the present form, or with earlier of the one before,
// from start on; false for damaged data.
bool DecodePixels(QImage& card, const QByteArray& bytes, qsizetype start, bool earlier);
// Those of the form before that (CardEarlierForms.cpp).
bool DecodePreviousPixels(QImage& card, const QByteArray& bytes, qsizetype start);
// The header of the store's form for a picture of that kind and format.
QByteArray Header(const QImage& card, TKind kind, QImage::Format format);
// The RGB32 pixels of a PDF's rows from start on; false for damaged data
// (CardPdfRows.cpp).
bool DecodePdfRows(QImage& card, const QByteArray& bytes, qsizetype start);

} // namespace CardFormat
