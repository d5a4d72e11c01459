#include "platform/TiffFile.h"

#include "platform/BitmapLimits.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/ErrorOut.h"

#include <QFile>

#include <tiffio.h>

#include <vector>

namespace {

constexpr int kStripBytes = 262144;

QString CannotCreate(const QString& fileName)
{
    return QStringLiteral("Unable to create file '") + fileName + QLatin1Char('\'');
}

QString CannotWrite(const QString& fileName)
{
    return QStringLiteral("Failed to write '") + fileName + QLatin1Char('\'');
}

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

TIFF* OpenForWriting(TReplacingFile& file)
{
    return file.Open() ? OpenTiffOnDevice(file.Device(), file.FileName()) : nullptr;
}

// The file's failure: the message given with the system's reason when it
// gave one.
bool FailWith(QString* error, const QString& message, const TReplacingFile& file)
{
    return FailWith(error, file.Reason().isEmpty() ? message : message + QStringLiteral(": ") + file.Reason());
}

// Finishes a TIFF written into the file: flushed, closed and, when every
// page went well, put in place of the target.
bool Finish(TIFF* tiff, TReplacingFile& file, bool written)
{
    written = TIFFFlush(tiff) == 1 && written;
    TIFFClose(tiff);
    if (!written)
        file.Fail(QStringLiteral("The TIFF writer failed"));
    return file.Commit();
}

// Sets the tags of one page, in the order the file format lists them, and
// writes its strips.
bool WritePage(TIFF* tiff, const QImage& picture, bool rgb, double dpi, int page, int pages,
               std::vector<uint8_t>& strip)
{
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

} // namespace

TIFF* OpenTiffOnDevice(QIODevice& device, const QString& name)
{
    Silence();
    return TIFFClientOpen(QFile::encodeName(name).constData(), "w", &device, DeviceRead, DeviceWrite, DeviceSeek,
                          DeviceClose, DeviceSize, DeviceMap, DeviceUnmap);
}

TCmyk RgbToCmyk(int red, int green, int blue)
{
    TCmyk cmyk;
    cmyk.K = qMin(255 - red, qMin(255 - green, 255 - blue));
    cmyk.C = 255 - red - cmyk.K;
    cmyk.M = 255 - green - cmyk.K;
    cmyk.Y = 255 - blue - cmyk.K;
    return cmyk;
}

int TiffRowsPerStrip(int width, int height)
{
    const qint64 rows = width > 0 ? kStripBytes / (qint64(width) * 3) : 1;
    return int(qMax<qint64>(1, qMin<qint64>(rows, height)));
}

bool SaveTiff(const QImage& picture, const QString& fileName, bool rgb, double dpi, QString* error, TWriteSync sync)
{
    if (picture.isNull())
        return FailWith(error, CannotWrite(fileName));
    TReplacingFile file(fileName, sync);
    TIFF* tiff = OpenForWriting(file);
    if (!tiff)
        return FailWith(error, CannotCreate(fileName), file);
    std::vector<uint8_t> strip;
    const bool written = WritePage(tiff, picture, rgb, dpi, 0, 0, strip);
    if (!Finish(tiff, file, written))
        return FailWith(error, CannotWrite(fileName), file);
    return true;
}

struct TTiffPages::TState {
    explicit TState(const QString& fileName) : File(fileName, TWriteSync::Sync) {}
    TReplacingFile File;
    TIFF* Tiff = nullptr;
    std::vector<uint8_t> Strip;
};

TTiffPages::TTiffPages(const QString& fileName, bool rgb, double dpi, int pageCount)
    : m_state(std::make_unique<TState>(fileName)), m_fileName(fileName), m_rgb(rgb), m_dpi(dpi),
      m_pageCount(pageCount)
{
}

TTiffPages::~TTiffPages()
{
    if (m_state->Tiff) {
        TIFFClose(m_state->Tiff);
        m_state->Tiff = nullptr;
    }
    m_state->File.Cancel();
}

bool TTiffPages::AddPage(const QImage& picture, QString* error)
{
    if (m_failed)
        return FailWith(error, CannotWrite(m_fileName), m_state->File);
    if (!m_state->Tiff) {
        m_state->Tiff = OpenForWriting(m_state->File);
        if (!m_state->Tiff) {
            m_failed = true;
            return FailWith(error, CannotCreate(m_fileName), m_state->File);
        }
    }
    ++m_page;
    if (picture.isNull() || !WritePage(m_state->Tiff, picture, m_rgb, m_dpi, m_page, m_pageCount, m_state->Strip)
        || !TIFFWriteDirectory(m_state->Tiff)) {
        m_failed = true;
        return FailWith(error, CannotWrite(m_fileName), m_state->File);
    }
    return true;
}

bool TTiffPages::Close(QString* error)
{
    if (m_state->Tiff) {
        TIFF* tiff = m_state->Tiff;
        m_state->Tiff = nullptr;
        if (!Finish(tiff, m_state->File, !m_failed))
            m_failed = true;
    }
    return m_failed ? FailWith(error, CannotWrite(m_fileName), m_state->File) : true;
}

namespace {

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

} // namespace

QImage LoadTiff(const QString& fileName, QString* error)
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
