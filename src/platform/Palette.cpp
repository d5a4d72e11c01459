/*
 * Turns a picture into an Indexed8 one in up to two passes. ToPalette first collects the picture's
 * own colours and returns as soon as they all fit; otherwise it starts again and maps each pixel
 * to the closest entry of a fixed palette. Both passes write the same index image, and a hash in
 * each spares repeated searches for a colour already met.
 */
#include "platform/Palette.h"

#include <QHash>

#include <limits>

namespace {

QList<QRgb> BuildFixedPalette(int bits)
{
    QList<QRgb> palette;
    switch (bits) {
    case 1:
        palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        break;
    case 2:
        for (int grey : {0, 85, 170, 255})
            palette.append(qRgb(grey, grey, grey));
        break;
    case 4:
        palette = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                   qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                   qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                   qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
        break;
    default:
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    palette.append(qRgb(r * 51, g * 51, b * 51));
        // Greys between the cube's own.
        for (int i = 1; palette.size() < 256; ++i) {
            // The greys lie about 6.2 apart: i = 1 gives 6, i = 2 gives 12, and i = 40 gives 248
            // as entry 256. A multiple of 51 would repeat a grey of the cube.
            const int grey = i * 255 / 41;
            if (grey % 51 != 0)
                palette.append(qRgb(grey, grey, grey));
        }
        break;
    }
    return palette;
}

int Nearest(const QList<QRgb>& palette, QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (qsizetype i = 0; i < palette.size(); ++i) {
        const int dr = qRed(colour) - qRed(palette[i]);
        const int dg = qGreen(colour) - qGreen(palette[i]);
        const int db = qBlue(colour) - qBlue(palette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison gives a tie to the lower index, which keeps the result repeatable.
        // Alpha plays no part. Grey 128 among the four greys is 43 from 85 and 42 from 170, so it
        // becomes 170.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

} // namespace

QList<QRgb> FixedPalette(int bits)
{
    // Any depth other than 1, 2 or 4 is treated as 8.
    return BuildFixedPalette(bits == 1 || bits == 2 || bits == 4 ? bits : 8);
}

QImage ToPalette(const QImage& picture, int bits, bool withAlpha, int limitAsked)
{
    if (picture.isNull())
        return QImage();
    // The depth caps the limit and 1 is its floor: 4 bits with 256 asked gives 16, and 0 asked
    // gives 1.
    const int limit = qBound(1, limitAsked, 1 << (bits == 1 || bits == 2 || bits == 4 ? bits : 8));
    const QImage source = picture.convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Without alpha the top byte is forced to 255, so it cannot make equal colours count as
    // different.
    const QRgb opaque = withAlpha ? 0 : 0xFF000000u;
    QImage indexed(source.size(), QImage::Format_Indexed8);
    indexed.setDotsPerMeterX(source.dotsPerMeterX());
    indexed.setDotsPerMeterY(source.dotsPerMeterY());

    // The picture's own colours, in the order they appear, while they fit.
    QHash<QRgb, int> own;
    QList<QRgb> table;
    bool fits = true;
    for (int y = 0; y < source.height() && fits; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const QRgb colour = row[x] | opaque;
            auto found = own.constFind(colour);
            if (found == own.constEnd()) {
                // The first colour beyond the limit ends both loops; the second pass overwrites
                // the indexes written so far.
                if (table.size() == limit) {
                    fits = false;
                    break;
                }
                found = own.insert(colour, int(table.size()));
                table.append(colour);
            }
            out[x] = uchar(*found);
        }
    }
    if (fits) {
        indexed.setColorTable(table);
        return indexed;
    }

    table = FixedPalette(bits).mid(0, limit);
    QHash<QRgb, int> nearest;
    for (int y = 0; y < source.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            // Pixels that differ only in alpha share one search and one entry.
            const QRgb colour = row[x] | 0xFF000000u;
            auto found = nearest.constFind(colour);
            if (found == nearest.constEnd())
                found = nearest.insert(colour, Nearest(table, colour));
            const int index = *found;
            out[x] = uchar(index);
            // Lowering an entry's alpha cannot disturb later matches, as Nearest compares red,
            // green and blue only. Pixels of alpha 200, 90 and 120 on one entry leave it at 90.
            if (withAlpha && qAlpha(row[x]) < qAlpha(table[index]))
                table[index] = (table[index] & 0x00FFFFFFu) | (QRgb(qAlpha(row[x])) << 24);
        }
    }
    // The table is handed over only now because the loop above may still change its alphas.
    indexed.setColorTable(table);
    return indexed;
}
