// The reader of the form of the store's cards before the last two (the
// magic "QLC2"): each pixel's code, runs of exact ones, one zstd frame for
// all bands; store files and databases may still hold it.
#include "store/CardFormat.h"

#include "platform/ParallelJobs.h"
#include "platform/VectorState.h"

#include <algorithm>
#include <atomic>

namespace CardFormat {
namespace {

// The previous form's band table entries: kind and length of the codes.
constexpr int kPreviousBandEntry = 5;
// Its codes of one pixel's three colour differences: all within -2..2 one
// byte 0..124 (as today's), all within -16..15 two bytes, the first
// 0x80..0xFF; else the escape and the three differences; the run code and
// a byte n for n + kMinRun exact pixels.
constexpr int kMedium = 16;
constexpr quint8 kEscape = 0x7D;
constexpr quint8 kRun = 0x7E;
constexpr int kMinRun = 16;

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
        word = DifferenceWord(int(v >> 10) - kMedium, int((v >> 5) & 31) - kMedium, int(v & 31) - kMedium);
    } else if (code == kEscape) {
        if (at + 3 > end)
            return false;
        word = DifferenceWord(data[at], data[at + 1], data[at + 2]);
        at += 3;
    } else {
        return false;
    }
    return true;
}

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

// Rebuilds the rows of a band of the previous form from its codes and, with alpha, the alpha
// plane at the end of the data; false for damaged data.
bool DecodePreviousBand(QImage& card, int first, int end, const quint8* data, size_t size, bool withAlpha)
{
    ClearUpperVectorHalves();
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

} // namespace

// The pixels of the previous form: the band table, then one zstd frame of
// all bands' codes.
bool DecodePreviousPixels(QImage& card, const QByteArray& bytes, qsizetype start)
{
    const int height = card.height();
    const int bands = BandCount(height);
    if (quint8(bytes[6]) != bands || bytes.size() < start + kPreviousBandEntry * bands)
        return false;
    std::vector<size_t> offsets(static_cast<size_t>(bands) + 1, 0);
    for (int band = 0; band < bands; ++band) {
        const auto kind = TKind(quint8(bytes[start + kPreviousBandEntry * band]));
        if (kind != KindColor && kind != KindAlpha)
            return false;
        offsets[size_t(band) + 1] = offsets[size_t(band)] + GetInt(bytes, int(start + kPreviousBandEntry * band + 1));
    }
    // At most four bytes a pixel and the alpha plane.
    const unsigned long long limit = 5ull * qulonglong(card.width()) * qulonglong(height);
    std::vector<quint8>& data = Scratch(kFrameScratch, 0);
    const qsizetype frame = start + kPreviousBandEntry * bands;
    if (!Decompress(bytes.constData() + frame, size_t(bytes.size() - frame), limit, data)
        || data.size() != offsets.back())
        return false;
    const quint8* codes = data.data();
    std::atomic<bool> ok{true};
    RunParts(bands, [&](int band) {
        const bool withAlpha = TKind(quint8(bytes[start + kPreviousBandEntry * band])) == KindAlpha;
        if (!DecodePreviousBand(card, BandStart(band, bands, height), BandStart(band + 1, bands, height),
                        codes + offsets[size_t(band)], offsets[size_t(band) + 1] - offsets[size_t(band)], withAlpha))
            ok = false;
    });
    return ok;
}

} // namespace CardFormat
