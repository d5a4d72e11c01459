#include "platform/PlaceholderImage.h"

#include "platform/FileHelpers.h"
#include "platform/GifFile.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

constexpr int placeholderSize = 300;
constexpr int minimumTextLength = 500;
// 96 dots per inch, in dots per metre.
constexpr int screenDotsPerMeter = 3780;

QColor fromColorValue(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString repeatedName(const QString& fileName)
{
    const QString name = QFileInfo(fileName).completeBaseName();
    if (name.isEmpty())
        return QString();
    QString text = name;
    while (text.size() < minimumTextLength)
        text += QLatin1Char(' ') + name;
    return text;
}

} // namespace

bool CreatePlaceholderImage(const QString& fileName, bool withText, quint32 textColor, quint32 fillColor)
{
    const QString ext = LowerFileExt(fileName);
    const char* format = nullptr;
    if (ext == QLatin1String(".bmp"))
        format = "BMP";
    else if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        format = "JPG";
    else if (ext == QLatin1String(".png"))
        format = "PNG";
    else if (ext != QLatin1String(".gif"))
        return false;
    if (!QFileInfo(QFileInfo(fileName).absolutePath()).isDir())
        return false;

    QImage image(placeholderSize, placeholderSize, QImage::Format_RGB888);
    image.setDotsPerMeterX(screenDotsPerMeter);
    image.setDotsPerMeterY(screenDotsPerMeter);
    image.fill(fromColorValue(fillColor));
    if (withText) {
        QPainter painter(&image);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(16);
        painter.setFont(font);
        painter.setPen(fromColorValue(textColor));
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, repeatedName(fileName));
    }
    if (!format)
        return WriteGif(image, fileName);
    return image.save(fileName, format);
}
