/*
 * Turns pictures by three routes. RotateBitmap and RotateBitmapSourceBack send quarter angles to
 * RotateQuarterTurns, which moves whole pixels, and other angles to RotateBitmapAngle, which
 * paints through a turned QPainter in RotateGdiPlus. On these routes dst is also an input: its
 * size, and in some calls its top-left colour, are read before it is replaced. RotateBitmap32
 * stands apart for pictures with alpha and finds the source point of a target point by the inverse
 * turn.
 */
#include "images/BitmapRotation.h"

#include "images/ArgbPixels.h"
#include "images/ImageGeometry.h"
#include "images/PixelMath.h"
#include "images/PixelTransforms.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The picture stretched to a size by nearest pixels (the plain bitmap copy).
QImage Stretched(const QImage& picture, int width, int height)
{
    QImage out(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const QImage source = WithoutAlpha(picture);
    if (source.isNull()) {
        out.fill(kOpaque);
        return out;
    }
    TStretchRows rows(source, source.rect(), true, width, height, kFilterNearest, out.rect());
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.Row(y), width, reinterpret_cast<quint32*>(out.scanLine(y)));
    return out;
}

// out(place(x, y)) = in(x, y) for every pixel of in.
template <class Place>
QImage Moved(const QImage& in, int width, int height, Place place)
{
    // The new picture is not filled, so place has to reach each target pixel exactly once and stay
    // within width x height: a missed pixel would keep leftover memory.
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < in.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(in.constScanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            const QPoint p = place(x, y);
            reinterpret_cast<quint32*>(out.scanLine(p.y()))[p.x()] = row[x];
        }
    }
    return out;
}

TColor TopLeftColour(const QImage& picture)
{
    return picture.isNull() ? TColor(0xFFFFFF) : FromQColor(picture.pixelColor(0, 0));
}

void RotateAny(const QImage& src, QImage& dst, bool backgroundFromDst, bool border, bool fast, double angle)
{
    // The test is exact: 90 is moved pixel by pixel, while 90.5 is painted and smoothed.
    if (IsQuarterAngle(angle))
        RotateQuarterTurns(src, dst, RoundHalfEvenInt(angle), fast);
    else
        RotateBitmapAngle(src, dst, backgroundFromDst, border, angle);
}

} // namespace

bool IsQuarterAngle(double angle)
{
    return std::isfinite(angle) && angle == std::trunc(angle) && std::fmod(angle, 90.0) == 0;
}

void RotateBitmap(const QImage& src, QImage& dst, bool border, bool fast, double angle)
{
    RotateAny(src, dst, true, border, fast, angle);
}

void RotateBitmapSourceBack(const QImage& src, QImage& dst, bool border, bool fast, double angle)
{
    RotateAny(src, dst, false, border, fast, angle);
}

void RotateQuarterTurns(const QImage& src, QImage& dst, int angle, bool fast)
{
    // Negative angles are raised by whole turns, as the remainder would otherwise be negative: for
    // -90 the factor is (90 + 359) / 360 = 1, which gives 270 and q = 3. In 64 bits, because
    // negating the lowest int would overflow.
    const qint64 raised = angle < 0 ? qint64(angle) + 360 * ((-qint64(angle) + 359) / 360) : angle;
    const int q = int((raised / 90) % 4);
    const int dw = dst.width();
    const int dh = dst.height();
    switch (q) {
    case 0:
        dst = Stretched(src, dw, dh);
        break;
    case 1:
    case 3: {
        // Slow mode stretches to the swapped size, so that the turn brings back dst's own: for a
        // dst of 200 x 300 scratch is 300 x 200.
        const QImage scratch = fast ? WithoutAlpha(src) : Stretched(src, dh, dw);
        const int sw = scratch.width();
        const int sh = scratch.height();
        // Clockwise: the top-left pixel goes to (sh - 1, 0), the top right corner.
        if (q == 1)
            dst = Moved(scratch, sh, sw, [sh](int x, int y) { return QPoint(sh - 1 - y, x); });
        else
            dst = Moved(scratch, sh, sw, [sw](int x, int y) { return QPoint(y, sw - 1 - x); });
        break;
    }
    default: {
        const QImage scratch = Stretched(src, dw, dh);
        dst = Moved(scratch, dw, dh, [dw, dh](int x, int y) { return QPoint(dw - 1 - x, dh - 1 - y); });
        break;
    }
    }
}

void RotateBitmapAngle(const QImage& src, QImage& dst, bool backgroundFromDst, bool border, double angle)
{
    // Has to be read before dst is overwritten below.
    const TColor background = TopLeftColour(backgroundFromDst ? dst : src);
    if (dst.size() == src.size()) {
        dst = WithoutAlpha(src);
        RotateGdiPlus(dst, background, border, angle);
        return;
    }
    const int c = std::max(dst.width(), dst.height());
    if (c <= 0)
        return;
    QImage square(c, c, QImage::Format_RGB32);
    square.fill(ToQColor(background));
    {
        QPainter painter(&square);
        // A src larger than the square gets a negative offset and loses its margins: 100 x 60 with
        // a dst of 80 x 50 gives c = 80 and the offset (-10, 10).
        painter.drawImage(QPoint((c - src.width()) / 2, (c - src.height()) / 2), WithoutAlpha(src));
    }
    RotateGdiPlus(square, background, border, angle);
    QImage out = WithoutAlpha(dst);
    {
        QPainter painter(&out);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // c is at least as large as both sides, so the offsets are 0 or below and the square
        // covers all of dst: 80 x 50 gives (0, -15).
        painter.drawImage(QPoint((dst.width() - c) / 2, (dst.height() - c) / 2), square);
    }
    dst = out;
}

void RotateGdiPlus(QImage& bitmap, TColor background, bool border, double angle)
{
    if (bitmap.isNull())
        return;
    // A deep copy, because the fill that follows would wipe the pixels still to be drawn.
    const QImage picture = bitmap.copy();
    bitmap.fill(ToQColor(background));
    QPainter painter(&bitmap);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    const double cx = bitmap.width() * 0.5;
    const double cy = bitmap.height() * 0.5;
    // Qt applies the last call first: the centre moves to the origin, the picture turns, then the
    // centre moves back.
    painter.setTransform(QTransform().translate(cx, cy).rotate(angle).translate(-cx, -cy));
    if (border)
        painter.drawImage(QPointF(0, 0), picture, QRectF(1, 1, picture.width() - 2, picture.height() - 2));
    else
        painter.drawImage(QPointF(0, 0), picture);
}

void RotateBitmap32(QImage& bitmap, bool enlarge, bool keepOuterColour, double angle, quint32 outerColour, int filter)
{
    if (bitmap.isNull())
        return;
    const QImage source = ToStraightArgb(bitmap);
    const double w = source.width();
    const double h = source.height();
    const double radians = DegreesToRadians(angle);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Clockwise on the screen about the centre.
    const auto turn = [c, s](double x, double y) { return QPointF(x * c - y * s, x * s + y * c); };
    int width = source.width();
    int height = source.height();
    if (enlarge) {
        double left = 0, right = 0, top = 0, bottom = 0;
        bool first = true;
        // The box spans the four turned corners: for 100 x 50 at 90 degrees the corner (-50, -25)
        // goes to (25, -50), and the box is 50 x 100.
        for (const QPointF corner : {QPointF(-w / 2, -h / 2), QPointF(w / 2, -h / 2), QPointF(w / 2, h / 2),
                                     QPointF(-w / 2, h / 2)}) {
            const QPointF p = turn(corner.x(), corner.y());
            left = first ? p.x() : std::min(left, p.x());
            right = first ? p.x() : std::max(right, p.x());
            top = first ? p.y() : std::min(top, p.y());
            bottom = first ? p.y() : std::max(bottom, p.y());
            first = false;
        }
        width = RoundHalfEvenInt(right - left);
        height = RoundHalfEvenInt(bottom - top);
    }
    QImage target(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32);
    if (target.isNull()) {
        bitmap = target;
        return;
    }
    target.fill(keepOuterColour ? outerColour : 0u);
    const double halfW = width / 2.0;
    const double halfH = height / 2.0;
    ResampleThrough(source, target, filter, [&](QPointF p, QPointF& q) {
        // The inverse turn of the point about the centres.
        const double x = p.x() - halfW;
        const double y = p.y() - halfH;
        // Target and source each have their own centre, and these differ once the picture is
        // enlarged. With 100 x 50 turned by 90 degrees into 50 x 100, the target point (25, 0)
        // looks up (0, 25), the middle of the source's left edge.
        q = QPointF(x * c + y * s + w / 2, -x * s + y * c + h / 2);
        return q.x() >= 0 && q.y() >= 0 && q.x() < w && q.y() < h;
    });
    bitmap = target;
}

void RotateBitmap32Copy(const QImage& src, QImage& dst, double angle)
{
    dst = src.copy();
    RotateBitmap32(dst, true, false, angle);
}

void RotateBitmap180(QImage& bitmap)
{
    // Mirroring both ways equals a half turn and resamples nothing.
    bitmap = bitmap.mirrored(true, true);
}
