// TIFF files through libtiff, a module of the program (platform/TiffFile.h).
#include "platform/TiffFile.h"

#include "platform/BitmapLimits.h"
#include "toolkit/ErrorOut.h"
#include "toolkit/ReplacingFile.h"

#include <QFile>

#include <tiffio.h>

#include <vector>

namespace {

// libtiff's warnings and errors would go to standard error.
void Silence()
{
    static const bool silenced = [] {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
        return true;
    }();
    (void)silenced;
}

TIFF* Open(const QString& fileName, const char* mode)
{
    Silence();
    return TIFFOpen(QFile::encodeName(fileName).constData(), mode);
}

// libtiff writing into a device (the temporary file of a TReplacingFile),
// so that every refusal of the system reaches the writer.
tmsize_t DeviceRead(thandle_t handle, void* data, tmsize_t size)
{
    return tmsize_t(static_cast<QIODevice*>(handle)->read(static_cast<char*>(data), qint64(size)));
}

tmsize_t DeviceWrite(thandle_t handle, void* data, tmsize_t size)
{
    return tmsize_t(static_cast<QIODevice*>(handle)->write(static_cast<const char*>(data), qint64(size)));
}

toff_t DeviceSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* device = static_cast<QIODevice*>(handle);
    qint64 at = qint64(offset);
    if (whence == SEEK_CUR)
        at += device->pos();
    else if (whence == SEEK_END)
        at += device->size();
    return device->seek(at) ? toff_t(at) : toff_t(-1);
}

int DeviceClose(thandle_t)
{
    return 0;
}

toff_t DeviceSize(thandle_t handle)
{
    return toff_t(static_cast<QIODevice*>(handle)->size());
}

int DeviceMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void DeviceUnmap(thandle_t, void*, toff_t) {}

// A TIFF written into the file's device; TIFFClose leaves it open.
void* OpenWriting(TReplacingFile& file)
{
    Silence();
    if (!file.Open())
        return nullptr;
    return TIFFClientOpen(QFile::encodeName(file.FileName()).constData(), "w", &file.Device(), DeviceRead,
                          DeviceWrite, DeviceSeek, DeviceClose, DeviceSize, DeviceMap, DeviceUnmap);
}

// Finishes a TIFF written into the file: flushed, closed and, when every
// page went well, put in place of the target.
bool Finish(void* file, TReplacingFile& target, bool written)
{
    TIFF* tiff = static_cast<TIFF*>(file);
    written = TIFFFlush(tiff) == 1 && written;
    TIFFClose(tiff);
    if (!written)
        target.Fail(QStringLiteral("The TIFF writer failed"));
    return target.Commit();
}

// Sets the tags of one page, in the order the file format lists them, and
// writes its strips.
bool WritePage(void* file, const QImage& picture, bool rgb, double dpi, int page, int pages)
{
    TIFF* tiff = static_cast<TIFF*>(file);
    // Kept from page to page and file to file.
    thread_local std::vector<uint8_t> strip;
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const int width = pixels.width();
    const int height = pixels.height();
    const int samples = rgb ? 3 : 4;
    const int rowsPerStrip = TiffRowsPerStrip(width, height);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_SEPARATED);
    if (!rgb) {
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(tiff, TIFFTAG_NUMBEROFINKS, uint16_t(4));
    }
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dpi));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (pages > 0) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(page), uint16_t(pages));
    }
    strip.resize(size_t(width) * size_t(rowsPerStrip) * size_t(samples));
    for (int first = 0, index = 0; first < height; first += rowsPerStrip, ++index) {
        const int rows = qMin(rowsPerStrip, height - first);
        uint8_t* out = strip.data();
        for (int y = first; y < first + rows; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb colour = in[x];
                if (rgb) {
                    *out++ = uint8_t(qRed(colour));
                    *out++ = uint8_t(qGreen(colour));
                    *out++ = uint8_t(qBlue(colour));
                } else {
                    const TCmyk cmyk = RgbToCmyk(qRed(colour), qGreen(colour), qBlue(colour));
                    *out++ = uint8_t(cmyk.C);
                    *out++ = uint8_t(cmyk.M);
                    *out++ = uint8_t(cmyk.Y);
                    *out++ = uint8_t(cmyk.K);
                }
            }
        }
        const tmsize_t bytes = tmsize_t(width) * rows * samples;
        if (TIFFWriteEncodedStrip(tiff, uint32_t(index), strip.data(), bytes) != bytes)
            return false;
    }
    return true;
}

bool EndPage(void* tiff)
{
    return TIFFWriteDirectory(static_cast<TIFF*>(tiff)) == 1;
}

void Close(void* tiff)
{
    TIFFClose(static_cast<TIFF*>(tiff));
}

// Most bytes of rows one byte of data can make, by compression; none for a
// compression not listed (no check).
qint64 TiffRatio(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE: return 1032;
    case COMPRESSION_LZW: return 4096;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG: return 256;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return 65536;
    default: return 0;
    }
}

// Whether the strips (or tiles) lie in the file and hold bytes enough to
// make the rows the header claims, before the picture is allocated: a
// small file claiming a huge picture is cut or made up.
bool TiffDataFitsHeader(TIFF* tiff, qint64 fileSize, uint32_t height)
{
    const bool tiled = TIFFIsTiled(tiff);
    const uint32_t count = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint64_t* offsets = nullptr;
    uint64_t* sizes = nullptr;
    if (count == 0 || !TIFFGetField(tiff, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets)
        || !TIFFGetField(tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &sizes) || !offsets || !sizes)
        return false;
    qint64 data = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (offsets[i] >= uint64_t(fileSize) || sizes[i] == 0)
            return false;
        data += qint64(qMin<uint64_t>(sizes[i], uint64_t(fileSize) - offsets[i]));
    }
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const qint64 ratio = TiffRatio(compression);
    const qint64 rows = qint64(TIFFScanlineSize64(tiff)) * height;
    return ratio == 0 || rows <= data * ratio;
}

QImage Load(const QString& fileName, QString* error)
{
    TIFF* tiff = Open(fileName, "r");
    if (!tiff) {
        FailWith(error, QStringLiteral("Unable to open file '") + fileName + QLatin1Char('\''));
        return QImage();
    }
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    QImage picture;
    if (width > 0 && height > 0 && !BitmapTooLarge(width, height)
        && TiffDataFitsHeader(tiff, QFile(fileName).size(), height))
        picture = QImage(int(width), int(height), QImage::Format_ARGB32);
    if (picture.isNull()) {
        TIFFClose(tiff);
        FailWith(error, QStringLiteral("Unable to create TBitmap buffer"));
        return QImage();
    }
    // libtiff writes premultiplied R, G, B, A words, top row first with
    // ORIENTATION_TOPLEFT, straight into the picture's rows (one copy),
    // stopping at the first damaged strip.
    auto* pixels = reinterpret_cast<uint32_t*>(picture.bits());
    const int read = TIFFReadRGBAImageOriented(tiff, width, height, pixels, ORIENTATION_TOPLEFT, 1);
    TIFFClose(tiff);
    if (!read) {
        FailWith(error, QStringLiteral("Unable to open file '") + fileName + QLatin1Char('\''));
        return QImage();
    }
    const qint64 count = qint64(width) * height;
    for (qint64 i = 0; i < count; ++i) {
        const uint32_t in = pixels[i];
        pixels[i] = qUnpremultiply(
            qRgba(int(TIFFGetR(in)), int(TIFFGetG(in)), int(TIFFGetB(in)), int(TIFFGetA(in))));
    }
    return picture;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const void* QuillorTiffModule()
{
    static const TTiffFunctions table{OpenWriting, WritePage, EndPage, Finish, Close, Load};
    return &table;
}
