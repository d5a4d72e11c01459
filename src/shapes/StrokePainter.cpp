#include "shapes/StrokePainter.h"

#include "shapes/ShapeGeometry.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace {

// Coordinates of pixel centres for pens that are centred on them.
QPointF Centre(QPoint p)
{
    return QPointF(p.x() + 0.5, p.y() + 0.5);
}

} // namespace

TRect PointBounds(const QPolygon& points)
{
    TRect r{points[0].x(), points[0].y(), points[0].x(), points[0].y()};
    for (QPoint p : points) {
        r.Left = std::min(r.Left, p.x());
        r.Top = std::min(r.Top, p.y());
        r.Right = std::max(r.Right, p.x());
        r.Bottom = std::max(r.Bottom, p.y());
    }
    return r;
}

std::vector<QPoint> ThinLinePixels(QPoint a, QPoint b)
{
    std::vector<QPoint> pixels;
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    pixels.reserve(size_t(steps));
    // One pixel per step along the longer axis, the other coordinate
    // rounded from the exact line (halves away from the start).
    for (int k = 0; k < steps; ++k) {
        const double t = double(k) / steps;
        pixels.emplace_back(a.x() + int(std::lround(dx * t)), a.y() + int(std::lround(dy * t)));
    }
    return pixels;
}

TStrokePainter::TStrokePainter(QPainter& painter) : m_painter(painter)
{
    const QPen pen = painter.pen();
    m_hasPen = pen.style() != Qt::NoPen;
    m_thinSolid = m_hasPen && pen.style() == Qt::SolidLine && pen.widthF() <= 1;
}

void TStrokePainter::Segment(QPoint a, QPoint b)
{
    if (!m_hasPen)
        return;
    if (m_thinSolid) {
        const std::vector<QPoint> pixels = ThinLinePixels(a, b);
        if (!pixels.empty())
            m_painter.drawPoints(pixels.data(), int(pixels.size()));
        return;
    }
    QPainterPath path(Centre(a));
    path.lineTo(Centre(b));
    if (a == b) // a zero-length piece leaves the mark of the pen's caps
        path.lineTo(Centre(b) + QPointF(1e-3, 0));
    m_painter.strokePath(path, m_painter.pen());
}

void TStrokePainter::Polyline(const QPolygon& points)
{
    if (!m_hasPen || points.isEmpty())
        return;
    if (m_thinSolid) {
        for (int i = 0; i + 1 < points.size(); ++i)
            Segment(points[i], points[i + 1]);
        return;
    }
    QPainterPath path(Centre(points[0]));
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(Centre(points[i]));
    m_painter.strokePath(path, m_painter.pen());
}

void TStrokePainter::Bezier(const std::array<QPoint, 4>& p)
{
    PolyBezier(QPolygon({p[0], p[1], p[2], p[3]}));
}

void TStrokePainter::PolyBezier(const QPolygon& points)
{
    if (!m_hasPen || points.size() < 4)
        return;
    // Thin lines light the pixels the curve passes through; wider pens are
    // centred on the pixel centres.
    const double shift = m_thinSolid ? 0.0 : 0.5;
    const QPointF offset(shift, shift);
    QPainterPath path(QPointF(points[0]) + offset);
    for (int i = 0; i + 3 < points.size(); i += 3)
        path.cubicTo(QPointF(points[i + 1]) + offset, QPointF(points[i + 2]) + offset,
                     QPointF(points[i + 3]) + offset);
    QPen pen = m_painter.pen();
    if (m_thinSolid)
        pen.setCapStyle(Qt::FlatCap);
    m_painter.strokePath(path, pen);
}

void TStrokePainter::Polygon(const QPolygon& points)
{
    if (points.isEmpty())
        return;
    // Fewer than three corners enclose nothing: the pen still marks the
    // point or the line between both ends.
    if (points.size() < 3) {
        const QPoint a = points.front();
        const QPoint b = points.back();
        Segment(a, b);
        if (m_thinSolid)
            m_painter.drawPoint(b);
        else if (a != b)
            Segment(b, a);
        return;
    }
    QPainterPath path;
    path.addPolygon(QPolygonF(points).translated(0.5, 0.5));
    path.closeSubpath();
    if (!m_thinSolid) {
        DrawCentredPath(m_painter, path);
        return;
    }
    // A thin outline lights every corner: each edge from its first pixel.
    if (m_painter.brush().style() != Qt::NoBrush)
        m_painter.fillPath(path, m_painter.brush());
    for (int i = 0; i < points.size(); ++i)
        Segment(points[i], points[(i + 1) % points.size()]);
}
