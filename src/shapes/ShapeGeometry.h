// Small, stateless geometry of the drawing directives, y pointing down:
// turning points, centres, scaling rectangles about their centre, angles
// and distances, orientation tests, parallel offsets, arrow heads, and the
// rhombus of a box. Turning about the origin and the direction from one
// point to another are RotatePoint, RotatePointF and PointAngle, the centre
// of a rectangle and its scaling about it RectCenter and
// ScaleRectAroundCenter (images/ImageGeometry.h). Rounding is to the nearest, halves to even.
#pragma once

#include "images/ImageGeometry.h"
#include "toolkit/TRect.h"

#include <QPoint>
#include <QPointF>
#include <QPainterPath>
#include <QPolygon>
#include <QRectF>

#include <array>
#include <cmath>

class QPainter;

// C + the turned offset P - C, the offset rounded before C is added.
QPoint RotatePointAround(QPoint p, QPoint centre, double radians);
// x + w / 2, y + h / 2 of a rectangle given by corner and size.
QPointF RectFCenter(const QRectF& rect);
// a's width and height are each at most b's.
bool RectFitsIn(const TRect& a, const TRect& b);
QRectF ScaleRectFAroundCenter(const QRectF& rect, double percentX, double percentY);
// PointAngle on reals: degrees 0..360; when x1 = x2, 90 if y1 < y2, else 270.
double PointAngleF(double x1, double y1, double x2, double y2);

// Metric 0 Euclidean, 1 Manhattan, 2 Minkowski (exponent 1.5); 0 for any other.
double PointDistance(QPoint p, QPoint q, int metric);
double PointDistanceF(QPointF p, QPointF q, int metric);
// The same of the distances along the axes (both 0 or more). The Minkowski
// distance joins the two axis terms; a caller that meets the same axis
// distance many times may keep its term. Both powers are taken as a square
// root and a cube root, which cost a fraction of a general power.
double MetricDistance(double dx, double dy, int metric);
inline double MinkowskiTerm(double axisDistance) { return axisDistance * std::sqrt(axisDistance); }
inline double MinkowskiJoin(double termSum)
{
    const double root = std::cbrt(termSum);
    return root * root;
}

// The sign (1, -1, 0) of (x2 - x1)(y3 - y1) - (x3 - x1)(y2 - y1).
int OrientationSign(double x1, double y1, double x2, double y2, double x3, double y3);
// The three orientation signs of the point against the sides are equal
// (false on an edge of a proper triangle; true on the line of three
// collinear corners).
bool PointInTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3);

// The segment moved parallel to itself by d: side true to the right of its
// direction on the screen, false to the left; each offset rounded on its own.
// The result holds x1, y1, x2, y2 in Left, Top, Right, Bottom.
TRect OffsetSegment(int x1, int y1, int x2, int y2, double d, bool side);

// The two spoke ends of an arrow head of length n and half-angle degrees at
// p2, pointing from p1 to p2 (p1 must differ from p2).
std::array<QPoint, 2> ArrowHead(QPoint p1, QPoint p2, int length, int degrees);

// Pixel coordinates, sizes and pen widths of the shapes stay within this
// distance of the origin: far beyond the largest surface, so an edge past
// it draws what an edge at it draws (a box that large covers the card as
// any large box does), and the sums made of edges, sizes and pens stay well
// inside the integers.
inline constexpr int kMaxShapePixel = 1 << 21;
int ShapePixel(qint64 value);

// The smallest integer not below x.
int CeilInt(double x);
double ThousandthsToReal(int n);

// The rhombus through the middles of the sides of the box (right and bottom
// exclusive): (mx, top), (right - 1, my), (mx, bottom - 1), (left, my).
QPolygon RhombusPoints(int left, int top, int right, int bottom);
// Draws it with the painter's pen and brush.
void DrawRhombus(QPainter& painter, int left, int top, int right, int bottom);

// Fills the path with the painter's brush and strokes it with its pen,
// aliased, the path running through pixel centres (pixel x spans x .. x + 1).
// A thin pen's line lies on the pixels the path passes through, whatever its
// direction.
void DrawCentredPath(QPainter& painter, const QPainterPath& path);
