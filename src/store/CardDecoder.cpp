// The decoder of the store's form (CardFormat.h): each band's streams read
// back pixel by pixel and its rows rebuilt from their predictions, the
// bands on several processors. The form before the present one (another
// code byte) is read by the same reader.
#include "store/CardFormat.h"

#include "platform/ParallelJobs.h"
#include "platform/VectorState.h"

#include <algorithm>
#include <atomic>

namespace CardFormat {
namespace {

// What each stored code byte says, for the reader: the differences it
// holds, where the escape bytes go in, how many it takes, and whether it
// follows the pixel written before at once.
struct TReadCode {
    quint32 Word = 0;
    quint32 Mask = 0;
    quint8 Shift = 0;
    quint8 Extra = 0;
    bool Follows = false;
    bool Valid = false;
};

struct TReadCodes {
    TReadCode Entry[256] = {};
    constexpr TReadCodes()
    {
        for (int byte = 0; byte < 2 * kFollows; ++byte) {
            TReadCode& entry = Entry[byte];
            const int code = byte % kFollows;
            entry.Follows = byte >= kFollows;
            entry.Valid = true;
            // The differences the code holds (0 for those it leaves out).
            if (code < kGreyCode)
                entry.Word = DifferenceWord(code / 9 - kFine, (code / 3) % 3 - kFine, code % 3 - kFine);
            else if (code < kFullEscape)
                entry.Word =
                    DifferenceWord((code - kGreyCode) / 9 - kGreyReach, 0, (code - kGreyCode) % 9 - kGreyReach);
            entry.Extra = quint8(TStoredCodes::EscapeBytes(code));
            entry.Shift = quint8(TStoredCodes::EscapeShift(code));
            entry.Mask = ((quint32(1) << (8 * entry.Extra)) - 1) << entry.Shift;
        }
    }
};
constexpr TReadCodes kReadCodes;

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

} // namespace

void RebuildRow(quint8* __restrict row, const quint8* __restrict up, const quint32* __restrict differences, int width)
{
    TPixelWord left = ToPixel(LoadWord(kStartPixel));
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


namespace {

// A band's part of each stream, read from its start.
struct TStreamReader {
    std::array<const quint8*, kStreams> At{};
    std::array<const quint8*, kStreams> End{};
    // The streams of the earlier form: each pixel's count, then its code
    // as the coder works it out.
    bool Earlier = false;

    bool MorePixels() const { return At[kStreamCodes] != End[kStreamCodes]; }

    // The next pixel written (there is one): the count of exact pixels
    // before it and its colour differences; false for damaged data.
    [[gnu::always_inline]] bool ReadPixel(size_t& run, quint32& word)
    {
        if (Earlier)
            return ReadRun(run) && ReadDifferences(word);
        // Without a branch on what the byte holds: a photograph's are
        // too mixed for a branch to guess. Each stream has bytes to spare
        // past its end, so the reads ahead stay within it.
        const TReadCode& entry = kReadCodes.Entry[*At[kStreamCodes]++];
        const quint8* runs = At[kStreamRuns];
        const quint8 runByte = *runs;
        const size_t counted = entry.Follows ? 0 : 1;
        runs += counted;
        run = (size_t(runByte) + 1) & (0 - counted);
        if (((runByte == kRunGoesOn) | (runs > End[kStreamRuns])) & (counted != 0)) [[unlikely]] {
            const TLongRun longRun = ReadLongRun(runs - 1, End[kStreamRuns]);
            if (!longRun.At)
                return false;
            runs = longRun.At;
            run = longRun.Run + 1;
        }
        At[kStreamRuns] = runs;
        const quint8*& escapes = At[kStreamEscapes];
        word = entry.Word | (LoadWord(escapes) << entry.Shift & entry.Mask);
        escapes += entry.Extra;
        return entry.Valid & (escapes <= End[kStreamEscapes]);
    }

    struct TLongRun {
        const quint8* At;
        size_t Run;
    };
    // A count from at: its bytes of 255 and the last; no place for
    // damaged data.
    static TLongRun ReadLongRun(const quint8* at, const quint8* end)
    {
        size_t run = 0;
        for (;;) {
            if (at == end)
                return {nullptr, 0};
            const quint8 byte = *at++;
            run += byte;
            if (byte != kRunGoesOn)
                return {at, run};
        }
    }

    // The count of exact pixels before the next pixel written; false for
    // damaged data.
    bool ReadRun(size_t& run)
    {
        const TLongRun count = ReadLongRun(At[kStreamRuns], End[kStreamRuns]);
        At[kStreamRuns] = count.At ? count.At : End[kStreamRuns];
        run = count.Run;
        return count.At != nullptr;
    }

    // The colour differences of the next pixel written in the earlier
    // form; false for damaged data.
    bool ReadDifferences(quint32& word)
    {
        static constexpr TSmallCodes small;
        const quint8 code = *At[kStreamCodes]++;
        if (code < kEscapeCode) {
            word = small.Word[code];
            return true;
        }
        const quint8*& escapes = At[kStreamEscapes];
        if (code != kEscapeCode || End[kStreamEscapes] - escapes < 3)
            return false;
        word = DifferenceWord(escapes[0], escapes[1], escapes[2]);
        escapes += 3;
        return true;
    }

    bool AllRead() const
    {
        for (int stream = 0; stream < kStreams; ++stream)
            if (At[size_t(stream)] != End[size_t(stream)])
                return false;
        return true;
    }
};

// Rebuilds the rows of a band from its streams; false for damaged data.
bool DecodeBand(QImage& card, int first, int end, TStreamReader in, bool withAlpha)
{
    const size_t width = size_t(card.width());
    const size_t pixels = width * size_t(end - first);
    if (size_t(in.End[kStreamAlpha] - in.At[kStreamAlpha]) != (withAlpha ? pixels : 0))
        return false;
    ClearUpperVectorHalves();
    std::vector<quint8>& rows = Scratch(kRowScratch, 12 * width);
    quint8* above = rows.data();
    quint8* current = above + 4 * width;
    quint32* differences = reinterpret_cast<quint32*>(rows.data() + 8 * width);
    // The next pixel written, read ahead: its index in the band and its
    // differences.
    size_t next = 0;
    quint32 word = 0;
    bool more = in.MorePixels();
    if (more && !in.ReadPixel(next, word))
        return false;
    for (int y = first; y < end; ++y) {
        const size_t rowStart = size_t(y - first) * width;
        const size_t rowEnd = rowStart + width;
        std::fill(differences, differences + width, 0u);
        while (more && next < rowEnd) {
            differences[next - rowStart] = word;
            more = in.MorePixels();
            size_t run = 0;
            if (more && !in.ReadPixel(run, word))
                return false;
            next += run + 1;
        }
        if (withAlpha) {
            const quint8* alpha = in.At[kStreamAlpha];
            for (size_t x = 0; x < width; ++x)
                differences[x] |= quint32(alpha[x]) << 24;
            in.At[kStreamAlpha] += width;
        }
        RebuildRow(current, y > first ? above : nullptr, differences, int(width));
        JoinGreen(current, int(width), card.scanLine(y));
        std::swap(above, current);
    }
    return !more && in.AllRead();
}

} // namespace

bool DecodePixels(QImage& card, const QByteArray& bytes, qsizetype start, bool earlier)
{
    const int height = card.height();
    const int bands = BandCount(height);
    if (quint8(bytes[6]) != bands || bytes.size() < start + kBandEntry * bands)
        return false;
    // Each stream's length and each band's part of it.
    std::array<std::vector<size_t>, kStreams> offsets;
    for (auto& streamOffsets : offsets)
        streamOffsets.assign(size_t(bands) + 1, 0);
    for (int band = 0; band < bands; ++band) {
        const auto kind = TKind(quint8(bytes[start + kBandEntry * band]));
        if (kind != KindColor && kind != KindAlpha)
            return false;
        for (int stream = 0; stream < kStreams; ++stream) {
            std::vector<size_t>& streamOffsets = offsets[size_t(stream)];
            streamOffsets[size_t(band) + 1] =
                streamOffsets[size_t(band)] + GetInt(bytes, int(start + kBandEntry * band + 1 + 4 * stream));
        }
    }
    // No more bytes in a stream than its room.
    const size_t pixels = size_t(card.width()) * size_t(height);
    std::array<std::vector<quint8>*, kStreams> data{};
    std::array<const char*, kStreams> frames{};
    std::array<size_t, kStreams> frameSizes{};
    qsizetype at = start + kBandEntry * bands;
    for (int stream = 0; stream < kStreams; ++stream) {
        if (offsets[size_t(stream)].back() > kRoom[stream] * pixels || bytes.size() - at < 4)
            return false;
        frameSizes[size_t(stream)] = GetInt(bytes, int(at));
        at += 4;
        if (qulonglong(bytes.size() - at) < frameSizes[size_t(stream)]
            || (frameSizes[size_t(stream)] == 0) != (offsets[size_t(stream)].back() == 0))
            return false;
        frames[size_t(stream)] = bytes.constData() + at;
        at += qsizetype(frameSizes[size_t(stream)]);
        data[size_t(stream)] = &Scratch(kStreamScratch + stream, 0);
    }
    if (at != bytes.size())
        return false;
    for (int stream = 0; stream < kStreams; ++stream) {
        std::vector<quint8>& into = *data[size_t(stream)];
        if (frameSizes[size_t(stream)] == 0)
            into.clear();
        else if (!Decompress(frames[size_t(stream)], frameSizes[size_t(stream)], offsets[size_t(stream)].back(), into)
                 || into.size() != offsets[size_t(stream)].back())
            return false;
        into.resize(into.size() + kReadSlack);
    }
    std::atomic<bool> ok{true};
    RunParts(bands, [&](int band) {
        TStreamReader in;
        in.Earlier = earlier;
        for (int stream = 0; stream < kStreams; ++stream) {
            const quint8* base = data[size_t(stream)]->data();
            in.At[size_t(stream)] = base + offsets[size_t(stream)][size_t(band)];
            in.End[size_t(stream)] = base + offsets[size_t(stream)][size_t(band) + 1];
        }
        const bool withAlpha = TKind(quint8(bytes[start + kBandEntry * band])) == KindAlpha;
        if (!DecodeBand(card, BandStart(band, bands, height), BandStart(band + 1, bands, height), in, withAlpha))
            ok = false;
    });
    return ok;
}

} // namespace CardFormat
