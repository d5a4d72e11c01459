/*
 * Computes the angles, distances, offsets and outlines that drawing code needs, and draws paths
 * lined up with the pixel grid. The functions keep no state; those that turn computed reals into
 * pixel positions round halves to even. The distance functions all end in MetricDistance, and the
 * triangle test compares three results of OrientationSign. DrawRhombus shifts the corners from
 * RhombusPoints to pixel centres and leaves filling and stroking to DrawCentredPath.
 */
#include "shapes/ShapeGeometry.h"

#include "toolkit/NumberText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {


} // namespace

QPoint RotatePointAround(QPoint p, QPoint centre, double radians)
{
    return centre + RotatePoint(p - centre, radians);
}

QPointF RectFCenter(const QRectF& rect)
{
    return {rect.x() + rect.width() / 2, rect.y() + rect.height() / 2};
}

bool RectFitsIn(const TRect& a, const TRect& b)
{
    return a.Width() <= b.Width() && a.Height() <= b.Height();
}

// Half of the size lost or gained goes to each side: x 10 and width 100 at 50 percent give x 35
// and width 50.
QRectF ScaleRectFAroundCenter(const QRectF& rect, double percentX, double percentY)
{
    const double w = rect.width() * percentX / 100;
    const double h = rect.height() * percentY / 100;
    return {rect.x() + (rect.width() - w) / 2, rect.y() + (rect.height() - h) / 2, w, h};
}

double PointAngleF(double x1, double y1, double x2, double y2)
{
    // Two equal points also end here and give 270.
    if (x1 == x2)
        return y1 < y2 ? 90.0 : 270.0;
    double a = std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi;
    // atan2 answers from -180 to 180, so -45 becomes 315.
    if (a < 0)
        a += 360;
    return a;
}

// Both distances must be 0 or more, as the square root in MinkowskiTerm has no real value below
// that. For 3 and 4 the metrics give 5, 7 and about 5.58.
double MetricDistance(double dx, double dy, int metric)
{
    switch (metric) {
    case 0: return std::sqrt(dx * dx + dy * dy);
    case 1: return dx + dy;
    case 2: return MinkowskiJoin(MinkowskiTerm(dx) + MinkowskiTerm(dy));
    default: return 0;
    }
}

double PointDistanceF(QPointF p, QPointF q, int metric)
{
    return MetricDistance(std::abs(p.x() - q.x()), std::abs(p.y() - q.y()), metric);
}

double PointDistance(QPoint p, QPoint q, int metric)
{
    return PointDistanceF(QPointF(p), QPointF(q), metric);
}

int OrientationSign(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double v = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool PointInTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3)
{
    const int a = OrientationSign(x1, y1, x2, y2, px, py);
    const int b = OrientationSign(x2, y2, x3, y3, px, py);
    const int c = OrientationSign(x3, y3, x1, y1, px, py);
    // Comparing the signs with each other, not with a fixed one, makes the test work for corners
    // listed in either direction.
    return a == b && b == c;
}

TRect OffsetSegment(int x1, int y1, int x2, int y2, double d, bool side)
{
    // A vertical segment has no slope to divide out, so it is shifted along x alone. A segment of
    // zero length takes this way too.
    if (x1 == x2) {
        const bool s = y2 < y1 ? !side : side;
        const int shift = RoundHalfEvenInt(d);
        return s ? TRect{x1 - shift, y1, x2 - shift, y2} : TRect{x1 + shift, y1, x2 + shift, y2};
    }
    const double m = double(y1 - y2) / double(x1 - x2);
    const int h = m > 0 ? -1 : 1;
    const double b = std::numbers::pi / 2 - std::abs(std::atan(m));
    // The slope is the same for both directions of travel, so a segment running leftwards swaps
    // the sides. From (0, 0) to (10, 10) with d 5 and side true, the offsets are -4 and 4, giving
    // (-4, 4) to (6, 14).
    const bool s = x2 < x1 ? !side : side;
    const int ox = h * RoundHalfEvenInt(std::cos(b) * d);
    const int oy = RoundHalfEvenInt(d * std::sin(b));
    return s ? TRect{x1 + ox, y1 + oy, x2 + ox, y2 + oy} : TRect{x1 - ox, y1 - oy, x2 - ox, y2 - oy};
}

std::array<QPoint, 2> ArrowHead(QPoint p1, QPoint p2, int length, int degrees)
{
    const double dx = p2.x() - p1.x();
    const double dy = p2.y() - p1.y();
    const double l = std::sqrt(dx * dx + dy * dy);
    const double c = std::cos(degrees * std::numbers::pi / 180);
    const double s = std::sin(degrees * std::numbers::pi / 180);
    // Equal points would divide by zero; with f at 0 both ends fall on p2. From (0, 0) to (10, 0)
    // with length 4 and 60 degrees, f is 0.4 and the ends are (8, -3) and (8, 3).
    const double f = l == 0 ? 0 : length / l;
    return {QPoint(RoundHalfEvenInt(p2.x() - (dx * c - dy * s) * f), RoundHalfEvenInt(p2.y() - (dy * c + dx * s) * f)),
            QPoint(RoundHalfEvenInt(p2.x() - (dx * c + dy * s) * f), RoundHalfEvenInt(p2.y() - (dy * c - dx * s) * f))};
}

// Takes 64 bits so that callers can add edges and sizes first and narrow the sum here without
// overflow.
int ShapePixel(qint64 value)
{
    return int(std::clamp<qint64>(value, -kMaxShapePixel, kMaxShapePixel));
}

int CeilInt(double x)
{
    // NaN and the infinities give 0; finite values past the int range are cut to its ends before
    // the cast.
    if (!std::isfinite(x))
        return 0;
    return int(std::clamp(std::ceil(x), -2147483648.0, 2147483647.0));
}

double ThousandthsToReal(int n)
{
    return n / 1000.0;
}

QPolygon RhombusPoints(int left, int top, int right, int bottom)
{
    // The last pixel inside is right - 1, hence the -1 in the middle. A box from 0 to 10 has its
    // middle at 4.5, rounded to 4, and the corners (4, 0), (9, 4), (4, 9) and (0, 4).
    const int mx = RoundHalfEvenInt((left + right - 1) / 2.0);
    const int my = RoundHalfEvenInt((top + bottom - 1) / 2.0);
    return QPolygon({QPoint(mx, top), QPoint(right - 1, my), QPoint(mx, bottom - 1), QPoint(left, my)});
}

void DrawRhombus(QPainter& painter, int left, int top, int right, int bottom)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(RhombusPoints(left, top, right, bottom)).translated(0.5, 0.5));
    path.closeSubpath();
    DrawCentredPath(painter, path);
}

void DrawCentredPath(QPainter& painter, const QPainterPath& path)
{
    // The fill goes first so that the outline lies on top of it.
    if (painter.brush().style() != Qt::NoBrush)
        painter.fillPath(path, painter.brush());
    const QPen pen = painter.pen();
    if (pen.style() == Qt::NoPen)
        return;
    // Thin aliased lines light the pixel whose corner they pass through;
    // wider pens cover the pixels whose centres they reach.
    painter.strokePath(pen.widthF() <= 1 ? path.translated(-0.5, -0.5) : path, pen);
}
