// Strokes of the line-like directives with the pen a painter holds, aliased,
// as the card's pixels expect them: a thin solid line runs from its first
// pixel up to, not including, its last one, whatever its direction; wider
// or styled pens are centred on the pixel centres and reach the end point.
#pragma once

#include "toolkit/TRect.h"

#include <QPoint>
#include <QPolygon>

#include <array>
#include <vector>

class QPainter;

class TStrokePainter {
public:
    explicit TStrokePainter(QPainter& painter);

    // The segment from a to b; nothing without a pen.
    void Segment(QPoint a, QPoint b);
    // The open polyline through the points, joined at the vertices.
    void Polyline(const QPolygon& points);
    // One cubic curve from p[0] to p[3] with the handles p[1] and p[2].
    void Bezier(const std::array<QPoint, 4>& p);
    // Curves p[0..3], p[3..6], ...: points beyond the last whole curve are
    // left out.
    void PolyBezier(const QPolygon& points);
    // The closed polygon through the points, filled with the painter's
    // brush and outlined with its pen.
    void Polygon(const QPolygon& points);

    bool HasPen() const { return m_hasPen; }

private:
    QPainter& m_painter;
    bool m_hasPen = false;
    bool m_thinSolid = false;
};

// The pixels a thin solid line lights from a towards b, b itself left out.
std::vector<QPoint> ThinLinePixels(QPoint a, QPoint b);

// The smallest rectangle holding the points (right and bottom inclusive);
// the points must not be empty.
TRect PointBounds(const QPolygon& points);
