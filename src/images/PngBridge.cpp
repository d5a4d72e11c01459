/*
 * Decodes PNG data into 32-bit pictures and encodes pictures as PNG, both through libpng and in
 * memory. Reading goes from ReadRawPng, which checks the data and fills a TRawPng, to DecodePng,
 * which turns palette indices into pixels in place. Writing goes from Bitmap32ToPngObject, which
 * prepares a TWriteJob with packed rows, to WriteRawPng, which encodes it. A libpng error jumps
 * back to the setjmp in the raw function, so objects with destructors are kept in the caller's
 * struct and a failure comes back as a plain false.
 */
#include "images/PngBridge.h"

#include "images/ArgbPixels.h"
#include "platform/BitmapLimits.h"
#include "toolkit/ReplacingFile.h"

#include <QFile>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>
#include <cstring>
#include <vector>

namespace {

// ---- Reading ----

struct TReadSource {
    const png_byte* Data;
    png_size_t Size;
    // Never passes Size, because ReadBytes checks the remainder before advancing it.
    png_size_t Pos;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<TReadSource*>(png_get_io_ptr(png));
    // Compared with what remains rather than as Pos + count, which could wrap round for a huge
    // count. png_error does not return, so the copy below runs only when the bytes are there.
    if (count > source->Size - source->Pos)
        png_error(png, "truncated");
    std::memcpy(out, source->Data + source->Pos, count);
    source->Pos += count;
}

// Replaces libpng's default handler, which prints warnings to stderr.
void IgnoreWarning(png_structp, png_const_charp) {}
// Errors end the read or write quietly; the caller reports them.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// What libpng hands back, straight into the picture's rows: palette
// indices (one byte each, at the start of each row) or the pixels in the
// picture's own byte order, so a decode holds one copy of the picture.
struct TRawPng {
    png_uint_32 Width = 0;
    png_uint_32 Height = 0;
    int ColorType = 0;
    // Whether the file has a tRNS chunk: alpha values for palette entries, or one transparent
    // colour for grey and RGB.
    bool HasTrns = false;
    std::vector<png_color> Palette;
    // Kept the same length as Palette; entries that tRNS does not reach are 255.
    std::vector<png_byte> PaletteAlpha;
    QImage Pixels;
    // Pointers into the scan lines of Pixels, valid only while that picture keeps its buffer.
    std::vector<png_bytep> Rows;
};

// Deflate turns a byte into at most 1032 (runs of 258 bytes in a few bits):
// image data that could not fill the picture even at that rate is cut or
// made up, and its picture is not allocated.
constexpr qint64 kMaxDeflateRatio = 1032;
// Most bytes libpng may allocate for one chunk other than image data (text,
// profiles): the header of a small file must not claim gigabytes.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8 << 20;

// The bytes of all image data chunks; -1 when a chunk claims more bytes
// than the file has (a cut file, or a length that lies).
qint64 PngImageDataBytes(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    qint64 data = 0;
    // Starts after the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte checksum, so it takes 12 + length bytes: a 13-byte header chunk at 8 puts the next
    // chunk at 33. The length is held in 64 bits, so the sum cannot overflow.
    for (qint64 at = 8; at + 8 <= size;) {
        const qint64 length = (qint64(p[at]) << 24) | (qint64(p[at + 1]) << 16) | (qint64(p[at + 2]) << 8) | p[at + 3];
        if (at + 12 + length > size)
            return -1;
        if (std::memcmp(p + at + 4, "IDAT", 4) == 0)
            data += length;
        if (std::memcmp(p + at + 4, "IEND", 4) == 0)
            return data;
        at += 12 + length;
    }
    return -1; // no end chunk: the file is cut
}

// Everything the error jump could skip lives in raw (the caller's object),
// so the jump leaves no destructor behind.
bool ReadRawPng(const QByteArray& bytes, TRawPng* raw)
{
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8) != 0)
        return false;
    // Walks the chunks before libpng sees them, so a cut file is refused without a decoder being
    // set up.
    const qint64 imageData = PngImageDataBytes(bytes);
    if (imageData < 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    TReadSource source{reinterpret_cast<const png_byte*>(bytes.constData()), png_size_t(bytes.size()), 0};
    // Every png_error after this point lands here with a nonzero value. png, info and source are
    // set before the setjmp and not reassigned between it and a jump, so they still hold good
    // values for the cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        raw->Pixels = QImage();
        return false;
    }
    png_set_read_fn(png, &source, ReadBytes);
    // The limits must be in place before png_read_info, which parses the header and the chunks
    // ahead of the image data.
    png_set_user_limits(png, png_uint_32(kMaxBitmapSide), png_uint_32(kMaxBitmapSide));
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_read_info(png, info);
    raw->Width = png_get_image_width(png, info);
    raw->Height = png_get_image_height(png, info);
    raw->ColorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (raw->Width == 0 || raw->Height == 0 || BitmapTooLarge(raw->Width, raw->Height))
        png_error(png, "size");
    // The rows as the file stores them, without their filter bytes.
    const qint64 stored = qint64(raw->Height)
        * ((qint64(raw->Width) * png_get_channels(png, info) * depth + 7) / 8);
    // A row is rounded up to whole bytes: 10 one-bit pixels take (10 + 7) / 8 = 2. With 1000 bytes
    // of image data up to 1,033,024 stored bytes pass, so a 4000 x 4000 RGB picture of 48,000,000
    // is refused before its memory is requested. The added 1024 leaves small pictures some slack.
    if (stored > imageData * kMaxDeflateRatio + 1024)
        png_error(png, "too little image data");
    raw->HasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (raw->ColorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &palette, &count) == 0)
            png_error(png, "no palette");
        // Copied, because libpng owns the array and frees it with the info struct.
        raw->Palette.assign(palette, palette + count);
        // tRNS may list fewer entries than the palette has; the rest are opaque.
        raw->PaletteAlpha.assign(size_t(count), 255);
        if (raw->HasTrns) {
            png_bytep alpha = nullptr;
            int alphaCount = 0;
            png_get_tRNS(png, info, &alpha, &alphaCount, nullptr);
            for (int i = 0; i < alphaCount && i < count; ++i)
                raw->PaletteAlpha[size_t(i)] = alpha[i];
        }
        // Spreads 1, 2 and 4-bit indices to one byte each, the form DecodePng reads.
        if (depth < 8)
            png_set_packing(png);
    } else {
        // These steps bring every colour type without a palette to four bytes per pixel. One-bit
        // grey without tRNS, for example, is expanded to 8 bits, tripled to RGB and given a filler
        // byte of 0xFF as its alpha.
        if (depth == 16)
            png_set_strip_16(png);
        if (raw->ColorType == PNG_COLOR_TYPE_GRAY && depth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (raw->HasTrns)
            png_set_tRNS_to_alpha(png);
        if (!(raw->ColorType & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(png);
        // Skipped when the file has alpha or tRNS was turned into alpha above; a filler then would
        // be a fifth byte.
        if (!(raw->ColorType & PNG_COLOR_MASK_ALPHA) && !raw->HasTrns)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        // The byte order of a straight 32-bit pixel in memory.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        png_set_bgr(png);
#else
        png_set_swap_alpha(png);
#endif
    }
    // Has to come before png_read_update_info, which settles the transformations. png_read_image
    // then runs all passes of an interlaced file itself.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    raw->Pixels = QImage(int(raw->Width), int(raw->Height), QImage::Format_ARGB32);
    // The row size now includes the transformations. It must fit a picture row, since libpng
    // writes straight into the scan lines.
    bool allocated = !raw->Pixels.isNull() && png_get_rowbytes(png, info) <= size_t(raw->Pixels.bytesPerLine());
    // The handler only notes the failure and png_error is called after it, so the jump does not
    // leave from inside a catch block. Letting the exception out would leak the libpng structs.
    try {
        if (allocated)
            raw->Rows.resize(raw->Height);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated)
        png_error(png, "memory");
    for (png_uint_32 y = 0; y < raw->Height; ++y)
        raw->Rows[y] = raw->Pixels.scanLine(int(y));
    png_read_image(png, raw->Rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The entry keyed out of a palette picture, its colour made unique; -1 when
// no entry is fully transparent.
int KeyPaletteEntry(std::vector<png_color>& palette, const std::vector<png_byte>& alpha)
{
    // Later entries overwrite earlier ones, so alphas 0, 255, 0 give key 2. With no match, -1
    // equals no index and DecodePng makes every pixel opaque.
    int key = -1;
    for (size_t i = 0; i < alpha.size(); ++i) {
        if (alpha[i] == 0)
            key = int(i);
    }
    if (key < 0)
        return key;
    png_color& colour = palette[size_t(key)];
    // Reads the key's colour by reference, so each call tests the value the loop below has just
    // changed.
    const auto shared = [&] {
        for (size_t i = 0; i < palette.size(); ++i) {
            if (int(i) != key && palette[i].red == colour.red && palette[i].green == colour.green
                && palette[i].blue == colour.blue)
                return true;
        }
        return false;
    };
    // At most 255 other entries: one of the 256 steps round the cycle is free.
    for (int step = 0; step < 256 && shared(); ++step) {
        // The cast wraps each channel on its own: 255, 0, 10 becomes 0, 1, 11.
        colour.red = png_byte(colour.red + 1);
        colour.green = png_byte(colour.green + 1);
        colour.blue = png_byte(colour.blue + 1);
    }
    return key;
}

} // namespace

std::optional<TPngPicture> DecodePng(const QByteArray& bytes)
{
    TRawPng raw;
    if (!ReadRawPng(bytes, &raw))
        return std::nullopt;
    TPngPicture result;
    result.ColorType = raw.ColorType;
    result.Palettized = raw.ColorType == PNG_COLOR_TYPE_PALETTE;
    if (result.Palettized) {
        const int key = KeyPaletteEntry(raw.Palette, raw.PaletteAlpha);
        // Follows the presence of tRNS, not the key: a palette with only partly transparent
        // entries reports true although its pixels all come out opaque.
        result.AlphaUsed = raw.HasTrns;
        for (png_uint_32 y = 0; y < raw.Height; ++y) {
            // The indices fill the start of the row: from the right, each
            // pixel lands at or beyond the index it is made from.
            uchar* line = raw.Pixels.scanLine(int(y));
            auto* row = reinterpret_cast<quint32*>(line);
            // The index is read before its pixel is written. In a row of 3, x = 2 writes bytes
            // 8..11 and leaves indices 0 and 1 intact; x = 0 comes last and overwrites its own
            // index. Going from the left, the first pixel would destroy indices 1 to 3.
            for (png_uint_32 x = raw.Width; x-- > 0;) {
                const int index = line[x];
                // The file can hold indices beyond its palette; they get a fixed pixel instead of
                // a read past the vector.
                if (index >= int(raw.Palette.size())) {
                    row[x] = kOpaque;
                    continue;
                }
                const png_color& c = raw.Palette[size_t(index)];
                // A keyed pixel keeps its colour and loses only its alpha.
                row[x] = MakePixel(index == key ? 0 : 255, c.red, c.green, c.blue);
            }
        }
    } else {
        result.AlphaUsed = raw.HasTrns || (raw.ColorType & PNG_COLOR_MASK_ALPHA);
    }
    result.Pixels = std::move(raw.Pixels);
    return result;
}

bool PngStreamToBitmap32(QImage& bitmap, const QByteArray& bytes, bool& alphaUsed, bool& palettized)
{
    std::optional<TPngPicture> png = DecodePng(bytes);
    if (!png)
        return false;
    // The outputs are assigned only after a successful decode, so on failure all three keep the
    // caller's values.
    palettized = png->Palettized;
    alphaUsed = png->AlphaUsed;
    bitmap = png->Pixels;
    return true;
}

bool PngFileToBitmap32(QImage& bitmap, const QString& fileName, bool& alphaUsed, bool& palettized)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An empty or shortened read needs no check of its own: the signature test and the chunk walk
    // turn it away.
    return PngStreamToBitmap32(bitmap, file.readAll(), alphaUsed, palettized);
}

// ---- Writing ----

namespace {

struct TWriteJob {
    int Width = 0;
    int Height = 0;
    int ColorType = PNG_COLOR_TYPE_RGB;
    int Compression = 6;
    int Interlace = PNG_INTERLACE_NONE;
    int DotsPerMeterX = 0;
    int DotsPerMeterY = 0;
    std::vector<png_color> Palette;
    // Empty means that no tRNS chunk is written; otherwise one value per palette entry.
    std::vector<png_byte> PaletteAlpha;
    std::vector<png_byte> Pixels;
    // Pointers into Pixels, so they are set only once Pixels has its final size.
    std::vector<png_bytep> Rows;
    QByteArray Out;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t count)
{
    static_cast<TWriteJob*>(png_get_io_ptr(png))->Out.append(reinterpret_cast<const char*>(data), qsizetype(count));
}

// A real function rather than null, because libpng would otherwise use its default flush, which
// treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

bool WriteRawPng(TWriteJob* job)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Out may already hold part of a PNG when a jump lands here; the caller drops it on false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, job, WriteBytes, FlushNothing);
    png_set_compression_level(png, job->Compression);
    // The depth is fixed at 8, so Rows must hold one byte per index or three or four per pixel, as
    // ColorType says. The header is set before the palette and its alpha.
    png_set_IHDR(png, info, png_uint_32(job->Width), png_uint_32(job->Height), 8, job->ColorType, job->Interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job->ColorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, job->Palette.data(), int(job->Palette.size()));
        if (!job->PaletteAlpha.empty())
            png_set_tRNS(png, info, job->PaletteAlpha.data(), int(job->PaletteAlpha.size()), nullptr);
    }
    // The resolution is left out unless both directions have a positive value.
    if (job->DotsPerMeterX > 0 && job->DotsPerMeterY > 0)
        png_set_pHYs(png, info, png_uint_32(job->DotsPerMeterX), png_uint_32(job->DotsPerMeterY),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // Lets png_write_image go over the rows once per Adam7 pass, which is why all rows must be
    // available at once.
    png_set_interlace_handling(png);
    png_write_image(png, job->Rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

QByteArray Bitmap32ToPngObject(const QImage& bitmap, bool paletted, bool transparent, TColor transparentColor,
                               int compressionLevel, int interlaceMethod)
{
    if (bitmap.isNull())
        return {};
    const QImage argb = ToStraightArgb(bitmap);
    TWriteJob job;
    job.Width = argb.width();
    job.Height = argb.height();
    // Out-of-range levels are pulled in, so 12 becomes 9 and -1 becomes 0.
    job.Compression = std::clamp(compressionLevel, 0, 9);
    job.Interlace = interlaceMethod == 1 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
    job.DotsPerMeterX = argb.dotsPerMeterX();
    job.DotsPerMeterY = argb.dotsPerMeterY();
    if (paletted) {
        // Going through RGB32 first drops the alpha, so the palette is built from colours alone.
        // The flags keep the reduction from dithering.
        const QImage indexed = argb.convertToFormat(QImage::Format_RGB32).convertToFormat(
            QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        if (indexed.isNull())
            return {};
        job.ColorType = PNG_COLOR_TYPE_PALETTE;
        for (const QRgb c : indexed.colorTable()) {
            job.Palette.push_back(png_color{png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
            // The match is exact and made against the reduced palette: a colour that the reduction
            // shifted is not found, and each entry equal to the colour becomes clear.
            const bool clear = transparent && MakeColor(qRed(c), qGreen(c), qBlue(c)) == (transparentColor & 0xFFFFFFu);
            job.PaletteAlpha.push_back(clear ? 0 : 255);
        }
        if (!transparent)
            job.PaletteAlpha.clear();
        // Picture rows are padded to a multiple of 4 bytes, so only the width is copied: 5 pixels
        // occupy 8 bytes there and 5 here.
        job.Pixels.resize(size_t(job.Width) * size_t(job.Height));
        for (int y = 0; y < job.Height; ++y)
            std::memcpy(job.Pixels.data() + size_t(y) * size_t(job.Width), indexed.constScanLine(y), size_t(job.Width));
        job.Rows.resize(size_t(job.Height));
        for (int y = 0; y < job.Height; ++y)
            job.Rows[size_t(y)] = job.Pixels.data() + size_t(y) * size_t(job.Width);
    } else {
        // Without transparency the alpha is left out and the colours are stored as they are, not
        // blended with a background.
        const int channels = transparent ? 4 : 3;
        job.ColorType = transparent ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
        const size_t rowBytes = size_t(job.Width) * size_t(channels);
        job.Pixels.resize(rowBytes * size_t(job.Height));
        job.Rows.resize(size_t(job.Height));
        for (int y = 0; y < job.Height; ++y) {
            png_byte* out = job.Pixels.data() + size_t(y) * rowBytes;
            job.Rows[size_t(y)] = out;
            // Channels are taken from the pixel's value, not its bytes, so the output order is R,
            // G, B on any platform.
            const auto* in = reinterpret_cast<const quint32*>(argb.constScanLine(y));
            for (int x = 0; x < job.Width; ++x) {
                *out++ = png_byte(PixelRed(in[x]));
                *out++ = png_byte(PixelGreen(in[x]));
                *out++ = png_byte(PixelBlue(in[x]));
                if (transparent)
                    *out++ = png_byte(PixelAlpha(in[x]));
            }
        }
    }
    if (!WriteRawPng(&job))
        return {};
    return job.Out;
}

bool SaveBitmap32AsPng(const QImage& bitmap, bool transparent, quint32 transparentColor, const QString& fileName,
                       int compressionLevel, int interlaceMethod, QString* error)
{
    // A 32-bit colour (alpha on top, red in the third byte) as a colour value.
    const TColor colour = MakeColor(PixelRed(transparentColor), PixelGreen(transparentColor), PixelBlue(transparentColor));
    const QByteArray png = Bitmap32ToPngObject(bitmap, false, transparent, colour, compressionLevel, interlaceMethod);
    // The PNG is complete in memory before the file is touched, so a failed encoding leaves an
    // existing file as it was.
    if (png.isEmpty()) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("The picture could not be made into a PNG"));
        return false;
    }
    return WriteBytesReplacing(fileName, png, error, TWriteSync::NoSync);
}
