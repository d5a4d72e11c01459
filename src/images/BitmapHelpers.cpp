/*
 * Edits card surfaces pixel by pixel, moves pictures to and from files, and answers a few
 * geometric questions. Tinting, bevelling and recolouring pass a function to ChangePixels, and the
 * smoothing calls pass a test to SmoothWhere. Both walkers clip to the picture and go through
 * TSurfaceFormat, so the arithmetic sees straight colours while each pixel keeps its own alpha.
 * The remaining functions stand alone and share no state.
 */
#include "images/BitmapHelpers.h"

#include "images/ArgbPixels.h"
#include "images/BitmapRotation.h"
#include "images/ImageCompositor.h"
#include "images/ImageGeometry.h"
#include "images/PixelMath.h"
#include "images/PngBridge.h"
#include "platform/TempFiles.h"
#include "toolkit/ReplacingFile.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Calls change(pixel) -> pixel for the pixels of the rectangle that lie in
// the picture; nothing for formats other than the card surface's.
template <class Change>
void ChangePixels(QImage& picture, int x0, int y0, int x1, int y1, Change change)
{
    if (picture.isNull() || !IsPixelFormat(picture.format()))
        return;
    const TSurfaceFormat surface(picture.format());
    // The right and bottom bounds are exclusive; a rectangle that is empty, reversed or wholly
    // outside leaves both loops without a step.
    const int left = std::max(x0, 0);
    const int top = std::max(y0, 0);
    const int right = std::min(x1, picture.width());
    const int bottom = std::min(y1, picture.height());
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        // change receives picture coordinates, not offsets in the rectangle, and a colour with
        // alpha 255; the alpha it returns is ignored.
        for (int x = left; x < right; ++x)
            row[x] = surface.Store(row[x], change(x, y, surface.Colour(row[x])));
    }
}

// Alpha is 255 so that the result can be compared directly with what TSurfaceFormat::Colour
// returns.
quint32 ColourPixel(TColor c) { return MakePixel(255, ColorRed(c), ColorGreen(c), ColorBlue(c)); }

} // namespace

QImage CreateSolidBitmap(TColor colour, int width, int height)
{
    // A negative side counts as 0, which makes a null picture.
    QImage picture(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    picture.fill(ColourPixel(colour));
    return picture;
}

void PngFileToBitmap(QImage& bitmap, const QString& fileName)
{
    bool alphaUsed = false;
    bool palettized = false;
    QImage picture;
    if (!PngFileToBitmap32(picture, fileName, alphaUsed, palettized)) {
        // A failed load clears the caller's bitmap instead of leaving the earlier picture in it.
        bitmap = QImage();
        return;
    }
    // The top byte has to be 255 before the format changes, because reinterpretAsFormat relabels
    // the pixels without converting them.
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] |= kOpaque;
    }
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    bitmap = picture;
}

QString ImageToTempBmp(const QImage& source, const TRect& sourceRect, const TPictureOptions& deckOptions,
                       double angle, double scale, TColor background, bool mirrorH, bool mirrorV, bool fast,
                       const QString& name)
{
    const QString path = RandomTempPath(QStringLiteral("temp"), QStringLiteral(".bmp"), name);
    // A source 500 wide at scale 2 gives 500 * 1.004 / 2 = 251 pixels. scale is a divisor and must
    // not be 0.
    const int w = RoundHalfEvenInt(sourceRect.Width() * 1.004 / scale);
    const int h = RoundHalfEvenInt(sourceRect.Height() * 1.004 / scale);
    QImage first = CreateSolidBitmap(background, w, h);
    TPictureOptions options = deckOptions;
    options.UsePlace = false;
    options.EditStyle().ColorTint.clear();
    options.EditStyle().ColorBriConSat.clear();
    options.TileScale = 1;
    TImageDraw draw;
    InitDrawParams(draw.Draw);
    draw.SrcRect = sourceRect;
    draw.DestRect = TRect{0, 0, w, h};
    draw.FlipH = mirrorH;
    draw.FlipV = mirrorV;
    // Any text returned by DrawImage counts as failure: no file is written and the path comes back
    // empty.
    if (!DrawImage(first, source, draw, options).isEmpty())
        return {};
    QImage saved = first;
    // Only exactly 360 skips the turn; an angle of 0 still goes through the rotation. The turned
    // picture goes onto a second canvas of the same size, already filled with the background.
    if (angle != 360) {
        saved = CreateSolidBitmap(background, w, h);
        RotateBitmapSourceBack(first, saved, false, fast, angle);
    }
    const bool written = WriteFileReplacing(
        path, [&saved](QIODevice& file, QString*) { return saved.save(&file, "BMP"); }, nullptr, TWriteSync::NoSync);
    return written ? path : QString();
}

void TintRect(QImage& picture, int x, int y, int width, int height, TColor colour, int percent)
{
    // percent is the share of the old channel that stays, so 100 changes nothing and 0 gives the
    // plain colour. Channel 200 towards 100 at 75 per cent becomes 175.
    const auto tint = [percent](int c, int target) { return RoundByte((percent * c + (100 - percent) * target) * 0.01); };
    ChangePixels(picture, x, y, x + width, y + height, [&](int, int, quint32 p) {
        return MakePixel(255, tint(PixelRed(p), ColorRed(colour)), tint(PixelGreen(p), ColorGreen(colour)),
                         tint(PixelBlue(p), ColorBlue(colour)));
    });
}

void PieByAngles(QPainter& painter, int x, int y, int width, int height, double startAngle, double endAngle)
{
    const int r = height / 2;
    // Both rays start as the upward point (0, r) and are turned about the origin; the lines below
    // move them to the centre of the area and flip y, which grows downwards on the painter.
    const QPoint a = RotatePoint(QPoint(0, r), DegreesToRadians(startAngle));
    const QPoint b = RotatePoint(QPoint(0, r), DegreesToRadians(endAngle));
    const QPointF p1(x + a.x() + width / 2, y + height - (r + a.y()));
    const QPointF p2(x + b.x() + width / 2, y + height - (r + b.y()));
    // The slice runs counter-clockwise from the ray through p2 to the ray
    // through p1, as the angles of those rays on the ellipse give them.
    const QRectF ellipse(x, y, width, height);
    const QPointF centre = ellipse.center();
    // Dividing by the radii turns a ray's direction into the angle on the ellipse stretched to a
    // circle. In an area of 200 x 100, a ray going 35 right and 35 up gives atan2(0.7, 0.35),
    // about 63 degrees instead of 45.
    const auto parametric = [&](QPointF p) {
        const double rx = width / 2.0;
        const double ry = height / 2.0;
        const double t = std::atan2(-(p.y() - centre.y()) / (ry == 0 ? 1 : ry), (p.x() - centre.x()) / (rx == 0 ? 1 : rx));
        return t * 180 / 3.14159265358979323846;
    };
    const double from = parametric(p2);
    double span = parametric(p1) - from;
    // Keeps the span positive, since drawPie would run clockwise for a negative one. Equal start
    // and end angles give a span of 0 and so the whole ellipse.
    while (span <= 0)
        span += 360;
    // drawPie counts in sixteenths of a degree: 90 degrees are 1440.
    painter.drawPie(ellipse, RoundHalfEvenInt(from * 16), RoundHalfEvenInt(span * 16));
}

quint32 ShadeColor(int percent, quint32 pixel)
{
    if (percent == 0)
        return pixel;
    // Moves a channel by a share of its distance to 0 or to 255: 200 becomes 160 at -20 and 211 at
    // 20. The clamp below holds percentages beyond 100 in range.
    const auto shade = [percent](int c) {
        return percent < 0 ? c - MulDiv(c, -percent, 100) : c + MulDiv(255 - c, percent, 100);
    };
    return MakePixel(PixelAlpha(pixel), ClampByte(shade(PixelRed(pixel))), ClampByte(shade(PixelGreen(pixel))),
                     ClampByte(shade(PixelBlue(pixel))));
}

void BevelArea(QImage& picture, int x, int y, int width, int height, int depth, int topPercent, int leftPercent,
               int rightPercent, int bottomPercent, bool gradual)
{
    // Strength by distance from the side: with depth 4, distances 0 to 4 get 1, 0.75, 0.5, 0.25
    // and 0.
    const auto fade = [gradual, depth](int k) { return gradual ? 1 - double(k) / depth : 1.0; };
    ChangePixels(picture, x, y, x + width, y + height, [&](int px, int py, quint32 p) {
        // j, i, m and u are the distances from the left, top, bottom and right sides.
        const int j = px - x;
        const int i = py - y;
        const int m = height - i - 1;
        const int u = width - j - 1;
        const bool lower = i > height / 2;
        const bool right = j > width / 2;
        // Each side takes the pixels nearer to it than to the side it meets at the corner, which
        // mitres the corners along diagonals. The comparisons include equality, so a pixel on a
        // diagonal is shaded by both sides, the later one working on the result of the earlier;
        // the order of the four tests therefore matters there.
        if (((!lower && j <= i) || (lower && j <= m)) && j <= depth)
            p = ShadeColor(RoundHalfEvenInt(leftPercent * fade(j)), p);
        if (((!lower && i >= u) || (lower && m >= u)) && u <= depth)
            p = ShadeColor(RoundHalfEvenInt(rightPercent * fade(u)), p);
        if (((!right && j >= i) || (right && i <= u)) && i <= depth)
            p = ShadeColor(RoundHalfEvenInt(topPercent * fade(i)), p);
        if (((!right && j >= m) || (right && u >= m)) && m <= depth)
            p = ShadeColor(RoundHalfEvenInt(bottomPercent * fade(m)), p);
        return p;
    });
}

namespace {

template <class Wanted>
void SmoothWhere(QImage& picture, int left, int top, int right, int bottom, Wanted wanted)
{
    if (picture.isNull() || !IsPixelFormat(picture.format()))
        return;
    // Neighbours are read from this untouched copy; read from the picture itself, the upper and
    // left ones would already be smoothed.
    const QImage copy = picture.copy();
    const TSurfaceFormat surface(picture.format());
    const auto at = [&](int x, int y) {
        return surface.Colour(reinterpret_cast<const quint32*>(copy.constScanLine(y))[x]);
    };
    // The corners may come in either order and are inclusive. Keeping one pixel away from the
    // border gives every pixel handled four neighbours; a picture less than 3 pixels wide or high
    // stays unchanged.
    const int x0 = std::max(1, std::min(left, right));
    const int x1 = std::min(picture.width() - 2, std::max(left, right));
    const int y0 = std::max(1, std::min(top, bottom));
    const int y1 = std::min(picture.height() - 2, std::max(top, bottom));
    for (int y = y0; y <= y1; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = x0; x <= x1; ++x) {
            if (!wanted(x, y))
                continue;
            const quint32 n[4] = {at(x, y - 1), at(x, y + 1), at(x - 1, y), at(x + 1, y)};
            const auto mean = [&n](int shift) {
                int sum = 0;
                for (const quint32 p : n)
                    sum += int((p >> shift) & 0xFF);
                // The division drops the remainder: 10, 10, 10 and 13 average to 10.
                return sum / 4;
            };
            row[x] = surface.Store(row[x], MakePixel(255, mean(16), mean(8), mean(0)));
        }
    }
}

} // namespace

void SmoothArea(QImage& picture, int left, int top, int right, int bottom)
{
    SmoothWhere(picture, left, top, right, bottom, [](int, int) { return true; });
}

void SmoothAreaKeyed(QImage& picture, const QImage& reference, int left, int top, int right, int bottom, TColor key)
{
    const QRgb wanted = ColourPixel(key);
    SmoothWhere(picture, left, top, right, bottom, [&](int x, int y) {
        // Pixels outside the reference are not smoothed, and valid has to be asked before pixel.
        // The reference's alpha plays no part in the match.
        return reference.valid(x, y) && (reference.pixel(x, y) | kOpaque) == wanted;
    });
}

// Width and height lie one past the last inclusive column and row, which SmoothWhere's clipping
// absorbs.
void SmoothBitmap(QImage& picture) { SmoothArea(picture, 0, 0, picture.width(), picture.height()); }

void RecolorNonKeyPixels(QImage& picture, int x0, int y0, int x1, int y1, TColor key, TColor colour)
{
    const quint32 keyPixel = ColourPixel(key);
    const quint32 newPixel = ColourPixel(colour);
    // The match is exact, so a colour even one step away from the key is replaced.
    ChangePixels(picture, x0, y0, x1, y1, [&](int, int, quint32 p) { return p == keyPixel ? p : newPixel; });
}

// a and b are offsets from the centre of the corner's arc, negative towards the corner. A point
// exactly on the arc is not outside; the 64-bit type leaves room for the squares.
bool OutsideCorner(qint64 a, qint64 b, qint64 r) { return a < 0 && b < 0 && r * r < a * a + b * b; }

// Measures the point from each of the four arc centres. With left and top 0 and radius 10, (2, 2)
// is outside since 64 + 64 > 100, but (3, 3) is not, 49 + 49 being 98. A point beyond just one
// side, level with the middle of the rectangle, gives false, so the sides need a test of their
// own.
bool OutsideRoundedRect(int x, int y, int left, int top, int right, int bottom, int radius)
{
    const qint64 r = radius;
    return OutsideCorner(qint64(x) - left - r, qint64(y) - top - r, r)
        || OutsideCorner(qint64(x) - left - r, qint64(bottom) - r - y, r)
        || OutsideCorner(qint64(right) - r - x, qint64(bottom) - r - y, r)
        || OutsideCorner(qint64(right) - r - x, qint64(y) - top - r, r);
}

// A width equal to the previous round's never counts as too wide, even beyond the box. With
// widthOnly and a box 100 wide, a size of 120 after 130 exceeds it, but 120 after 120 does not;
// without widthOnly the height alone then decides.
bool SizeExceeds(QSizeF size, QSizeF box, QSizeF previous, bool widthOnly)
{
    if (widthOnly)
        return previous.width() == size.width() ? false : size.width() > box.width();
    if (previous.width() == size.width())
        return size.height() > box.height();
    return size.width() > box.width() || size.height() > box.height();
}

quint8 CompressionLevelOf(quint8 level) { return level == 0 || level == 1 || level == 3 ? level : 2; }
