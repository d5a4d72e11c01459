// Picture files the picture tests write for themselves: every format the
// loader reads, made from a QImage (or, for SVG and PDF, drawn in them).
#pragma once

#include "images/PngBridge.h"
#include "platform/GifFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

// A picture of four quarters: red top-left, green top-right, blue
// bottom-left, yellow bottom-right.
inline QImage QuarterPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            picture.setPixel(x, y, !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                           : (right ? qRgb(255, 255, 0) : qRgb(0, 0, 255)));
        }
    }
    return picture;
}

// A picture of the colour (Format_ARGB32, so alpha counts).
inline QImage Filled(int width, int height, QRgb argb)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(argb);
    return picture;
}

// The picture with the area (clipped to it) in another colour.
inline QImage WithArea(QImage picture, const QRect& area, QRgb argb)
{
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            picture.setPixel(x, y, argb);
    return picture;
}

// The picture in the format (a Qt writer's name, or "gif"); quality 100.
inline bool WritePictureFile(const QString& path, const QImage& picture, const char* format)
{
    if (QByteArray(format) == "gif")
        return WriteGif(picture, path);
    if (QByteArray(format) == "png")
        return SaveBitmap32AsPng(picture.convertToFormat(QImage::Format_ARGB32), picture.hasAlphaChannel(), 0, path,
                                 6, 0);
    QImageWriter writer(path, format);
    writer.setQuality(100);
    return writer.write(picture);
}

// An SVG of width x height pixels: a red rectangle on the left half, the
// right half left transparent.
inline bool WriteSvgFile(const QString& path, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2'>"
                              "<rect x='0' y='0' width='%3' height='%2' fill='#FF0000'/></svg>")
                   .arg(width)
                   .arg(height)
                   .arg(width / 2)
                   .toUtf8());
    return true;
}

// A PDF of one page of width x height points, blue on its left half.
inline bool WritePdfFile(const QString& path, double widthPoints, double heightPoints)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(widthPoints, heightPoints), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, widthPoints / 2, heightPoints), QColor(0, 0, 255));
    return painter.end();
}

// The bytes of a JPEG of the picture with an EXIF segment after its start
// marker whose first directory holds Orientation (and XResolution when dpi
// is above 0), in big-endian order.
inline QByteArray JpegWithExif(const QImage& picture, int orientation, int dpi = 0)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    writer.write(picture);
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    const int entries = dpi > 0 ? 2 : 1;
    const auto u16 = [](int v) { return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF)); };
    const auto u32 = [&](int v) { return u16(v >> 16) + u16(v & 0xFFFF); };
    tiff += u16(entries);
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);
    const int rationalAt = 8 + 2 + entries * 12 + 4;
    if (dpi > 0)
        tiff += u16(0x011A) + u16(5) + u32(1) + u32(rationalAt);
    tiff += u32(0);
    if (dpi > 0)
        tiff += u32(dpi) + u32(1);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + u16(int(body.size()) + 2) + body;
    // Qt's JPEG starts with a JFIF segment; the EXIF one goes right after SOI.
    return jpeg.left(2) + segment + jpeg.mid(2);
}
