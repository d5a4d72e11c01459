/*
 * Turns pictures grey and measures how the pixels of an area compare with a colour. Two templates
 * own the pixel loops: MakeGrey writes to the picture with a grey formula passed in, while
 * VisitLabDistances only reads and hands each position and its distance to a callback. The public
 * functions supply the formulas or gather the counts and bounds.
 */
#include "images/ColorStatistics.h"

#include "images/ArgbPixels.h"
#include "platform/LabColors.h"
#include "images/PixelMath.h"

#include <algorithm>

namespace {

// Calls grey(red, green, blue) for every pixel and writes the grey back
// under the pixel's alpha.
template <class Grey>
void MakeGrey(QImage& picture, Grey grey)
{
    if (picture.isNull())
        return;
    // Converts the caller's own picture, so its format may be different afterwards.
    if (!IsPixelFormat(picture.format()))
        picture.convertTo(QImage::Format_ARGB32);
    const TSurfaceFormat surface(picture.format());
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const quint32 c = surface.Colour(row[x]);
            const int v = grey(PixelRed(c), PixelGreen(c), PixelBlue(c));
            row[x] = surface.Store(row[x], MakePixel(255, v, v, v));
        }
    }
}

// Calls visit(x, y, Lab distance to the colour) for the pixels of the area
// that lie inside the picture.
template <class Visit>
void VisitLabDistances(const QImage& picture, int x0, int y0, int x1, int y1, TColor colour, Visit visit)
{
    if (picture.isNull())
        return;
    // A picture in a usable format is shared, not copied; any other is converted into a local
    // image, so the caller's picture keeps its format.
    const QImage pixels = IsPixelFormat(picture.format()) ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    const TSurfaceFormat surface(pixels.format());
    const TLab target = CachedRgbToLab(quint8(ColorRed(colour)), quint8(ColorGreen(colour)), quint8(ColorBlue(colour)));
    // Clipping here keeps the row pointer and index inside the image; an area wholly outside
    // yields no visits.
    const int left = std::max(x0, 0);
    const int top = std::max(y0, 0);
    const int right = std::min(x1, pixels.width());
    const int bottom = std::min(y1, pixels.height());
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(pixels.constScanLine(y));
        for (int x = left; x < right; ++x) {
            const quint32 c = surface.Colour(row[x]);
            const TLab lab = CachedRgbToLab(quint8(PixelRed(c)), quint8(PixelGreen(c)), quint8(PixelBlue(c)));
            visit(x, y, ColorTripleDistance(lab, target));
        }
    }
}

} // namespace

void GrayscaleBitmap(QImage& picture)
{
    // The weights add up to 1, so white stays 255.
    MakeGrey(picture, [](int r, int g, int b) { return RoundByte(0.3 * r + 0.59 * g + 0.11 * b); });
}

void GrayscaleBitmap32(QImage& picture)
{
    // The weights add up to 256, so the result cannot pass 255 and needs no clamp. The division
    // drops the fraction: (255, 255, 254) gives 254.
    MakeGrey(picture, [](int r, int g, int b) { return (61 * r + 174 * g + 21 * b) / 256; });
}

double ColorShareInRect(const QImage& picture, const TRect& rect, TColor colour, int tolerance)
{
    qint64 examined = 0;
    qint64 near = 0;
    VisitLabDistances(picture, rect.Left, rect.Top, rect.Right, rect.Bottom, colour,
                      [&](int, int, int distance) {
                          ++examined;
                          if (distance <= tolerance)
                              ++near;
                      });
    // Nothing is examined for a null picture or an area outside it, and the test avoids dividing
    // by zero.
    return examined == 0 ? 0.0 : double(near) / double(examined);
}

TRect ContentBoundsLab(const QImage& picture, int x0, int y0, int x1, int y1, int threshold, TColor colour)
{
    // Starts inside out, so that the first differing pixel sets all four sides: in the area 0, 0,
    // 10, 10 a single one at (7, 4) gives (7, 4, 7, 4). Callers can recognise an area without
    // differences by Left being greater than Right.
    TRect bounds{x1, y1, x0, y0};
    VisitLabDistances(picture, x0, y0, x1, y1, colour, [&](int x, int y, int distance) {
        if (distance <= threshold)
            return;
        bounds.Left = std::min(bounds.Left, x);
        bounds.Top = std::min(bounds.Top, y);
        bounds.Right = std::max(bounds.Right, x);
        bounds.Bottom = std::max(bounds.Bottom, y);
    });
    return bounds;
}
