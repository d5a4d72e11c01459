// A card's pixels as the fast PNG default deflates them: RGBA rows, each
// behind its filter byte, Sub-filtered. Shared by the deflate benchmark and
// the floor program so that both deflate the same bytes.
#pragma once

#include <QImage>

#include <vector>

inline std::vector<unsigned char> SubFilteredRgbaRows(const QImage& picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    const size_t line = size_t(rgba.width()) * 4;
    std::vector<unsigned char> raw;
    raw.reserve((line + 1) * size_t(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        raw.push_back(1);
        for (size_t i = 0; i < line; ++i)
            raw.push_back(uchar(row[i] - (i >= 4 ? row[i - 4] : 0)));
    }
    return raw;
}
