#include "store/CardCodec.h"

#include "platform/BitmapLimits.h"
#include "platform/ParallelJobs.h"

#include <QtEndian>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Layout: the magic, a header of fixed size, the colour table, then the
// pixel data: one zstd frame for raw scanlines; for 32-bit pixels a band
// table (kind and length of each band's codes) and one zstd frame of all
// codes. Each band of rows starts afresh (its first row is predicted like
// the picture's first), so the bands are coded and rebuilt on several
// processors; their number depends on the height only, so the bytes do not
// depend on the processors. One frame for all keeps zstd's view of the
// whole card.
constexpr char kMagic[4] = {'Q', 'L', 'C', '2'};
constexpr int kHeaderSize = 28;
constexpr int kBandEntry = 5;
constexpr int kMaxBands = 8;
constexpr int kMinBandRows = 128;
// zstd's fastest levels already find the long runs a card has; higher
// levels cost more time than they save memory.
constexpr int kLevel = 1;

// The picture's kind (raw, or 32-bit pixels in bands) and each band's.
enum TKind : quint8 {
    KindRaw = 0,    // the scanlines as they are
    KindColor = 1,  // 32-bit pixels; a band whose alpha bytes are predicted exactly
    KindAlpha = 2,  // a band with the plane of alpha differences after its codes
};

// Codes of one pixel's three colour differences.
constexpr int kSmall = 2;   // all within -2..2: one byte 0..124
constexpr int kMedium = 16; // all within -16..15: two bytes, the first 0x80..0xFF
constexpr quint8 kEscape = 0x7D; // then the three differences as they are
constexpr quint8 kExact = kSmall * 25 + kSmall * 5 + kSmall;
// Then a byte n: n + kMinRun pixels of a row predicted exactly.
constexpr quint8 kRun = 0x7E;
constexpr int kMinRun = 16;
constexpr int kMaxRun = kMinRun + 255;

struct ZstdCompressFree {
    void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
};
struct ZstdDecompressFree {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

ZSTD_CCtx* CompressContext()
{
    thread_local std::unique_ptr<ZSTD_CCtx, ZstdCompressFree> context(ZSTD_createCCtx());
    return context.get();
}

ZSTD_DCtx* DecompressContext()
{
    thread_local std::unique_ptr<ZSTD_DCtx, ZstdDecompressFree> context(ZSTD_createDCtx());
    return context.get();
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
// The median prediction of sixteen bytes at once, in wrapping byte
// arithmetic: the same bytes as Median byte by byte.
inline __m128i MedianBytes(__m128i left, __m128i up, __m128i upLeft)
{
    const __m128i high = _mm_max_epu8(left, up);
    const __m128i low = _mm_min_epu8(left, up);
    const __m128i atLeastHigh = _mm_cmpeq_epi8(_mm_max_epu8(upLeft, high), upLeft);
    const __m128i atMostLow = _mm_cmpeq_epi8(_mm_min_epu8(upLeft, low), upLeft);
    const __m128i gradient = _mm_sub_epi8(_mm_add_epi8(left, up), upLeft);
    const __m128i prediction = _mm_or_si128(_mm_and_si128(atMostLow, high), _mm_andnot_si128(atMostLow, gradient));
    return _mm_or_si128(_mm_and_si128(atLeastHigh, low), _mm_andnot_si128(atLeastHigh, prediction));
}
#endif

bool IsFourBytePixel(QImage::Format format)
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

// Differences of one row's bytes to their predictions: the top-left pixel
// from opaque black, the first row from the left, the first column from
// above, the rest from the median of left, above and above-left.
void RowDifferences(const quint8* __restrict row, const quint8* __restrict up, int bytes, quint8* __restrict out)
{
    static constexpr quint8 kStart[4] = {0, 0, 0, 0xFF};
    if (!up) {
        for (int i = 0; i < 4 && i < bytes; ++i)
            out[i] = quint8(row[i] - kStart[i]);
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

// For each difference byte: the difference + 2 when it lies within -2..2,
// else 0x80.
struct TSmallDigits {
    quint8 Digit[256] = {};
    constexpr TSmallDigits()
    {
        for (int byte = 0; byte < 256; ++byte) {
            const int difference = qint8(quint8(byte));
            Digit[byte] = quint8(difference >= -kSmall && difference <= kSmall ? difference + kSmall : 0x80);
        }
    }
};

// Writes the code of one pixel's colour differences at out and returns the
// end of what was written.
inline quint8* PackPixel(const quint8* d, quint8* out)
{
    // Made by the compiler: no guard to test for every pixel.
    static constexpr TSmallDigits small;
    const quint8 s0 = small.Digit[d[0]];
    const quint8 s1 = small.Digit[d[1]];
    const quint8 s2 = small.Digit[d[2]];
    if (((s0 | s1 | s2) & 0x80) == 0) {
        *out++ = quint8(s0 * 25 + s1 * 5 + s2);
        return out;
    }
    const int r0 = qint8(d[0]);
    const int r1 = qint8(d[1]);
    const int r2 = qint8(d[2]);
    if (unsigned(r0 + kMedium) < 2 * kMedium && unsigned(r1 + kMedium) < 2 * kMedium
        && unsigned(r2 + kMedium) < 2 * kMedium) {
        const unsigned v = (unsigned(r0 + kMedium) << 10) | (unsigned(r1 + kMedium) << 5) | unsigned(r2 + kMedium);
        *out++ = quint8(0x80 | (v >> 8));
        *out++ = quint8(v & 0xFF);
    } else {
        *out++ = kEscape;
        *out++ = d[0];
        *out++ = d[1];
        *out++ = d[2];
    }
    return out;
}

// Writes a run of pixels predicted exactly: run codes for the long part,
// single codes for the rest.
inline quint8* PackExactRun(int run, quint8* out)
{
    while (run >= kMinRun) {
        const int length = std::min(run, kMaxRun);
        *out++ = kRun;
        *out++ = quint8(length - kMinRun);
        run -= length;
    }
    for (; run > 0; --run)
        *out++ = kExact;
    return out;
}

// Packs one pixel's differences: an exact one lengthens the run, another
// ends it. Its alpha difference goes into seen.
inline quint8* PackOne(const quint8* d, int& run, quint8* out, quint8& seen)
{
    seen |= d[3];
    if (d[0] == 0 && d[1] == 0 && d[2] == 0) {
        ++run;
        return out;
    }
    out = PackExactRun(run, out);
    run = 0;
    return PackPixel(d, out);
}

#ifdef __SSE2__
// Whether any alpha difference gathered by PackFour is not 0.
inline quint8 AlphaSeen(__m128i alphas)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(alphas, _mm_setzero_si128())) != 0xFFFF ? 1 : 0;
}

// Packs the differences of four pixels (16 bytes): exact ones lengthen the
// run, others end it. Most pixels of a card are predicted exactly and make
// runs; most others differ by -2..2 in each colour, one byte each. The
// alpha differences are gathered in alphas.
inline quint8* PackFour(__m128i d, const quint8* differences, int& run, quint8* out, __m128i& alphas)
{
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    alphas = _mm_or_si128(alphas, _mm_and_si128(alphaBytes, d));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_andnot_si128(alphaBytes, d), zero)) == 0xFFFF) {
        run += 4;
        return out;
    }
    out = PackExactRun(run, out);
    run = 0;
    const __m128i digits = _mm_add_epi8(d, _mm_set1_epi8(kSmall));
    const __m128i small = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(2 * kSmall)), digits);
    if (_mm_movemask_epi8(_mm_or_si128(small, alphaBytes)) == 0xFFFF) {
        // The codes 25 s0 + 5 s1 + s2 of the four pixels at once.
        const __m128i weights = _mm_set_epi16(0, 1, 5, 25, 0, 1, 5, 25);
        const __m128i low = _mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), weights);
        const __m128i high = _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), weights);
        const __m128i lowSums = _mm_shuffle_epi32(_mm_add_epi32(low, _mm_srli_epi64(low, 32)), 0x08);
        const __m128i highSums = _mm_shuffle_epi32(_mm_add_epi32(high, _mm_srli_epi64(high, 32)), 0x08);
        __m128i codes = _mm_unpacklo_epi64(lowSums, highSums);
        codes = _mm_packs_epi32(codes, codes);
        codes = _mm_packus_epi16(codes, codes);
        const quint32 word = quint32(_mm_cvtsi128_si32(codes));
        std::memcpy(out, &word, 4);
        return out + 4;
    }
    for (int i = 0; i < 4; ++i)
        out = PackPixel(differences + 4 * i, out);
    return out;
}
#endif

// Packs the colour differences of a row at out and returns the end of what
// was written; whether any alpha difference is not 0 goes into alphaSeen.
quint8* PackRow(const quint8* __restrict differences, int width, quint8* __restrict out, bool& alphaSeen)
{
    int x = 0;
    quint8 seen = 0;
    int run = 0;
#ifdef __SSE2__
    __m128i alphas = _mm_setzero_si128();
    for (; x + 4 <= width; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(differences + 4 * x));
        out = PackFour(d, differences + 4 * x, run, out, alphas);
    }
    seen = AlphaSeen(alphas);
#endif
    for (; x < width; ++x)
        out = PackOne(differences + 4 * x, run, out, seen);
    out = PackExactRun(run, out);
    alphaSeen = alphaSeen || seen != 0;
    return out;
}

// Codes a row below another one; the same bytes as RowDifferences then
// PackRow. Where four pixels and the one to their left equal those above,
// the median predicts them exactly: the flat areas of a card cost one
// comparison per four pixels.
quint8* CodeRowBelow(const quint8* __restrict row, const quint8* __restrict up, int width, quint8* __restrict scratch,
                     quint8* __restrict out, bool& alphaSeen)
{
#ifdef __SSE2__
    // A row the same as the one above is one run.
    if (std::memcmp(row, up, size_t(width) * 4) == 0)
        return PackExactRun(width, out);
    int run = 0;
    __m128i alphas = _mm_setzero_si128();
    const auto equalMask = [row, up](int x) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x));
        const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + 4 * x));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(pixels, above));
    };
    // The first pixel is predicted from above alone.
    bool leftEqual = true;
    int x = 0;
    while (x + 4 <= width) {
        if (leftEqual) {
            // Pixels equal to those above, eight at a time, then four.
            int end = x;
            while (end + 8 <= width && (equalMask(end) & equalMask(end + 4)) == 0xFFFF)
                end += 8;
            while (end + 4 <= width && equalMask(end) == 0xFFFF)
                end += 4;
            run += end - x;
            x = end;
            if (x + 4 > width)
                break;
        }
        const int i = 4 * x;
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i));
        const int equal = _mm_movemask_epi8(_mm_cmpeq_epi8(pixels, above));
        leftEqual = (equal & 0xF000) == 0xF000;
        if (x == 0) {
            RowDifferences(row, up, 16, scratch);
        } else {
            const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i - 4));
            const __m128i corner = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i - 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(scratch), _mm_sub_epi8(pixels, MedianBytes(left, above, corner)));
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scratch));
        out = PackFour(d, scratch, run, out, alphas);
        x += 4;
    }
    quint8 seen = AlphaSeen(alphas);
    // The last pixels one by one.
    for (; x < width; ++x) {
        quint8 d[4];
        for (int k = 0; k < 4; ++k) {
            const int i = 4 * x + k;
            d[k] = quint8(row[i] - (x == 0 ? up[i] : Median(row[i - 4], up[i], up[i - 4])));
        }
        out = PackOne(d, run, out, seen);
    }
    out = PackExactRun(run, out);
    alphaSeen = alphaSeen || seen != 0;
    return out;
#else
    RowDifferences(row, up, 4 * width, scratch);
    return PackRow(scratch, width, out, alphaSeen);
#endif
}

// Working memory kept per thread, so that storing card after card does not
// allocate megabytes each time.
std::vector<quint8>& Scratch(int which, size_t size)
{
    thread_local std::vector<quint8> buffers[3];
    std::vector<quint8>& buffer = buffers[which];
    if (buffer.size() < size)
        buffer.resize(size);
    return buffer;
}

int BandCount(int height)
{
    return qBound(1, height / kMinBandRows, kMaxBands);
}

int BandStart(int band, int bands, int height)
{
    return int(qint64(height) * band / bands);
}

int RowBytes(const QImage& image)
{
    return int((qint64(image.width()) * image.depth() + 7) / 8);
}

void PutInt(QByteArray& out, int offset, quint32 value)
{
    qToLittleEndian(value, out.data() + offset);
}

quint32 GetInt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QByteArray Header(const QImage& card, TKind kind, QImage::Format format)
{
    const QList<QRgb> table = card.colorTable();
    QByteArray out(kHeaderSize + 4 * table.size(), '\0');
    std::memcpy(out.data(), kMagic, 4);
    out[4] = char(kind);
    out[5] = char(quint8(format));
    out[6] = char(kind == KindRaw ? 0 : BandCount(card.height()));
    PutInt(out, 8, quint32(card.width()));
    PutInt(out, 12, quint32(card.height()));
    PutInt(out, 16, quint32(card.dotsPerMeterX()));
    PutInt(out, 20, quint32(card.dotsPerMeterY()));
    PutInt(out, 24, quint32(table.size()));
    for (qsizetype i = 0; i < table.size(); ++i)
        PutInt(out, int(kHeaderSize + 4 * i), table[i]);
    return out;
}

// Compresses into working memory first, so that the result is allocated
// once, at its size. Empty on failure.
QByteArray Compress(const quint8* data, size_t size)
{
    ZSTD_CCtx* context = CompressContext();
    if (!context)
        return QByteArray();
    std::vector<quint8>& packed = Scratch(2, ZSTD_compressBound(size));
    ZSTD_CCtx_reset(context, ZSTD_reset_session_only);
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, kLevel);
    const size_t written = ZSTD_compress2(context, packed.data(), packed.size(), data, size);
    if (ZSTD_isError(written))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(packed.data()), qsizetype(written));
}

// Decompresses a frame into working memory; false for damaged data or more
// than limit bytes.
bool Decompress(const char* frame, size_t frameSize, unsigned long long limit, std::vector<quint8>& data)
{
    const unsigned long long contentSize = ZSTD_getFrameContentSize(frame, frameSize);
    if (contentSize == ZSTD_CONTENTSIZE_ERROR || contentSize == ZSTD_CONTENTSIZE_UNKNOWN || contentSize > limit)
        return false;
    data.resize(size_t(contentSize));
    ZSTD_DCtx* context = DecompressContext();
    if (!context)
        return false;
    const size_t read = ZSTD_decompressDCtx(context, data.data(), data.size(), frame, frameSize);
    return !ZSTD_isError(read) && read == data.size();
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

// One band of rows coded into its part of the working memory: its kind and
// the length of its codes (and alpha plane).
struct TCodedBand {
    TKind Kind = KindColor;
    size_t Length = 0;
};

TCodedBand CodeBand(const QImage& card, int first, int end, quint8* out)
{
    const int width = card.width();
    quint8* differences = Scratch(0, size_t(width) * 4).data();
    quint8* const start = out;
    bool alphaSeen = false;
    const auto above = [&](int y) { return y > first ? card.constScanLine(y - 1) : nullptr; };
    for (int y = first; y < end; ++y) {
        if (y > first) {
            out = CodeRowBelow(card.constScanLine(y), card.constScanLine(y - 1), width, differences, out, alphaSeen);
        } else {
            RowDifferences(card.constScanLine(y), nullptr, 4 * width, differences);
            out = PackRow(differences, width, out, alphaSeen);
        }
    }
    TCodedBand band;
    // Opaque cards, the usual ones, need no alpha plane.
    if (alphaSeen) {
        band.Kind = KindAlpha;
        for (int y = first; y < end; ++y) {
            RowDifferences(card.constScanLine(y), above(y), 4 * width, differences);
            for (int x = 0; x < width; ++x)
                *out++ = differences[4 * x + 3];
        }
    }
    band.Length = size_t(out - start);
    return band;
}

// With opaqueOnly, the card is stored as RGB32 and nothing is stored (an
// empty array) when any band saw an alpha other than 255.
QByteArray EncodePixels(const QImage& card, bool opaqueOnly = false)
{
    const int height = card.height();
    const size_t width = size_t(card.width());
    const int bands = BandCount(height);
    // Each band codes into its own stretch: at most five bytes a pixel.
    std::vector<quint8>& codes = Scratch(1, 5 * width * size_t(height));
    std::vector<TCodedBand> coded(static_cast<size_t>(bands));
    RunParts(bands, [&](int band) {
        const int first = BandStart(band, bands, height);
        coded[size_t(band)] = CodeBand(card, first, BandStart(band + 1, bands, height),
                                       codes.data() + 5 * width * size_t(first));
    });
    if (opaqueOnly && std::any_of(coded.begin(), coded.end(), [](const TCodedBand& b) { return b.Kind == KindAlpha; }))
        return QByteArray();
    QByteArray table(kBandEntry * bands, '\0');
    size_t joined = 0;
    for (int band = 0; band < bands; ++band) {
        const TCodedBand& part = coded[size_t(band)];
        std::memmove(codes.data() + joined, codes.data() + 5 * width * size_t(BandStart(band, bands, height)),
                     part.Length);
        joined += part.Length;
        table[kBandEntry * band] = char(part.Kind);
        PutInt(table, kBandEntry * band + 1, quint32(part.Length));
    }
    const QByteArray frame = Compress(codes.data(), joined);
    if (frame.isEmpty())
        return QByteArray();
    // Exactly the size needed: the store keeps thousands of these.
    QByteArray out = Header(card, KindColor, opaqueOnly ? QImage::Format_RGB32 : card.format());
    out.reserve(out.size() + table.size() + frame.size());
    return out + table + frame;
}

// The differences of a pixel's three colours as the bytes of one word
// (alpha 0), for each one-byte code.
struct TSmallCodes {
    quint32 Word[125] = {};
    constexpr TSmallCodes()
    {
        for (int code = 0; code < 125; ++code)
            Word[code] = Pack(code / 25 - kSmall, (code / 5) % 5 - kSmall, code % 5 - kSmall);
    }
    static constexpr quint32 Pack(int d0, int d1, int d2)
    {
        return quint32(quint8(d0)) | quint32(quint8(d1)) << 8 | quint32(quint8(d2)) << 16;
    }
};

// The colour differences of the next pixel's code; false for damaged data.
inline bool ReadCode(const quint8* data, size_t end, size_t& at, quint32& word)
{
    static constexpr TSmallCodes small;
    if (at >= end)
        return false;
    const quint8 code = data[at++];
    if (code < 125) {
        word = small.Word[code];
    } else if (code >= 0x80) {
        if (at >= end)
            return false;
        const unsigned v = (unsigned(code & 0x7F) << 8) | data[at++];
        word = TSmallCodes::Pack(int(v >> 10) - kMedium, int((v >> 5) & 31) - kMedium, int(v & 31) - kMedium);
    } else if (code == kEscape) {
        if (at + 3 > end)
            return false;
        word = TSmallCodes::Pack(data[at], data[at + 1], data[at + 2]);
        at += 3;
    } else {
        return false;
    }
    return true;
}

inline quint32 LoadWord(const quint8* bytes)
{
    quint32 word;
    std::memcpy(&word, bytes, 4);
    return word;
}

#ifdef __SSE2__
// A pixel in a vector register, where it stays from one pixel to the next.
using TPixelWord = __m128i;
inline TPixelWord ToPixel(quint32 word) { return _mm_cvtsi32_si128(int(word)); }
inline quint32 FromPixel(TPixelWord pixel) { return quint32(_mm_cvtsi128_si32(pixel)); }
inline TPixelWord AddBytes(TPixelWord a, TPixelWord b) { return _mm_add_epi8(a, b); }

// The four bytes of a pixel's prediction from the pixels left, above and
// above-left, each byte by the encoder's median rule.
inline TPixelWord MedianWord(TPixelWord left, TPixelWord up, TPixelWord upLeft)
{
    return MedianBytes(left, up, upLeft);
}
#else
using TPixelWord = quint32;
inline TPixelWord ToPixel(quint32 word) { return word; }
inline quint32 FromPixel(TPixelWord pixel) { return pixel; }
// Adds two words byte by byte, without carries between the bytes.
inline TPixelWord AddBytes(quint32 a, quint32 b)
{
    return ((a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu)) ^ ((a ^ b) & 0x80808080u);
}
inline TPixelWord MedianWord(quint32 left, quint32 up, quint32 upLeft)
{
    quint32 word = 0;
    for (int k = 0; k < 4; ++k)
        word |= quint32(Median(quint8(left >> (8 * k)), quint8(up >> (8 * k)), quint8(upLeft >> (8 * k)))) << (8 * k);
    return word;
}
#endif

// Reads the codes of one row into the differences of its pixels (the
// alpha differences from their plane); false for damaged data.
bool ReadRow(const quint8* data, size_t codesEnd, size_t& at, const quint8* alpha, int width, quint32* out)
{
    int x = 0;
    while (x < width) {
        if (at < codesEnd && data[at] == kRun) {
            if (at + 2 > codesEnd)
                return false;
            const int run = data[at + 1] + kMinRun;
            // A run does not reach into the next row.
            if (run > width - x)
                return false;
            std::fill(out + x, out + x + run, 0u);
            x += run;
            at += 2;
            continue;
        }
        if (!ReadCode(data, codesEnd, at, out[x]))
            return false;
        ++x;
    }
    if (alpha) {
        for (x = 0; x < width; ++x)
            out[x] |= quint32(alpha[x]) << 24;
    }
    return true;
}

// Rebuilds a row's pixels from their differences and the row above.
void RebuildRow(quint8* __restrict row, const quint8* __restrict up, const quint32* __restrict differences, int width)
{
    constexpr quint32 kStart = 0xFF000000u; // opaque black
    TPixelWord left = ToPixel(kStart);
    int x = 0;
    if (up && width > 0) {
        left = AddBytes(ToPixel(LoadWord(up)), ToPixel(differences[0]));
        const quint32 word = FromPixel(left);
        std::memcpy(row, &word, 4);
        x = 1;
    }
    for (; x < width; ++x) {
        const TPixelWord prediction =
            up ? MedianWord(left, ToPixel(LoadWord(up + 4 * x)), ToPixel(LoadWord(up + 4 * x - 4))) : left;
        left = AddBytes(prediction, ToPixel(differences[x]));
        const quint32 word = FromPixel(left);
        std::memcpy(row + 4 * x, &word, 4);
    }
}

// Rebuilds the rows of a band from its codes and, with alpha, the alpha
// plane at the end of the data; false for damaged data.
bool DecodeBand(QImage& card, int first, int end, const quint8* data, size_t size, bool withAlpha)
{
    const int width = card.width();
    const size_t pixels = size_t(width) * size_t(end - first);
    if (withAlpha && size < pixels)
        return false;
    const size_t codesEnd = withAlpha ? size - pixels : size;
    std::vector<quint32> differences(static_cast<size_t>(width));
    size_t at = 0;
    for (int y = first; y < end; ++y) {
        const quint8* alpha = withAlpha ? data + codesEnd + size_t(y - first) * size_t(width) : nullptr;
        if (!ReadRow(data, codesEnd, at, alpha, width, differences.data()))
            return false;
        RebuildRow(card.scanLine(y), y > first ? card.constScanLine(y - 1) : nullptr, differences.data(), width);
    }
    return at == codesEnd;
}

bool DecodePixels(QImage& card, const QByteArray& bytes, qsizetype start)
{
    const int height = card.height();
    const int bands = BandCount(height);
    if (quint8(bytes[6]) != bands || bytes.size() < start + kBandEntry * bands)
        return false;
    std::vector<size_t> offsets(static_cast<size_t>(bands) + 1, 0);
    for (int band = 0; band < bands; ++band) {
        const auto kind = TKind(quint8(bytes[start + kBandEntry * band]));
        if (kind != KindColor && kind != KindAlpha)
            return false;
        offsets[size_t(band) + 1] = offsets[size_t(band)] + GetInt(bytes, int(start + kBandEntry * band + 1));
    }
    // At most four bytes a pixel and the alpha plane.
    const unsigned long long limit = 5ull * qulonglong(card.width()) * qulonglong(height);
    std::vector<quint8>& data = Scratch(1, 0);
    const qsizetype frame = start + kBandEntry * bands;
    if (!Decompress(bytes.constData() + frame, size_t(bytes.size() - frame), limit, data)
        || data.size() != offsets.back())
        return false;
    const quint8* codes = data.data();
    std::atomic<bool> ok{true};
    RunParts(bands, [&](int band) {
        const bool withAlpha = TKind(quint8(bytes[start + kBandEntry * band])) == KindAlpha;
        if (!DecodeBand(card, BandStart(band, bands, height), BandStart(band + 1, bands, height),
                        codes + offsets[size_t(band)], offsets[size_t(band) + 1] - offsets[size_t(band)], withAlpha))
            ok = false;
    });
    return ok;
}

} // namespace

namespace CardCodec {

QByteArray Encode(const QImage& card)
{
    if (card.isNull())
        return QByteArray();
    if (IsFourBytePixel(card.format()))
        return EncodePixels(card);
    return EncodeRaw(card);
}

QByteArray EncodeOpaque(const QImage& card)
{
    if (card.format() != QImage::Format_ARGB32_Premultiplied && card.format() != QImage::Format_RGB32)
        return QByteArray();
    return EncodePixels(card, true);
}

bool IsEncoded(const QByteArray& bytes)
{
    return bytes.size() >= kHeaderSize && std::memcmp(bytes.constData(), kMagic, 4) == 0;
}

QImage Decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    if (!IsEncoded(bytes))
        return QImage::fromData(bytes);
    const auto kind = TKind(quint8(bytes[4]));
    const auto format = QImage::Format(quint8(bytes[5]));
    const int width = int(GetInt(bytes, 8));
    const int height = int(GetInt(bytes, 12));
    const quint32 colors = GetInt(bytes, 24);
    if (width <= 0 || height <= 0 || format <= QImage::Format_Invalid || format >= QImage::NImageFormats
        || colors > 256 || bytes.size() < kHeaderSize + qsizetype(4 * colors))
        return QImage();
    if ((kind == KindRaw) == IsFourBytePixel(format) || kind > KindColor || BitmapTooLarge(width, height))
        return QImage();
    QImage card(width, height, format);
    if (card.isNull())
        return QImage();
    card.setDotsPerMeterX(int(GetInt(bytes, 16)));
    card.setDotsPerMeterY(int(GetInt(bytes, 20)));
    if (colors) {
        QList<QRgb> table(colors);
        for (quint32 i = 0; i < colors; ++i)
            table[i] = GetInt(bytes, int(kHeaderSize + 4 * i));
        card.setColorTable(table);
    }

    const qsizetype start = kHeaderSize + 4 * qsizetype(colors);
    if (kind == KindRaw) {
        const int rowBytes = RowBytes(card);
        std::vector<quint8>& data = Scratch(1, 0);
        if (!Decompress(bytes.constData() + start, size_t(bytes.size() - start),
                        qulonglong(rowBytes) * qulonglong(height), data)
            || data.size() != size_t(rowBytes) * size_t(height))
            return QImage();
        for (int y = 0; y < height; ++y)
            std::memcpy(card.scanLine(y), data.data() + size_t(y) * size_t(rowBytes), size_t(rowBytes));
        return card;
    }
    if (!DecodePixels(card, bytes, start))
        return QImage();
    return card;
}

} // namespace CardCodec
