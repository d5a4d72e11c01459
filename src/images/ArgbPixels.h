// 32-bit pixels as the picture code works on them: straight (not
// premultiplied) ARGB with alpha in the top byte. A card surface is a QImage
// in Format_RGB32, Format_ARGB32 or Format_ARGB32_Premultiplied; its pixels
// are read and written through these helpers so that every format gives the
// same colours.
#pragma once

#include <QImage>
#include <QRgb>
#include <QtGlobal>

inline constexpr quint32 kOpaque = 0xFF000000u;
inline constexpr quint32 kTransparentWhite = 0x00FFFFFFu;

constexpr int PixelAlpha(quint32 p) { return int(p >> 24); }
constexpr int PixelRed(quint32 p) { return int((p >> 16) & 0xFF); }
constexpr int PixelGreen(quint32 p) { return int((p >> 8) & 0xFF); }
constexpr int PixelBlue(quint32 p) { return int(p & 0xFF); }
constexpr quint32 MakePixel(int a, int r, int g, int b)
{
    return (quint32(a) << 24) | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
}

// The formats whose pixels are 32-bit words the helpers understand.
inline bool IsPixelFormat(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// A straight ARGB copy of any picture (null stays null).
inline QImage ToStraightArgb(const QImage& picture)
{
    return picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
}

// The picture's colours with every alpha 255, as Format_RGB32.
inline QImage WithoutAlpha(const QImage& picture)
{
    if (picture.format() == QImage::Format_RGB32 || picture.isNull())
        return picture;
    QImage out = ToStraightArgb(picture);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] |= kOpaque;
    }
    out.reinterpretAsFormat(QImage::Format_RGB32);
    return out;
}

// Reading and writing the pixels of one surface row, whatever its format;
// the surface keeps its own alpha when its colour is written.
class TSurfaceFormat {
public:
    explicit TSurfaceFormat(QImage::Format f) : m_premultiplied(f == QImage::Format_ARGB32_Premultiplied),
                                                m_noAlpha(f == QImage::Format_RGB32) {}

    // The straight colour of a stored pixel, alpha 255.
    quint32 Colour(quint32 stored) const
    {
        if (m_premultiplied && (stored >> 24) != 0xFF)
            return qUnpremultiply(stored) | kOpaque;
        return stored | kOpaque;
    }
    // The colour's channels stored under the pixel's old alpha.
    quint32 Store(quint32 stored, quint32 colour) const
    {
        if (m_noAlpha)
            return colour | kOpaque;
        const quint32 alpha = stored & kOpaque;
        if (m_premultiplied && alpha != kOpaque)
            return qPremultiply((colour & 0xFFFFFFu) | alpha);
        return (colour & 0xFFFFFFu) | alpha;
    }

private:
    bool m_premultiplied;
    bool m_noAlpha;
};
