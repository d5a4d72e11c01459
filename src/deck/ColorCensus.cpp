/*
 * Finds the dominant colour of a picture area in a single pass, with one hash entry per distinct
 * colour. The brightness test runs once, when a colour is first met, and the leader is updated
 * while counting, so no second pass over the table is needed.
 */
#include "deck/ColorCensus.h"

#include "toolkit/NumberText.h"

#include <QHash>

#include <algorithm>

int ColorBrightness(TColor colour)
{
    const int top = std::max({ColorRed(colour), ColorGreen(colour), ColorBlue(colour)});
    return RoundHalfEvenInt(top * 100.0 / 255.0);
}

TColor MostFrequentColor(const QImage& picture, int x0, int y0, int x1, int y1, int minimum, int maximum)
{
    TColor best = 0xFFFFFF;
    int bestCount = 0;
    if (picture.isNull())
        return best;
    // The loop reads scan lines as 32-bit QRgb values, so other formats are converted first.
    const QImage pixels = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    const int left = std::max(x0, 0);
    const int top = std::max(y0, 0);
    const int right = std::min(x1, pixels.width());
    const int bottom = std::min(y1, pixels.height());
    struct Census {
        int count = 0;
        bool qualifies = false;
    };
    QHash<QRgb, Census> census;
    for (int y = top; y < bottom; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = left; x < right; ++x) {
            // Alpha is masked off, so pixels that differ only in it count as one colour.
            const QRgb rgb = line[x] & 0xFFFFFFu;
            auto found = census.find(rgb);
            if (found == census.end()) {
                const TColor colour = MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
                const int brightness = ColorBrightness(colour);
                found = census.insert(rgb, Census{0, brightness >= minimum && brightness <= maximum});
            }
            ++found->count;
            // The strict comparison keeps the earlier leader on a tie.
            if (found->qualifies && found->count > bestCount) {
                bestCount = found->count;
                best = MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
            }
        }
    }
    return best;
}
