// A card's pixels as the fast PNG default deflates them: RGBA rows, each
// behind its filter byte, Sub-filtered. Shared by the deflate benchmark and
// the floor program so that both deflate the same bytes.
#pragma once

#include <QImage>

#include <cstring>
#include <vector>

// Fills raw, grown only when it is too small, so that a buffer kept from
// card to card touches no new memory. The pixels are 32-bit with straight
// alpha, or premultiplied ones of an opaque picture (the same values then).
// Returns the number of bytes.
inline size_t SubFilterRgbaRowsInto(const QImage& picture, std::vector<unsigned char>& raw)
{
    const int width = picture.width();
    const size_t line = size_t(width) * 4 + 1;
    const size_t size = line * size_t(picture.height());
    if (raw.size() < size)
        raw.resize(size);
    unsigned char* out = raw.data();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        *out++ = 1;
        QRgb left = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = row[x];
            out[0] = static_cast<unsigned char>(qRed(pixel) - qRed(left));
            out[1] = static_cast<unsigned char>(qGreen(pixel) - qGreen(left));
            out[2] = static_cast<unsigned char>(qBlue(pixel) - qBlue(left));
            out[3] = static_cast<unsigned char>(qAlpha(pixel) - qAlpha(left));
            out += 4;
            left = pixel;
        }
    }
    return size;
}

inline std::vector<unsigned char> SubFilteredRgbaRows(const QImage& picture)
{
    std::vector<unsigned char> raw;
    raw.resize(SubFilterRgbaRowsInto(picture.convertToFormat(QImage::Format_ARGB32), raw));
    return raw;
}
