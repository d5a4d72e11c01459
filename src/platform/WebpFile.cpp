/*
 * Decodes a WebP picture with Qt and can write it out again as a BMP. WebpToBmpFile leaves the
 * decoding and its error text to LoadWebp and adds the target's name and resolution.
 */
#include "platform/WebpFile.h"

#include "platform/BmpFile.h"
#include "platform/PngFile.h"
#include "platform/TempFiles.h"

#include <QFileInfo>
#include <QImageReader>

QImage LoadWebp(const QString& fileName, bool& ok, QString* error)
{
    ok = false;
    // Asked first, so that a missing plugin is reported by its package and not as an unreadable
    // picture.
    if (!QImageReader::supportedImageFormats().contains("webp")) {
        if (error)
            *error = QStringLiteral("WebP pictures need the Debian package qt6-image-formats-plugins");
        return QImage();
    }
    QImageReader reader(fileName, "webp");
    // The pixels stay as stored: an orientation given in the file's metadata is not applied.
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("Unable to read the WebP picture <") + fileName + QStringLiteral(">: ")
                + reader.errorString();
        return QImage();
    }
    ok = true;
    return picture;
}

QString WebpToBmpFile(const QString& fileName, const QString& prefix, bool& ok, QString* error)
{
    const QImage picture = LoadWebp(fileName, ok, error);
    if (!ok)
        return QString();
    const QString target = TempPath(prefix + QFileInfo(fileName).completeBaseName() + QStringLiteral(".bmp"));
    // A picture without a positive resolution is written at 96 dpi.
    const double dpi = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() / kInchesPerMetre : 96;
    ok = WriteBmp(picture, target, dpi);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Unable to create <") + target + QLatin1Char('>');
        return QString();
    }
    return target;
}
