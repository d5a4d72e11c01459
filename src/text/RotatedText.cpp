/*
 * Lays text out in a box, turns it about the box's centre, and either paints it or gives its
 * outlines as a path. Painting and outlining share one placement, so a path follows the painted
 * letters. Such a path can serve as the clip through which a picture is tiled. Independently of
 * that, a colour can be sampled from a picture at a corner or the centre of a box.
 */
#include "text/RotatedText.h"

#include "images/ImageGeometry.h"
#include "toolkit/NumberText.h"

#include <QBrush>
#include <QPainter>

#include <cmath>

TRotatedText PlaceRotatedText(const TTextMetrics& metrics, const QString& text, const TRect& box, double angle,
                              TTextFormat format)
{
    TRotatedText placed;
    if (angle == 0) {
        placed.Block = LayOutTextBlock(metrics, text, box, format);
        return placed;
    }
    const TRect size = CalcTextRect(metrics, text, TRect(), TextFormat::CalcRect);
    const double w = size.Width();
    const double h = size.Height();
    const double theta = DegreesToRadians(angle);
    const double mx = (box.Left + box.Right) / 2.0;
    const double my = (box.Top + box.Bottom) / 2.0;
    // The block's top-left corner seen from its centre, after the turn. A 100 by 20 block at 90
    // degrees gives (10, -50); about a box centre of (200, 100) the corner lands on (210, 50), and
    // the block covers 190 to 210 across and 50 to 150 down.
    const double ox = std::cos(theta) * (-w / 2) + std::sin(theta) * (h / 2);
    const double oy = -(w / 2) * std::sin(theta) - (h / 2) * std::cos(theta);
    // The block keeps its measured size, so that no line wraps again for a
    // pixel lost in rounding its corner.
    const int left = RoundHalfEvenInt(mx + ox);
    const int top = RoundHalfEvenInt(my + oy);
    placed.Block = LayOutTextBlock(metrics, text, TRect{0, 0, size.Width(), size.Height()},
                                   format | TextFormat::NoClip);
    // Qt applies the left factor first: the block turns about its own corner at (0, 0) and is then
    // moved. Swapped, the move itself would be turned.
    placed.Transform = QTransform().rotate(angle) * QTransform::fromTranslate(left, top);
    return placed;
}

void DrawRotatedText(QPainter& painter, const TTextMetrics& metrics, const QString& text, const TRect& box,
                     double angle, TTextFormat format)
{
    const TRotatedText placed = PlaceRotatedText(metrics, text, box, angle, format);
    if (placed.Transform.isIdentity()) {
        PaintTextBlock(painter, metrics, placed.Block);
        return;
    }
    painter.save();
    // Combined with the painter's transform instead of replacing it, so a moved or scaled canvas
    // still counts.
    painter.setTransform(placed.Transform, true);
    PaintTextBlock(painter, metrics, placed.Block);
    painter.restore();
}

QPainterPath RotatedTextPath(const TTextMetrics& metrics, const QString& text, const TRect& box, double angle,
                             TTextFormat format)
{
    const TRotatedText placed = PlaceRotatedText(metrics, text, box, angle, format);
    QPainterPath path;
    AddTextBlockToPath(path, metrics, placed.Block);
    return placed.Transform.isIdentity() ? path : placed.Transform.map(path);
}

void TileClipPath(QPainter& painter, const QPainterPath& path, const QImage& picture, const TRect& rect)
{
    const int pw = picture.width();
    const int ph = picture.height();
    if (pw <= 0 || ph <= 0 || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // Whole pictures from every start inside the rectangle.
    const qint64 columns = (qint64(rect.Width()) + pw - 1) / pw;
    // Rounded up: a height of 100 with a picture 30 high gives 4 rows, 120 pixels. The 64-bit
    // products and the cap keep the area within int.
    const qint64 rows = (qint64(rect.Height()) + ph - 1) / ph;
    const QRect area(rect.Left, rect.Top, int(std::min<qint64>(columns * pw, 1 << 30)),
                     int(std::min<qint64>(rows * ph, 1 << 30)));
    painter.save();
    painter.setClipPath(path, Qt::ReplaceClip);
    // A texture brush repeats from the brush origin, so this puts a picture's corner on the
    // rectangle's corner.
    painter.setBrushOrigin(rect.Left, rect.Top);
    painter.fillRect(area, QBrush(picture));
    painter.restore();
}

TColor SampleAnchorColor(const QImage& picture, int x, int y, int w, int h, TColor excluded, int anchor,
                         const std::vector<TColor>& colours)
{
    const auto pixelAt = [&picture](int px, int py) -> TColor {
        if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
            return kInvalidColor;
        const QRgb rgb = picture.pixel(px, py);
        return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
    };
    TColor p = kInvalidColor;
    switch (anchor) {
    case 0: p = colours.empty() ? TColor(0xFFFFFF) : colours.front(); break;
    case 1: p = pixelAt(x, y); break;
    case 2: p = pixelAt(x + w - 1, y); break;
    case 3: p = pixelAt(x, y + h - 1); break;
    case 4: p = pixelAt(x + w - 1, y + h - 1); break;
    case 5: p = pixelAt(x + w / 2, y + h / 2); break;
    default: p = pixelAt(0, 0); break;
    }
    // An excluded colour at the anchor goes straight to grey; the pixel (0, 0) is tried only when
    // the anchor gave no colour.
    if (p != excluded) {
        if (p != kInvalidColor)
            return p;
        const TColor origin = pixelAt(0, 0);
        if (origin != kInvalidColor && origin != excluded)
            return origin;
    }
    return kSampleFallback;
}
