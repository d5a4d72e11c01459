#include "platform/PngFile.h"

#include "platform/CardPixels.h"
#include "platform/FileHelpers.h"
#include "platform/IsalDeflater.h"
#include "platform/Palette.h"
#include "platform/ParallelJobs.h"
#include "platform/PngPartReuse.h"
#include "toolkit/Adler32.h"
#include "toolkit/NumberText.h"
#include "toolkit/ErrorOut.h"

#include <QFile>

#include <png.h>
#include <zlib.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct TWriteState {
    QIODevice* Device = nullptr;
    bool Failed = false;
};

void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<TWriteState*>(png_get_io_ptr(png));
    if (state->Device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) {
        state->Failed = true;
        png_error(png, "write failed");
    }
}

void FlushData(png_structp) {}

// libpng writes the chunks; only plain data lives between its error jump
// and the jump's target.
struct TPngJob {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    int Width = 0;
    int Height = 0;
    int BitDepth = 8;
    int ColorType = PNG_COLOR_TYPE_RGB;
    int DotsPerMeter = 0;
    const png_color* Palette = nullptr;
    int PaletteSize = 0;
    const png_byte* Transparency = nullptr;
    int TransparencySize = 0;
    // The compressed pixel data: one zlib stream.
    const png_byte* Data = nullptr;
    size_t DataSize = 0;
    char Message[200] = {};
};

void RecordError(png_structp png, png_const_charp message)
{
    auto* job = static_cast<TPngJob*>(png_get_error_ptr(png));
    std::strncpy(job->Message, message, sizeof job->Message - 1);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

bool RunJob(TPngJob& job)
{
    if (setjmp(png_jmpbuf(job.Png)))
        return false;
    png_set_IHDR(job.Png, job.Info, png_uint_32(job.Width), png_uint_32(job.Height), job.BitDepth, job.ColorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.Palette)
        png_set_PLTE(job.Png, job.Info, job.Palette, job.PaletteSize);
    if (job.Transparency)
        png_set_tRNS(job.Png, job.Info, job.Transparency, job.TransparencySize, nullptr);
    if (job.DotsPerMeter > 0)
        png_set_pHYs(job.Png, job.Info, png_uint_32(job.DotsPerMeter), png_uint_32(job.DotsPerMeter),
                     PNG_RESOLUTION_METER);
    png_write_info(job.Png, job.Info);
    // The pixel data was filtered and compressed beforehand, in parts on
    // several processors; it goes into IDAT chunks of at most 1 MB.
    constexpr size_t kChunk = 1 << 20;
    for (size_t at = 0; at < job.DataSize; at += kChunk)
        png_write_chunk(job.Png, reinterpret_cast<png_const_bytep>("IDAT"), job.Data + at,
                        std::min(kChunk, job.DataSize - at));
    png_write_chunk(job.Png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    return true;
}

// The rows of the picture as PNG stores them before filtering: RGB or RGBA
// bytes, or palette indices packed to the bit depth.
struct TRawRows {
    const QImage* Pixels = nullptr;
    int Channels = 3;     // 3 RGB, 4 RGBA, 0 palette indices
    int BitDepth = 8;
    size_t RowBytes = 0;  // without the filter byte
    size_t PixelBytes = 1; // the filters' distance to the left
    // RGBA from premultiplied pixels: a row with alpha other than 255 is
    // written as Qt converts it to straight ARGB32.
    bool Premultiplied = false;
    // RGBA from RGB32 pixels: the same for a row whose unused byte is not
    // 255, which the conversion sets.
    bool MaskAlpha = false;
    // Premultiplied rows written opaque: a row with alpha other than 255
    // takes the colours the stored card gives back, alpha 255.
    bool ForceOpaque = false;

    // Rows that are not opaque are converted as they are written.
    bool ConvertsRows() const { return Premultiplied || MaskAlpha; }

    // Row y's pixels as they go into the file: the picture's own, or its
    // conversion, kept in converted; null when the conversion fails.
    const uchar* Source(int y, QImage& converted) const
    {
        const uchar* in = Pixels->constScanLine(y);
        return !ConvertsRows() || OpaqueRow(in, Pixels->width()) ? in : Straight(y, converted);
    }

    // Row y as Qt converts it to straight ARGB32: a row at a time gives the
    // pixels the whole picture's conversion gives, without a pass over the
    // whole picture first.
    const uchar* Straight(int y, QImage& converted) const
    {
        const QImage row(Pixels->constScanLine(y), Pixels->width(), 1, Pixels->bytesPerLine(),
                         MaskAlpha ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        converted = ForceOpaque ? OpaqueRgb32(row) : row.convertToFormat(QImage::Format_ARGB32);
        return converted.isNull() ? nullptr : converted.constBits();
    }

    void Row(const uchar* in, png_byte* out) const
    {
        const int width = Pixels->width();
        if (Channels == 0) {
            if (BitDepth == 8) {
                std::memcpy(out, in, size_t(width));
                return;
            }
            std::memset(out, 0, RowBytes);
            const int perByte = 8 / BitDepth;
            for (int x = 0; x < width; ++x)
                out[x / perByte] |= png_byte(in[x] << ((perByte - 1 - x % perByte) * BitDepth));
            return;
        }
        // Qt's 32-bit pixels lie in memory as blue, green, red, alpha.
        for (int x = 0; x < width; ++x, in += 4, out += Channels) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (Channels == 4)
                out[3] = in[3];
        }
    }
};

inline png_byte Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return png_byte(a);
    return png_byte(pb <= pc ? b : c);
}

// Writes the filter byte and the filtered row.
void FilterRow(TPngFilter filter, const png_byte* row, const png_byte* up, size_t bytes, size_t left, png_byte* out)
{
    switch (filter) {
    case TPngFilter::None:
        out[0] = PNG_FILTER_VALUE_NONE;
        std::memcpy(out + 1, row, bytes);
        return;
    case TPngFilter::Up:
        out[0] = PNG_FILTER_VALUE_UP;
        for (size_t i = 0; i < bytes; ++i)
            out[1 + i] = png_byte(row[i] - (up ? up[i] : 0));
        return;
    case TPngFilter::Average:
        out[0] = PNG_FILTER_VALUE_AVG;
        for (size_t i = 0; i < bytes; ++i) {
            const int a = i >= left ? row[i - left] : 0;
            const int b = up ? up[i] : 0;
            out[1 + i] = png_byte(row[i] - ((a + b) >> 1));
        }
        return;
    case TPngFilter::Paeth:
        out[0] = PNG_FILTER_VALUE_PAETH;
        for (size_t i = 0; i < bytes; ++i) {
            const int a = i >= left ? row[i - left] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= left ? up[i - left] : 0;
            out[1 + i] = png_byte(row[i] - Paeth(a, b, c));
        }
        return;
    default:
        out[0] = PNG_FILTER_VALUE_SUB;
        for (size_t i = 0; i < left && i < bytes; ++i)
            out[1 + i] = row[i];
        for (size_t i = left; i < bytes; ++i)
            out[1 + i] = png_byte(row[i] - row[i - left]);
        return;
    }
}

#if defined(__x86_64__)
// Four pixels at a time: each less the pixel before it (byte by byte, as the
// filter wraps), then put in the file's channel order. The stores are 16
// bytes wide, so for RGB the loop stops two pixels before the row's end and
// never writes past it. Returns the pixels done; all is the AND of their
// words.
[[gnu::target("ssse3"), gnu::always_inline]] inline int SubFilterPixelsVector(const uchar* pixels, int width,
                                                                             int channels, png_byte* at, quint32& all)
{
    const __m128i order = channels == 4
        ? _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15)
        : _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const int stop = channels == 4 ? width - 4 : width - 6;
    quint32 left = 0;
    __m128i every = _mm_set1_epi32(-1);
    int x = 0;
    for (; x <= stop; x += 4, at += 4 * channels) {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4 * size_t(x)));
        every = _mm_and_si128(every, current);
        const __m128i before = _mm_or_si128(_mm_slli_si128(current, 4), _mm_cvtsi32_si128(int(left)));
        const __m128i difference = _mm_shuffle_epi8(_mm_sub_epi8(current, before), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), difference);
        left = quint32(_mm_cvtsi128_si32(_mm_srli_si128(current, 12)));
    }
    every = _mm_and_si128(every, _mm_srli_si128(every, 8));
    every = _mm_and_si128(every, _mm_srli_si128(every, 4));
    all = quint32(_mm_cvtsi128_si32(every));
    return x;
}

[[gnu::target("ssse3")]] int SubFilterPixelsSsse3(const uchar* pixels, int width, int channels, png_byte* at,
                                                  quint32& all)
{
    return SubFilterPixelsVector(pixels, width, channels, at, all);
}

// The same loop in the AVX encoding, which no earlier AVX code on the
// thread can slow down.
[[gnu::target("avx2")]] int SubFilterPixelsAvx2(const uchar* pixels, int width, int channels, png_byte* at,
                                                quint32& all)
{
    return SubFilterPixelsVector(pixels, width, channels, at, all);
}
#endif

// The Sub filter of an RGB or RGBA row straight from Qt's 32-bit pixels
// (blue, green, red, alpha in memory), in one pass: the same bytes as Row
// then FilterRow. The pixels the vector loop leaves go a pixel at a time in
// one word. True when every pixel's alpha byte is 255, seen on the way.
bool SubFilterPixels(const uchar* pixels, int width, int channels, png_byte* out)
{
    out[0] = PNG_FILTER_VALUE_SUB;
    png_byte* at = out + 1;
    int x = 0;
    quint32 all = 0xFFFFFFFFu;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (avx2 || ssse3) {
        x = avx2 ? SubFilterPixelsAvx2(pixels, width, channels, at, all)
                 : SubFilterPixelsSsse3(pixels, width, channels, at, all);
        at += size_t(x) * size_t(channels);
    }
#endif
    constexpr quint32 kHigh = 0x80808080u;
    const quint32 keep = channels == 4 ? 0xFF00FF00u : 0xFF00u;
    const auto fileOrder = [keep](quint32 pixel) {
        return ((pixel >> 16) & 0xFFu) | (pixel & keep) | ((pixel & 0xFFu) << 16);
    };
    quint32 left = 0;
    if (x > 0) {
        quint32 pixel;
        std::memcpy(&pixel, pixels + 4 * size_t(x - 1), 4);
        left = fileOrder(pixel);
    }
    for (; x < width; ++x, at += channels) {
        quint32 pixel;
        std::memcpy(&pixel, pixels + 4 * size_t(x), 4);
        all &= pixel;
        const quint32 bytes = fileOrder(pixel);
        // Byte by byte bytes - left, without borrows between the bytes.
        const quint32 difference = ((bytes | kHigh) - (left & ~kHigh)) ^ ((bytes ^ ~left) & kHigh);
        left = bytes;
        if (channels == 4 || x + 1 < width) {
            // An RGB pixel's fourth byte is the next pixel's, written over.
            std::memcpy(at, &difference, 4);
        } else {
            at[0] = png_byte(difference);
            at[1] = png_byte(difference >> 8);
            at[2] = png_byte(difference >> 16);
        }
    }
    return (all & 0xFF000000u) == 0xFF000000u;
}

// One part of the pixel data: its rows filtered and deflated on their own,
// ending on a byte boundary, so that the parts joined make one stream.
struct TBand {
    int FirstRow = 0;
    int EndRow = 0;
    std::vector<png_byte> Packed;
    uLong Adler = 1;
    uLong Length = 0;
    bool Ok = false;
};

// Working memory of a thread, kept from part to part and file to file: the
// deflate state (its tables are megabytes in all) and the row buffers.
struct TBandScratch {
    z_stream Stream{};
    bool StreamReady = false;
    int Level = -1;
    std::vector<png_byte> Raw;
    std::vector<png_byte> Packed;
    std::vector<png_byte> Current;
    std::vector<png_byte> Previous;

    ~TBandScratch()
    {
        if (StreamReady)
            deflateEnd(&Stream);
    }

    z_stream* Deflater(int level)
    {
        if (StreamReady && level != Level) {
            deflateEnd(&Stream);
            StreamReady = false;
        }
        if (!StreamReady) {
            Stream = z_stream{};
            if (deflateInit2(&Stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                return nullptr;
            StreamReady = true;
            Level = level;
        } else if (deflateReset(&Stream) != Z_OK) {
            return nullptr;
        }
        return &Stream;
    }

    // ISA-L's fast level, used for level 1 when the build has it.
    TIsalDeflater Fast;

    static void Grow(std::vector<png_byte>& buffer, size_t size)
    {
        if (buffer.size() < size)
            buffer.resize(size);
    }
};

void Compress(const TRawRows& rows, TPngFilter filter, int level, bool last, TBand& band)
{
    thread_local TBandScratch scratch;
    const size_t line = rows.RowBytes + 1;
    const size_t rawSize = line * size_t(band.EndRow - band.FirstRow);
    TBandScratch::Grow(scratch.Raw, rawSize);
    TBandScratch::Grow(scratch.Current, rows.RowBytes);
    TBandScratch::Grow(scratch.Previous, rows.RowBytes);
    png_byte* raw = scratch.Raw.data();
    png_byte* current = scratch.Current.data();
    png_byte* previous = scratch.Previous.data();
    const bool sub = filter == TPngFilter::Fast || filter == TPngFilter::Sub;
    QImage converted;
    if (sub && rows.Channels >= 3) {
        // The opacity of a premultiplied or RGB32 row is seen while it is
        // filtered; a row that is not opaque is filtered again from its
        // conversion.
        for (int y = band.FirstRow; y < band.EndRow; ++y) {
            png_byte* out = raw + line * size_t(y - band.FirstRow);
            if (SubFilterPixels(rows.Pixels->constScanLine(y), rows.Pixels->width(), rows.Channels, out)
                || !rows.ConvertsRows())
                continue;
            const uchar* source = rows.Straight(y, converted);
            if (!source)
                return;
            SubFilterPixels(source, rows.Pixels->width(), rows.Channels, out);
        }
    } else {
        if (band.FirstRow > 0) {
            const uchar* source = rows.Source(band.FirstRow - 1, converted);
            if (!source)
                return;
            rows.Row(source, previous);
        }
        for (int y = band.FirstRow; y < band.EndRow; ++y) {
            const uchar* source = rows.Source(y, converted);
            if (!source)
                return;
            rows.Row(source, current);
            FilterRow(filter, current, y > 0 ? previous : nullptr, rows.RowBytes, rows.PixelBytes,
                      raw + line * size_t(y - band.FirstRow));
            std::swap(current, previous);
        }
    }
    // Several times faster than ISA-L's checksum, which the build may have.
    band.Adler = Adler32(1, raw, rawSize);
    band.Length = uLong(rawSize);

    // Level 1, the fast default: ISA-L's deflate is several times faster
    // than zlib's at that level and its files are no larger.
    if (level == 1 && scratch.Fast.Deflate(raw, rawSize, last, band.Packed)) {
        band.Ok = true;
        return;
    }
    z_stream* stream = scratch.Deflater(level);
    if (!stream)
        return;
    TBandScratch::Grow(scratch.Packed, deflateBound(stream, uLong(rawSize)) + 16);
    stream->next_in = raw;
    stream->avail_in = uInt(rawSize);
    stream->next_out = scratch.Packed.data();
    stream->avail_out = uInt(scratch.Packed.size());
    const int result = deflate(stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.Ok = last ? result == Z_STREAM_END : result == Z_OK && stream->avail_in == 0;
    band.Packed.assign(scratch.Packed.data(), scratch.Packed.data() + stream->total_out);
}

// What decides a part's bytes besides its rows: the filters other than Sub
// read the row above the part too.
TPngPartKey PartKey(const TRawRows& rows, TPngFilter filter, int level, bool last, const TBand& band)
{
    TPngPartKey key;
    key.Width = rows.Pixels->width();
    key.FirstRow = band.FirstRow;
    key.EndRow = band.EndRow;
    const bool rowAbove = filter == TPngFilter::Up || filter == TPngFilter::Average || filter == TPngFilter::Paeth;
    key.FirstCompared = rowAbove && band.FirstRow > 0 ? band.FirstRow - 1 : band.FirstRow;
    key.Format = int(rows.Pixels->format());
    key.Channels = rows.Channels;
    key.BitDepth = rows.BitDepth;
    key.Premultiplied = rows.Premultiplied;
    key.OpaqueRows = rows.ForceOpaque;
    key.Filter = int(filter);
    key.Level = level;
    key.Last = last;
    return key;
}

void CompressBand(const TRawRows& rows, TPngFilter filter, int level, bool last, TBand& band)
{
    bool keep = false;
    const TPngPartKey key = PartKey(rows, filter, level, last, band);
    if (const auto kept = TPngPartReuse::Find(key, *rows.Pixels, keep)) {
        band.Packed = kept->Packed;
        band.Adler = kept->Adler;
        band.Length = kept->Length;
        band.Ok = true;
        return;
    }
    Compress(rows, filter, level, last, band);
    if (keep && band.Ok)
        TPngPartReuse::Offer(key, *rows.Pixels, band.Packed, band.Adler, band.Length);
}

// Rows a part takes: enough to keep the loss at the joins small.
constexpr int kBandRows = 128;

// The rows filtered and deflated into one zlib stream: header, the parts
// (fixed by the rows alone, so the stream is the same whatever the number
// of processors), the checksum of all raw bytes.
bool DeflateRows(const TRawRows& rows, TPngFilter filter, int level, std::vector<png_byte>& data)
{
    const int height = rows.Pixels->height();
    const int bandCount = (height + kBandRows - 1) / kBandRows;
    std::vector<TBand> bands(static_cast<size_t>(bandCount));
    for (int i = 0; i < bandCount; ++i) {
        bands[size_t(i)].FirstRow = i * kBandRows;
        bands[size_t(i)].EndRow = std::min(height, (i + 1) * kBandRows);
    }
    RunParts(bandCount, [&](int i) { CompressBand(rows, filter, level, i == bandCount - 1, bands[size_t(i)]); });
    data.clear();
    const int levelFlag = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    int header = 0x7800 | (levelFlag << 6);
    header |= (31 - header % 31) % 31;
    data.push_back(png_byte(header >> 8));
    data.push_back(png_byte(header & 0xFF));
    uLong adler = 1;
    for (const TBand& band : bands) {
        if (!band.Ok)
            return false;
        data.insert(data.end(), band.Packed.begin(), band.Packed.end());
        adler = adler32_combine(adler, band.Adler, z_off_t(band.Length));
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        data.push_back(png_byte(adler >> shift));
    return true;
}

} // namespace

bool PngUnfilterRow(uchar filter, uchar* row, const uchar* prior, size_t bytes, size_t pixelBytes)
{
    const auto left = [&](size_t i) { return i >= pixelBytes ? row[i - pixelBytes] : 0; };
    const auto up = [&](size_t i) { return prior ? prior[i] : 0; };
    switch (filter) {
    case PNG_FILTER_VALUE_NONE:
        return true;
    case PNG_FILTER_VALUE_SUB:
        for (size_t i = pixelBytes; i < bytes; ++i)
            row[i] = uchar(row[i] + row[i - pixelBytes]);
        return true;
    case PNG_FILTER_VALUE_UP:
        for (size_t i = 0; prior && i < bytes; ++i)
            row[i] = uchar(row[i] + prior[i]);
        return true;
    case PNG_FILTER_VALUE_AVG:
        for (size_t i = 0; i < bytes; ++i)
            row[i] = uchar(row[i] + (left(i) + up(i)) / 2);
        return true;
    case PNG_FILTER_VALUE_PAETH:
        for (size_t i = 0; i < bytes; ++i)
            row[i] = uchar(row[i] + Paeth(left(i), up(i), prior && i >= pixelBytes ? prior[i - pixelBytes] : 0));
        return true;
    default:
        return false;
    }
}

bool PngRowStream(const QImage& picture, std::vector<uchar>& stream)
{
    if (picture.isNull() || Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return false;
    TRawRows rows;
    QImage pixels;
    if (picture.format() == QImage::Format_Grayscale8) {
        pixels = picture;
        rows.Channels = 0;
        rows.RowBytes = size_t(picture.width());
        rows.PixelBytes = 1;
    } else {
        // A premultiplied picture (a drawn card) is read as it is: a row that
        // is not opaque is converted as it is filtered, to what the
        // picture's conversion to RGB32 gives.
        const bool premultiplied = picture.format() == QImage::Format_ARGB32_Premultiplied;
        pixels = premultiplied ? picture : picture.convertToFormat(QImage::Format_RGB32);
        rows.Premultiplied = premultiplied;
        rows.ForceOpaque = premultiplied;
        rows.RowBytes = size_t(picture.width()) * 3;
        rows.PixelBytes = 3;
    }
    rows.Pixels = &pixels;
    std::vector<png_byte> data;
    if (!DeflateRows(rows, TPngFilter::Fast, kPngFastLevel, data))
        return false;
    stream = std::move(data);
    return true;
}

int DotsPerMeter(double dpi)
{
    return RoundHalfEvenInt(dpi * kInchesPerMetre);
}

bool PngFilterByName(const QString& name, TPngFilter& filter)
{
    static const struct {
        const char* Name;
        TPngFilter Filter;
    } names[] = {{"NONE", TPngFilter::None}, {"SUB", TPngFilter::Sub}, {"UP", TPngFilter::Up},
                 {"AVERAGE", TPngFilter::Average}, {"PAETH", TPngFilter::Paeth}};
    for (const auto& entry : names) {
        if (name.trimmed().compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) {
            filter = entry.Filter;
            return true;
        }
    }
    return false;
}

bool WritePng(const QImage& picture, QIODevice& device, const TPngOptions& options, QString* error)
{
    if (picture.isNull())
        return FailWith(error, QStringLiteral("No picture to write"));
    const int bits = options.PaletteBits;
    if (bits != 0 && bits != 1 && bits != 2 && bits != 4 && bits != 8)
        return FailWith(error, QStringLiteral("Invalid palette depth <") + QString::number(bits) + QLatin1Char('>'));
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return FailWith(error, QStringLiteral("Unsupported byte order"));

    TPngJob job;
    job.Width = picture.width();
    job.Height = picture.height();
    job.DotsPerMeter = options.Dpi > 0 ? DotsPerMeter(options.Dpi) : 0;
    const int level = options.Level >= 0 && options.Level <= 9 ? options.Level : kPngFastLevel;

    QImage pixels;
    TRawRows rows;
    std::vector<png_color> palette;
    std::vector<png_byte> transparency;
    if (bits == 0) {
        // Premultiplied and RGB32 pixels are converted a row at a time while
        // they are filtered, and only rows that are not opaque.
        rows.Premultiplied = options.Alpha && picture.format() == QImage::Format_ARGB32_Premultiplied;
        rows.MaskAlpha = options.Alpha && picture.format() == QImage::Format_RGB32;
        rows.ForceOpaque = rows.Premultiplied && options.OpaqueRows;
        pixels = rows.ConvertsRows()
            ? picture
            : picture.convertToFormat(options.Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        job.ColorType = options.Alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
        rows.Channels = options.Alpha ? 4 : 3;
        rows.RowBytes = size_t(job.Width) * size_t(rows.Channels);
        rows.PixelBytes = size_t(rows.Channels);
    } else {
        pixels = ToPalette(picture, bits, options.Alpha);
        job.ColorType = PNG_COLOR_TYPE_PALETTE;
        job.BitDepth = bits;
        rows.Channels = 0;
        rows.BitDepth = bits;
        rows.RowBytes = (size_t(job.Width) * size_t(bits) + 7) / 8;
        rows.PixelBytes = 1;
        for (const QRgb colour : pixels.colorTable()) {
            palette.push_back(png_color{png_byte(qRed(colour)), png_byte(qGreen(colour)), png_byte(qBlue(colour))});
            transparency.push_back(png_byte(qAlpha(colour)));
        }
        job.Palette = palette.data();
        job.PaletteSize = int(palette.size());
        if (options.Alpha) {
            job.Transparency = transparency.data();
            job.TransparencySize = int(transparency.size());
        }
    }
    rows.Pixels = &pixels;

    std::vector<png_byte> data;
    if (!DeflateRows(rows, options.Filter, level, data))
        return FailWith(error, QStringLiteral("Compression failed"));
    job.Data = data.data();
    job.DataSize = data.size();

    TWriteState state;
    state.Device = &device;
    job.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, RecordError, IgnoreWarning);
    if (!job.Png)
        return FailWith(error, QStringLiteral("Out of memory"));
    job.Info = png_create_info_struct(job.Png);
    png_set_write_fn(job.Png, &state, WriteData, FlushData);
    const bool written = job.Info && RunJob(job);
    png_destroy_write_struct(&job.Png, job.Info ? &job.Info : nullptr);
    if (!written)
        return FailWith(error, state.Failed ? QStringLiteral("Unable to write") : QString::fromLatin1(job.Message));
    return true;
}

bool WritePng(const QImage& picture, const QString& fileName, const TPngOptions& options, QString* error,
              TWriteSync sync)
{
    return WriteFileReplacing(
        fileName, [&](QIODevice& device, QString* reason) { return WritePng(picture, device, options, reason); },
        error, sync);
}

int ReadPngDpi(const QString& fileName)
{
    // The chunks before the pixel data, read as they come.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    if (file.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return 0;
    for (int chunk = 0; chunk < 1000; ++chunk) {
        const QByteArray head = file.read(8);
        if (head.size() != 8)
            return 0;
        const quint32 length = quint32(uchar(head[0])) << 24 | quint32(uchar(head[1])) << 16
            | quint32(uchar(head[2])) << 8 | quint32(uchar(head[3]));
        const QByteArray type = head.mid(4, 4);
        if (type == "pHYs" && length == 9) {
            const QByteArray data = file.read(4);
            if (data.size() != 4)
                return 0;
            const quint32 x = quint32(uchar(data[0])) << 24 | quint32(uchar(data[1])) << 16
                | quint32(uchar(data[2])) << 8 | quint32(uchar(data[3]));
            return RoundHalfEvenInt(double(x) / kInchesPerMetre);
        }
        if (type == "IDAT" || type == "IEND" || !file.seek(file.pos() + qint64(length) + 4))
            return 0;
    }
    return 0;
}

TPngFilter PngFilterOfCode(quint8 code)
{
    static const TPngFilter filters[] = {TPngFilter::None, TPngFilter::Sub, TPngFilter::Up, TPngFilter::Average,
                                         TPngFilter::Paeth};
    return code < 5 ? filters[code] : TPngFilter::Sub;
}
