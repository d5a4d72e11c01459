#include "images/PictureDecoding.h"

#include "images/ArgbPixels.h"
#include "images/PictureDecoders.h"
#include "images/PngBridge.h"
#include "platform/BitmapLimits.h"
#include "platform/ExifData.h"
#include "platform/FileHelpers.h"
#include "platform/JpegFile.h"
#include "platform/PictureFiles.h"
#include "platform/PictureIntegrity.h"
#include "platform/TiffFile.h"
#include "platform/WebpFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>
#include <mutex>

namespace {

// Qt refuses pictures above its own allocation limit (256 MB by default);
// the bitmap limit of the program is the one that counts.
void AllowBitmapLimit()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(int(kMaxBitmapBytes / (1024 * 1024)) + 1); });
}

QByteArray ReaderFormatOf(const QString& type)
{
    if (type == QLatin1String(".jpg") || type == QLatin1String(".jpeg"))
        return "jpeg";
    if (type == QLatin1String(".tif") || type == QLatin1String(".tiff"))
        return "tiff";
    if (type == QLatin1String(".webp"))
        return "webp";
    if (type == QLatin1String(".gif"))
        return "gif";
    if (type == QLatin1String(".bmp"))
        return "bmp";
    return QByteArray();
}

bool IsType(const QString& type, const char* a, const char* b = nullptr)
{
    return type == QLatin1String(a) || (b && type == QLatin1String(b));
}

// Any pixel of the straight picture less than opaque.
bool HasTransparency(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (row[x] < kOpaque)
                return true;
        }
    }
    return false;
}

// The size of a PNG's header chunk; none for data that is no PNG, whose
// bytes at those places would give a size that means nothing.
QSize PngHeaderSize(const QByteArray& bytes)
{
    if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR")
        return QSize();
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    return QSize(int(qMin<quint32>(qFromBigEndian<quint32>(p + 16), 0x7FFFFFFF)),
                 int(qMin<quint32>(qFromBigEndian<quint32>(p + 20), 0x7FFFFFFF)));
}

void DecodePngBytes(const QByteArray& bytes, TDecodedPicture& picture)
{
    if (RefuseTooLarge(PngHeaderSize(bytes), picture))
        return;
    std::optional<TPngPicture> png = DecodePng(bytes);
    if (!png) {
        picture.Failure = TPictureFailure::Unreadable;
        return;
    }
    picture.Pixels = png->Pixels;
    picture.AlphaUsed = png->AlphaUsed;
    picture.Palettized = png->Palettized;
}

// A BMP's header size; Qt's reader gives none for a file whose data is short.
QSize BmpHeaderSize(const QByteArray& bytes)
{
    if (bytes.size() < 26 || !bytes.startsWith("BM"))
        return QSize();
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 width = qFromLittleEndian<qint32>(p + 18);
    const qint64 height = std::abs(qint64(qFromLittleEndian<qint32>(p + 22)));
    return QSize(int(qMin<qint64>(width, 0x7FFFFFFF)), int(qMin<qint64>(height, 0x7FFFFFFF)));
}

// Qt's reader of the type over the bytes, without automatic EXIF turn.
class TQtReader {
public:
    TQtReader(const QByteArray& bytes, const QString& type)
    {
        AllowBitmapLimit();
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(ReaderFormatOf(type));
        m_reader.setDecideFormatFromContent(m_reader.format().isEmpty());
        m_reader.setAutoTransform(false);
    }
    QImageReader& Reader() { return m_reader; }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
};

QSize QtHeaderSize(const QByteArray& bytes, const QString& type)
{
    return TQtReader(bytes, type).Reader().size();
}

// The picture as Qt's reader gives it. The reader is gone when this
// returns: one that keeps the picture it gave (GIF) would make the
// conversion that follows copy it.
QImage ReadWithQt(const QByteArray& bytes, const QString& type)
{
    TQtReader qt(bytes, type);
    QImage image;
    if (!qt.Reader().read(&image))
        image = QImage();
    return image;
}

// Pictures read by Qt's readers, or by the program's own for JPEG (unless
// the alternate decoder is asked for), TIFF and WebP; all are refused from
// their header size first.
void DecodeRaster(const QString& fileName, const QByteArray& bytes, const QString& type, int jpegColorSpace,
                  TDecodedPicture& picture)
{
    if (RefuseTooLarge(type == QLatin1String(".bmp") ? BmpHeaderSize(bytes) : QtHeaderSize(bytes, type), picture))
        return;
    // Qt's readers draw what is missing with whatever memory held, or a
    // damaged GIF without a word: such files are damaged here.
    if ((IsType(type, ".bmp") && !BmpDataComplete(bytes)) || (IsType(type, ".gif") && !GifDataComplete(bytes))) {
        picture.Failure = TPictureFailure::Unreadable;
        return;
    }
    QImage image;
    bool ok = true;
    if (IsType(type, ".webp")) {
        image = LoadWebp(fileName, ok);
    } else if (IsType(type, ".tif", ".tiff")) {
        image = LoadTiff(fileName);
    } else if (IsType(type, ".jpg", ".jpeg") && jpegColorSpace != kAlternateJpegDecoder) {
        image = LoadJpeg(fileName, jpegColorSpace);
    } else {
        image = ReadWithQt(bytes, type);
    }
    if (!ok || image.isNull()) {
        picture.Failure = IsType(type, ".webp") ? TPictureFailure::NotLoaded : TPictureFailure::Unreadable;
        return;
    }
    // In place where Qt can (same depth): a decode holds one copy.
    if (image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32);
    picture.Pixels = std::move(image);
    picture.AlphaUsed = HasTransparency(picture.Pixels);
}

} // namespace

QImage FlattenOnWhite(const QImage& picture)
{
    const QImage straight = ToStraightArgb(picture);
    QImage flat(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(straight.constScanLine(y));
        auto* out = reinterpret_cast<quint32*>(flat.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const quint32 p = in[x];
            const int a = PixelAlpha(p);
            const auto mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            out[x] = MakePixel(255, mix(PixelRed(p)), mix(PixelGreen(p)), mix(PixelBlue(p)));
        }
    }
    return flat;
}

bool RefuseTooLarge(QSize size, TDecodedPicture& picture)
{
    if (!size.isValid() || !BitmapTooLarge(size.width(), size.height()))
        return false;
    picture.Failure = TPictureFailure::TooLarge;
    picture.RefusedSize = size;
    return true;
}

const QImage& TDecodedPicture::Opaque() const
{
    if (!Flat.isNull() || !FlatOnWhite)
        return Flat.isNull() ? Pixels : Flat;
    std::call_once(FlatOnWhite->Made, [this] { FlatOnWhite->Picture = FlattenOnWhite(Pixels); });
    return FlatOnWhite->Picture;
}

// A flat picture still to be made counts as made: the cache keeps room for
// it.
qint64 TDecodedPicture::ByteSize() const
{
    const qint64 flat = FlatOnWhite ? qint64(Pixels.sizeInBytes()) : qint64(Flat.sizeInBytes());
    return qint64(Pixels.sizeInBytes()) + flat + Solid.RunBytes();
}

QString DecodeTypeOf(const QString& name, const QByteArray& bytes)
{
    const QString own = LowerFileExt(name);
    const QString real = ImageTypeOfBytes(bytes.left(16));
    return !real.isEmpty() && !ImageExtMatches(own, real) ? real : own;
}

TDecodedPicture DecodePictureFile(const QString& fileName, int jpegColorSpace)
{
    TDecodedPicture picture;
    picture.Extension = LowerFileExt(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        picture.Failure = TPictureFailure::Unreadable;
        return picture;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    picture.RealType = ImageTypeOfBytes(bytes.left(16));
    const QString type = DecodeTypeOf(fileName, bytes);
    picture.DecodedAs = type;
    try {
        if (type == QLatin1String(".png"))
            DecodePngBytes(bytes, picture);
        else if (type == QLatin1String(".svg"))
            DecodeSvg(bytes, picture);
        else if (type == QLatin1String(".pdf"))
            DecodePdfPage(fileName, picture);
        else
            DecodeRaster(fileName, bytes, type, jpegColorSpace, picture);
    } catch (const std::bad_alloc&) {
        picture.Failure = TPictureFailure::Unreadable;
    }
    if (!picture.Loaded()) {
        picture.Pixels = QImage();
        return picture;
    }
    if (picture.AlphaUsed && type == QLatin1String(".png"))
        picture.Flat = WithoutAlpha(picture.Pixels);
    else if (picture.AlphaUsed)
        picture.FlatOnWhite = std::make_shared<TDecodedPicture::TFlatOnWhite>();
    // The EXIF data from the bytes read: a second copy of a large file
    // would cost as much as the picture.
    if (picture.Dpi == 0)
        picture.Dpi = ReadImageDpi(fileName, type, bytes);
    TExifOrientation& turn = picture.Orientation;
    picture.HasOrientation = ExifOrientation(bytes, turn.Angle, turn.MirrorH, turn.MirrorV);
    return picture;
}

QSize PictureFileSize(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    const QString type = DecodeTypeOf(fileName, file.peek(16));
    if (type == QLatin1String(".svg"))
        return SvgPictureSize(file.readAll());
    if (type == QLatin1String(".pdf")) {
        file.close();
        return PdfPictureSize(fileName);
    }
    file.close();
    const QSize size = GetImageFileSize(fileName);
    return size.isEmpty() ? QSize() : size;
}
