#include "store/CardCodec.h"

#include "platform/BitmapLimits.h"

#include <QtEndian>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <zstd.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Layout: the magic, a header of fixed size, the colour table, then one
// zstd frame holding the pixel data.
constexpr char kMagic[4] = {'Q', 'L', 'C', '1'};
constexpr int kHeaderSize = 28;
// zstd's fastest levels already find the long runs a card has; higher
// levels cost more time than they save memory.
constexpr int kLevel = 1;

enum TKind : quint8 {
    KindRaw = 0,    // the scanlines as they are
    KindColor = 1,  // 32-bit pixels, every alpha byte predicted exactly
    KindAlpha = 2,  // 32-bit pixels, with the plane of alpha differences
};

// Codes of one pixel's three colour differences.
constexpr int kSmall = 2;   // all within -2..2: one byte 0..124
constexpr int kMedium = 16; // all within -16..15: two bytes, the first 0x80..0xFF
constexpr quint8 kEscape = 0x7D; // then the three differences as they are
constexpr quint8 kExact = kSmall * 25 + kSmall * 5 + kSmall;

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
    // Sixteen bytes at a time; the median in wrapping byte arithmetic gives
    // the same bytes as the scalar loop below.
    for (; i + 16 <= bytes; i += 16) {
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i - 4));
        const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i));
        const __m128i corner = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i - 4));
        const __m128i high = _mm_max_epu8(left, above);
        const __m128i low = _mm_min_epu8(left, above);
        const __m128i atLeastHigh = _mm_cmpeq_epi8(_mm_max_epu8(corner, high), corner);
        const __m128i atMostLow = _mm_cmpeq_epi8(_mm_min_epu8(corner, low), corner);
        const __m128i gradient = _mm_sub_epi8(_mm_add_epi8(left, above), corner);
        __m128i prediction = _mm_or_si128(_mm_and_si128(atMostLow, high), _mm_andnot_si128(atMostLow, gradient));
        prediction = _mm_or_si128(_mm_and_si128(atLeastHigh, low), _mm_andnot_si128(atLeastHigh, prediction));
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(pixels, prediction));
    }
#endif
    for (; i < bytes; ++i)
        out[i] = quint8(row[i] - Median(row[i - 4], up[i], up[i - 4]));
}

// Writes the code of one pixel's colour differences at out and returns the
// end of what was written.
inline quint8* PackPixel(const quint8* d, quint8* out)
{
    if (d[0] == 0 && d[1] == 0 && d[2] == 0) {
        *out++ = kExact;
        return out;
    }
    const int r0 = qint8(d[0]);
    const int r1 = qint8(d[1]);
    const int r2 = qint8(d[2]);
    if (unsigned(r0 + kSmall) <= 2 * kSmall && unsigned(r1 + kSmall) <= 2 * kSmall
        && unsigned(r2 + kSmall) <= 2 * kSmall) {
        *out++ = quint8((r0 + kSmall) * 25 + (r1 + kSmall) * 5 + (r2 + kSmall));
    } else if (unsigned(r0 + kMedium) < 2 * kMedium && unsigned(r1 + kMedium) < 2 * kMedium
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

// Packs the colour differences of a row at out and returns the end of what
// was written; whether any alpha difference is not 0 goes into alphaSeen.
quint8* PackRow(const quint8* __restrict differences, int width, quint8* __restrict out, bool& alphaSeen)
{
    int x = 0;
    quint8 seen = 0;
#ifdef __SSE2__
    // Four pixels at a time: most pixels of a card are predicted exactly.
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    const __m128i zero = _mm_setzero_si128();
    __m128i alphas = zero;
    for (; x + 4 <= width; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(differences + 4 * x));
        alphas = _mm_or_si128(alphas, _mm_andnot_si128(colours, d));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(d, colours), zero)) == 0xFFFF) {
            std::memset(out, kExact, 4);
            out += 4;
            continue;
        }
        for (int i = 0; i < 4; ++i)
            out = PackPixel(differences + 4 * (x + i), out);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(alphas, zero)) != 0xFFFF)
        seen = 1;
#endif
    for (; x < width; ++x) {
        seen |= differences[4 * x + 3];
        out = PackPixel(differences + 4 * x, out);
    }
    alphaSeen = alphaSeen || seen != 0;
    return out;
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

QByteArray Header(const QImage& card, TKind kind)
{
    const QList<QRgb> table = card.colorTable();
    QByteArray out(kHeaderSize + 4 * table.size(), '\0');
    std::memcpy(out.data(), kMagic, 4);
    out[4] = char(kind);
    out[5] = char(quint8(card.format()));
    PutInt(out, 8, quint32(card.width()));
    PutInt(out, 12, quint32(card.height()));
    PutInt(out, 16, quint32(card.dotsPerMeterX()));
    PutInt(out, 20, quint32(card.dotsPerMeterY()));
    PutInt(out, 24, quint32(table.size()));
    for (qsizetype i = 0; i < table.size(); ++i)
        PutInt(out, int(kHeaderSize + 4 * i), table[i]);
    return out;
}

bool AppendCompressed(QByteArray& out, const quint8* data, size_t size)
{
    const qsizetype start = out.size();
    const size_t bound = ZSTD_compressBound(size);
    out.resize(start + qsizetype(bound));
    ZSTD_CCtx* context = CompressContext();
    if (!context)
        return false;
    ZSTD_CCtx_reset(context, ZSTD_reset_session_only);
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, kLevel);
    const size_t written = ZSTD_compress2(context, out.data() + start, bound, data, size);
    if (ZSTD_isError(written))
        return false;
    out.resize(start + qsizetype(written));
    return true;
}

QByteArray EncodeRaw(const QImage& card)
{
    const int rowBytes = RowBytes(card);
    std::vector<quint8> data(size_t(rowBytes) * size_t(card.height()));
    for (int y = 0; y < card.height(); ++y)
        std::memcpy(data.data() + size_t(y) * size_t(rowBytes), card.constScanLine(y), size_t(rowBytes));
    QByteArray out = Header(card, KindRaw);
    return AppendCompressed(out, data.data(), data.size()) ? out : QByteArray();
}

QByteArray EncodePixels(const QImage& card)
{
    const int width = card.width();
    const int height = card.height();
    const size_t pixels = size_t(width) * size_t(height);
    quint8* differences = Scratch(0, size_t(width) * 4).data();
    // At most four bytes a pixel, then the alpha plane.
    quint8* symbols = Scratch(1, 5 * pixels).data();
    quint8* end = symbols;
    bool alphaSeen = false;
    for (int y = 0; y < height; ++y) {
        RowDifferences(card.constScanLine(y), y ? card.constScanLine(y - 1) : nullptr, 4 * width, differences);
        end = PackRow(differences, width, end, alphaSeen);
    }
    // Opaque cards, the usual ones, need no alpha plane.
    const TKind kind = alphaSeen ? KindAlpha : KindColor;
    if (kind == KindAlpha) {
        for (int y = 0; y < height; ++y) {
            RowDifferences(card.constScanLine(y), y ? card.constScanLine(y - 1) : nullptr, 4 * width, differences);
            for (int x = 0; x < width; ++x)
                *end++ = differences[4 * x + 3];
        }
    }
    QByteArray out = Header(card, kind);
    return AppendCompressed(out, symbols, size_t(end - symbols)) ? out : QByteArray();
}

// The three colour differences of the next pixel's code; false for
// damaged data.
inline bool ReadCode(const quint8* data, size_t size, size_t& at, int d[3])
{
    if (at >= size)
        return false;
    const quint8 code = data[at++];
    if (code == kExact) {
        d[0] = d[1] = d[2] = 0;
    } else if (code < 125) {
        d[0] = code / 25 - kSmall;
        d[1] = (code / 5) % 5 - kSmall;
        d[2] = code % 5 - kSmall;
    } else if (code >= 0x80) {
        if (at >= size)
            return false;
        const unsigned v = (unsigned(code & 0x7F) << 8) | data[at++];
        d[0] = int(v >> 10) - kMedium;
        d[1] = int((v >> 5) & 31) - kMedium;
        d[2] = int(v & 31) - kMedium;
    } else if (code == kEscape) {
        if (at + 3 > size)
            return false;
        d[0] = data[at];
        d[1] = data[at + 1];
        d[2] = data[at + 2];
        at += 3;
    } else {
        return false;
    }
    return true;
}

// Rebuilds the channels [first, last) of a row from its differences, in the
// order the encoder predicted them.
template <class TNext>
bool RebuildRow(quint8* row, const quint8* up, int width, int first, int last, TNext next)
{
    static constexpr quint8 kStart[4] = {0, 0, 0, 0xFF};
    int d[4] = {0, 0, 0, 0};
    for (int x = 0; x < width; ++x) {
        if (!next(d))
            return false;
        quint8* pixel = row + 4 * x;
        for (int k = first; k < last; ++k) {
            quint8 prediction;
            if (!up)
                prediction = x == 0 ? kStart[k] : pixel[k - 4];
            else if (x == 0)
                prediction = up[k];
            else
                prediction = Median(pixel[k - 4], up[4 * x + k], up[4 * x + k - 4]);
            pixel[k] = quint8(prediction + d[k - first]);
        }
    }
    return true;
}

// Rebuilds 32-bit pixels from the codes; false for damaged data.
bool DecodePixels(QImage& card, const quint8* data, size_t size, bool withAlpha)
{
    const int width = card.width();
    const int height = card.height();
    size_t at = 0;
    for (int y = 0; y < height; ++y) {
        quint8* row = card.scanLine(y);
        const quint8* up = y ? card.constScanLine(y - 1) : nullptr;
        if (!RebuildRow(row, up, width, 0, 3, [&](int* d) { return ReadCode(data, size, at, d); }))
            return false;
        if (!withAlpha) {
            for (int x = 0; x < width; ++x)
                row[4 * x + 3] = 0xFF;
        }
    }
    if (!withAlpha)
        return at == size;
    if (size - at != size_t(width) * size_t(height))
        return false;
    for (int y = 0; y < height; ++y) {
        quint8* row = card.scanLine(y);
        const quint8* up = y ? card.constScanLine(y - 1) : nullptr;
        RebuildRow(row, up, width, 3, 4, [&](int* d) {
            d[0] = data[at++];
            return true;
        });
    }
    return true;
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
    if ((kind == KindRaw) == IsFourBytePixel(format) || kind > KindAlpha || BitmapTooLarge(width, height))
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
    const char* frame = bytes.constData() + start;
    const size_t frameSize = size_t(bytes.size() - start);
    const unsigned long long contentSize = ZSTD_getFrameContentSize(frame, frameSize);
    // At most four bytes a pixel and the alpha plane.
    const unsigned long long pixels = qulonglong(width) * qulonglong(height);
    if (contentSize == ZSTD_CONTENTSIZE_ERROR || contentSize == ZSTD_CONTENTSIZE_UNKNOWN
        || contentSize > 5 * pixels + qulonglong(card.sizeInBytes()))
        return QImage();
    std::vector<quint8>& data = Scratch(1, 0);
    data.resize(size_t(contentSize));
    ZSTD_DCtx* context = DecompressContext();
    if (!context)
        return QImage();
    const size_t read = ZSTD_decompressDCtx(context, data.data(), data.size(), frame, frameSize);
    if (ZSTD_isError(read) || read != data.size())
        return QImage();

    if (kind == KindRaw) {
        const int rowBytes = RowBytes(card);
        if (data.size() != size_t(rowBytes) * size_t(height))
            return QImage();
        for (int y = 0; y < height; ++y)
            std::memcpy(card.scanLine(y), data.data() + size_t(y) * size_t(rowBytes), size_t(rowBytes));
        return card;
    }
    if (!DecodePixels(card, data.data(), data.size(), kind == KindAlpha))
        return QImage();
    return card;
}

} // namespace CardCodec
