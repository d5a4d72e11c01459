/*
 * Draws one fixed-size picture in memory and hands it to a format writer picked from a table by
 * file extension. The writer is looked up before the disk is touched, so an unsupported extension
 * leaves no folder behind. A missing folder is made next, then the picture is painted and written.
 * Folders made on the way are removed if the write fails and reported to the caller only if it
 * succeeds.
 */
#include "platform/PathSafety.h"
#include "platform/PlaceholderImage.h"

#include "platform/BmpFile.h"
#include "platform/FileHelpers.h"
#include "platform/GifFile.h"
#include "platform/JpegFile.h"
#include "platform/PngFile.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kSize = 300;
constexpr int kMinimumTextLength = 500;
constexpr double kDpi = 96;

// Red is the low byte, the reverse of QRgb: 0x0000FF gives pure red, where QRgb would read it as
// blue.
QColor FromColorValue(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The file name without its folder and extension, repeated.
QString RepeatedName(const QString& fileName)
{
    const QString name = QFileInfo(fileName).completeBaseName();
    // A file called ".png" has an empty base name; the loop below would then build only spaces.
    if (name.isEmpty())
        return QString();
    QString text = name;
    // Whole names are added, so the text may pass the minimum: nine characters end at 9 + 50 * 10
    // = 509.
    while (text.size() < kMinimumTextLength)
        text += QLatin1Char(' ') + name;
    return text;
}

using TWriter = bool (*)(const QImage&, const QString&);

bool WritePlaceholderBmp(const QImage& picture, const QString& file) { return WriteBmp(picture, file, kDpi); }
bool WritePlaceholderGif(const QImage& picture, const QString& file) { return WriteGif(picture, file); }
bool WritePlaceholderPng(const QImage& picture, const QString& file)
{
    TPngOptions options;
    options.Dpi = kDpi;
    return WritePng(picture, file, options);
}
bool WritePlaceholderJpeg(const QImage& picture, const QString& file)
{
    TJpegOptions options;
    options.Dpi = kDpi;
    options.Quality = 90;
    return WriteJpeg(picture, file, options);
}

// The match is exact, dot included, so the extension must arrive in lower case.
TWriter WriterFor(const QString& extension)
{
    static const struct {
        const char* Extension;
        TWriter Writer;
    } writers[] = {{".bmp", WritePlaceholderBmp}, {".jpg", WritePlaceholderJpeg}, {".jpeg", WritePlaceholderJpeg},
                   {".png", WritePlaceholderPng}, {".gif", WritePlaceholderGif}};
    for (const auto& entry : writers) {
        if (extension == QLatin1String(entry.Extension))
            return entry.Writer;
    }
    return nullptr;
}

} // namespace

bool CreatePlaceholderImage(const QString& fileName, bool withText, quint32 textColor, quint32 fillColor,
                            const QString& allowedFolder, QStringList* madeFolders)
{
    const TWriter writer = WriterFor(LowerFileExt(fileName));
    if (!writer)
        return false;
    const QString folder = QFileInfo(fileName).absolutePath();
    QStringList made;
    if (!QFileInfo(folder).isDir()) {
        // The order matters: MakeFolderPath runs only once the folder is known to lie inside
        // allowedFolder.
        if (allowedFolder.isEmpty() || !InsideFolder(folder, allowedFolder, true) || !MakeFolderPath(folder, made))
            return false;
    }

    QImage image(kSize, kSize, QImage::Format_RGB32);
    // Points become pixels at 96 per inch, the same on every screen.
    image.setDotsPerMeterX(DotsPerMeter(kDpi));
    image.setDotsPerMeterY(DotsPerMeter(kDpi));
    image.fill(FromColorValue(fillColor));
    if (withText) {
        QPainter painter(&image);
        QFont font(QStringLiteral("Arial"));
        // 16 points at 96 per inch are 16 * 96 / 72, about 21.3 pixels.
        font.setPointSizeF(16);
        painter.setFont(font);
        painter.setPen(FromColorValue(textColor));
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, RepeatedName(fileName));
    }
    if (!writer(image, fileName)) {
        // made is empty when the folder already existed, so only folders from this call are
        // candidates.
        RemoveEmptyFolders(made);
        return false;
    }
    if (madeFolders)
        *madeFolders += made;
    return true;
}
