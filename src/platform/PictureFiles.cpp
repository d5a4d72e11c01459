/*
 * Recognises picture and data files, test-loads pictures, reads their size and resolution and
 * copies them into the temporary folder. The type comes either from the first bytes or from the
 * extension, and the two are not reconciled here: load tests go by extension, the size goes by
 * content, and the resolution goes by extension unless the caller passes a type. A file that
 * cannot be read shows up as a plain value, such as an empty type, empty bytes or a size of 0 x 0.
 */
#include "platform/PictureFiles.h"

#include "platform/BmpFile.h"
#include "platform/ExifData.h"
#include "platform/FileHelpers.h"
#include "platform/JpegFile.h"
#include "platform/PngFile.h"
#include "platform/TempFiles.h"
#include "platform/TiffFile.h"
#include "toolkit/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QtEndian>

namespace {

bool ExtensionIn(const QString& name, std::initializer_list<const char*> extensions)
{
    const QString extension = LowerFileExt(name);
    for (const char* candidate : extensions) {
        if (extension == QLatin1String(candidate))
            return true;
    }
    return false;
}

// Decodes the whole picture with the reader of that format.
bool Decodes(const QString& fileName, const char* format)
{
    QImageReader reader(fileName, format);
    reader.setAutoTransform(false);
    // The picture itself is read, as a readable header alone does not show that it decodes.
    return !reader.read().isNull();
}

} // namespace

QString ImageTypeOfBytes(const QByteArray& head)
{
    // Signatures holding a NUL need their length given: without it QByteArray would stop at the
    // NUL, and "MM" alone would pass as TIFF.
    static const struct {
        QByteArray Signature;
        const char* Type;
    } signatures[] = {
        {QByteArray("II*\0", 4), ".tif"},
        {QByteArray("MM\0*", 4), ".tif"},
        {QByteArray("BM"), ".bmp"},
        {QByteArray("\x89PNG\r\n\x1a\n", 8), ".png"},
        {QByteArray("\xFF\xD8", 2), ".jpg"},
        {QByteArray("GIF"), ".gif"},
    };
    // WebP cannot be a plain prefix in the table: bytes 4 to 7 hold the RIFF length, which differs
    // from file to file.
    if (head.startsWith("RIFF") && head.size() >= 12 && head.mid(8, 4) == "WEBP")
        return QStringLiteral(".webp");
    for (const auto& entry : signatures) {
        if (head.startsWith(entry.Signature))
            return QString::fromLatin1(entry.Type);
    }
    return QString();
}

QString ImageTypeBySignature(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return ImageTypeOfBytes(file.read(130));
}

QString FixImageExtension(const QString& fileName)
{
    const QString extension = ImageTypeBySignature(fileName);
    if (extension.isEmpty())
        return fileName;
    // The type is added to the whole name, so "pic" becomes "pic.png" but "pic.dat" would become
    // "pic.dat.png"; callers pass names without an extension.
    const QString renamed = fileName + extension;
    // QFile::rename does not overwrite, so a file in the way has to go first.
    QFile::remove(renamed);
    return QFile::rename(fileName, renamed) ? renamed : fileName;
}

QByteArray ReadFileBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsImageFileName(const QString& name, bool tiffToo)
{
    // Without this a mask such as "card*.png" would pass by its extension.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return false;
    return ExtensionIn(name, {".bmp", ".png", ".gif", ".jpg", ".jpeg"}) || (tiffToo && ExtensionIn(name, {".tif", ".tiff"}));
}

// Works one way and by exact case: an expected ".jpeg" does not take ".jpg", and both texts should
// be lower case.
bool ImageExtMatches(const QString& extension, const QString& expected)
{
    if (extension == expected)
        return true;
    return (expected == QLatin1String(".jpg") && extension == QLatin1String(".jpeg"))
        || (expected == QLatin1String(".tif") && extension == QLatin1String(".tiff"));
}

bool IsTextDataFile(const QString& name) { return ExtensionIn(name, {".txt", ".csv"}); }
bool IsSpreadsheetFile(const QString& name) { return ExtensionIn(name, {".xls", ".xlsx", ".xlsm", ".ods"}); }
bool IsExcelFile(const QString& name) { return ExtensionIn(name, {".xls", ".xlsx", ".xlsm"}); }
bool IsXlsxFile(const QString& name) { return ExtensionIn(name, {".xlsx", ".xlsm"}); }
bool IsOdsFile(const QString& name) { return ExtensionIn(name, {".ods"}); }
bool IsConnFile(const QString& name) { return ExtensionIn(name, {".conn"}); }

bool IsValidBmp(const QString& fileName) { return Decodes(fileName, "BMP"); }
// JPEG and TIFF are tested with the program's own loaders, so a change in LoadJpeg or LoadTiff
// also changes which files count as valid.
bool IsValidJpeg(const QString& fileName) { return !LoadJpeg(fileName, 0).isNull(); }
bool IsValidPng(const QString& fileName) { return Decodes(fileName, "PNG"); }
bool IsValidGif(const QString& fileName) { return Decodes(fileName, "GIF"); }
bool IsValidTiff(const QString& fileName) { return !LoadTiff(fileName).isNull(); }

bool IsValidImageFile(const QString& fileName)
{
    static const struct {
        const char* Extension;
        bool (*Test)(const QString&);
    } tests[] = {{".bmp", IsValidBmp}, {".jpg", IsValidJpeg}, {".jpeg", IsValidJpeg}, {".png", IsValidPng},
                 {".gif", IsValidGif}, {".tif", IsValidTiff}, {".tiff", IsValidTiff}};
    // Only the name picks the test. A ".webp" file has no entry and passes without being opened.
    const QString extension = LowerFileExt(fileName);
    for (const auto& test : tests) {
        if (extension == QLatin1String(test.Extension))
            return test.Test(fileName);
    }
    return true;
}

QSize GetImageFileSize(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return QSize(0, 0);
    // A PNG's size is its first chunk: read here, libpng would go through
    // the chunks after it, whatever they claim to hold.
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of "IHDR", then
        // width and height with 4 each, high byte first.
        const QByteArray head = file.read(24);
        if (head.size() == 24 && head.startsWith("\x89PNG\r\n\x1a\n") && head.mid(12, 4) == "IHDR") {
            const auto* p = reinterpret_cast<const uchar*>(head.constData());
            // Capped before the cast, as a value such as 0x80000000 would turn negative in an int.
            const QSize size(int(qMin<quint32>(qFromBigEndian<quint32>(p + 16), 0x7FFFFFFF)),
                             int(qMin<quint32>(qFromBigEndian<quint32>(p + 20), 0x7FFFFFFF)));
            return size.isEmpty() ? QSize(0, 0) : size;
        }
    }
    QImageReader reader(fileName);
    // The extension is ignored, so a JPEG named ".png" still gives its size.
    reader.setDecideFormatFromContent(true);
    // With the transform on, read() below would swap width and height of a picture turned by its
    // EXIF orientation; off, the stored size is returned.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    // Only a picture whose header tells no size is decoded for it.
    if (reader.supportsOption(QImageIOHandler::Size))
        return QSize(0, 0);
    const QImage picture = reader.read();
    return picture.isNull() ? QSize(0, 0) : picture.size();
}

int ReadImageDpi(const QString& fileName, const QString& type, const QByteArray& bytes)
{
    if (!QFileInfo(fileName).isFile())
        return 0;
    const QString extension = type.isEmpty() ? LowerFileExt(fileName) : type;
    int dpi = 0;
    if (extension == QLatin1String(".bmp")) {
        dpi = ReadBmpDpi(fileName);
    } else if (extension == QLatin1String(".png")) {
        dpi = ReadPngDpi(fileName);
    } else if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg")) {
        // Unit 0 gives only the pixels' aspect ratio, no resolution.
        int density = 0;
        int y = 0;
        int unit = 0;
        // Unit 1 is dots per inch, unit 2 dots per centimetre: 118 per centimetre is 299.72 and
        // becomes 300.
        if (ReadJfifDensity(fileName, density, y, &unit))
            dpi = unit == 1 ? density : unit == 2 ? RoundHalfEvenInt(density * 2.54) : 0;
    }
    // A 0 here covers both a missing field and a type without a branch above, such as ".tif"; both
    // go on to EXIF.
    if (dpi != 0)
        return dpi;
    return bytes.isEmpty() ? ReadExifXResolution(fileName) : ExifXResolution(bytes);
}

QString CopyFileToTemp(const QString& fileName, const QString& prefix)
{
    // The source folder is not part of the copy's name, so equal names from two folders need
    // different prefixes to stay apart.
    const QString copy = TempPath(prefix + QFileInfo(fileName).fileName());
    if (QFileInfo(copy).isFile() && FileSizeOf(copy) == FileSizeOf(fileName))
        return copy;
    CopyFileOverwrite(fileName, copy);
    return copy;
}

QString CopyFileToTempAs(const QString& fileName, const QString& newExtension, const QString& prefix)
{
    const QFileInfo info(TempPath(prefix + QFileInfo(fileName).fileName()));
    QString extension = newExtension;
    if (!extension.isEmpty() && !extension.startsWith(QLatin1Char('.')))
        extension.prepend(QLatin1Char('.'));
    // completeBaseName drops only the last extension: "a.b.png" with "jpg" gives "a.b.jpg". An
    // empty newExtension leaves "a.b".
    const QString copy = info.path() + QLatin1Char('/') + info.completeBaseName() + extension;
    if (QFileInfo::exists(copy) && !QFile::remove(copy))
        return fileName;
    CopyFileOverwrite(fileName, copy);
    return copy;
}
