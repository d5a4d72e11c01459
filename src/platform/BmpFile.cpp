#include "platform/BmpFile.h"

#include "platform/PngFile.h"
#include "toolkit/NumberText.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace {

constexpr qint64 kXField = 38;
constexpr qint64 kYField = 42;

} // namespace

bool WriteBmpDpi(const QString& fileName, double dpi)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite) || file.size() < kYField + 4 || file.read(2) != "BM")
        return false;
    char field[4];
    qToLittleEndian(quint32(DotsPerMeter(dpi)), field);
    return file.seek(kXField) && file.write(field, 4) == 4 && file.seek(kYField) && file.write(field, 4) == 4;
}

int ReadBmpDpi(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kXField))
        return 0;
    const QByteArray field = file.read(4);
    if (field.size() != 4)
        return 0;
    return RoundHalfEvenInt(double(qFromLittleEndian<quint32>(field.constData())) / 39.370079);
}

bool WriteBmp(const QImage& picture, const QString& fileName, double dpi)
{
    if (picture.isNull())
        return false;
    // The resolution is stamped afterwards: the picture is written as it
    // is, without a copy, unless its alpha has to go.
    const QImage copy = picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_RGB32) : picture;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !copy.save(&file, "BMP"))
        return false;
    return file.commit() && WriteBmpDpi(fileName, dpi);
}
