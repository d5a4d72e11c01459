/*
 * Writes pictures as BMP and stamps or reads their resolution. WriteBmp lets Qt encode into the
 * replacement file and stamps the two fields there, through the same helper WriteBmpDpi uses on a
 * finished file. ReadBmpDpi turns the horizontal field back into dots per inch.
 */
#include "platform/BmpFile.h"

#include "platform/PngFile.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/NumberText.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr qint64 kXField = 38;
constexpr qint64 kYField = 42;

} // namespace

namespace {

// The resolution fields of a BMP written to the device.
bool StampBmpDpi(QIODevice& device, double dpi)
{
    char field[4];
    qToLittleEndian(quint32(DotsPerMeter(dpi)), field);
    // Both fields end within the first 46 bytes, so a shorter file is refused before anything is
    // written to it.
    return device.size() >= kYField + 4 && device.seek(kXField) && device.write(field, 4) == 4
        && device.seek(kYField) && device.write(field, 4) == 4;
}

} // namespace

bool WriteBmpDpi(const QString& fileName, double dpi)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite) || file.size() < kYField + 4 || file.read(2) != "BM")
        return false;
    return StampBmpDpi(file, dpi);
}

int ReadBmpDpi(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kXField))
        return 0;
    // A file that ends before byte 42 gives fewer than four bytes here, which counts as no
    // resolution.
    const QByteArray field = file.read(4);
    if (field.size() != 4)
        return 0;
    // The stored value is a whole number, so the division comes out slightly off and is rounded:
    // 94488 gives 2399.995 and so 2400.
    return RoundHalfEvenInt(double(qFromLittleEndian<quint32>(field.constData())) / kInchesPerMetre);
}

bool WriteBmp(const QImage& picture, const QString& fileName, double dpi, QString* error, TWriteSync sync)
{
    if (picture.isNull()) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("No picture"));
        return false;
    }
    // The picture is written as it is, without a copy, unless its alpha has
    // to go; the resolution is stamped before the file is complete.
    const QImage copy = picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_RGB32) : picture;
    return WriteFileReplacing(
        fileName,
        [&](QIODevice& file, QString* reason) {
            if (!copy.save(&file, "BMP")) {
                *reason = QStringLiteral("The BMP writer failed");
                return false;
            }
            if (!StampBmpDpi(file, dpi)) {
                *reason = QStringLiteral("Error writing to bitmap file. DPI not written.");
                return false;
            }
            return true;
        },
        error, sync);
}
