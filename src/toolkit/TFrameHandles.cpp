/*
 * Places square handles around a frame, finds the one under a point and computes the frame after a
 * drag. Point turns edge bits into a position, and the squares and hit test build on it. At
 * returns the edge bits that Dragged accepts, so a hit can be passed straight on.
 */
#include "toolkit/TFrameHandles.h"

#include <algorithm>
#include <cmath>

TFrameHandles::TFrameHandles(const QRectF& frame, int size, double scale, bool hidden)
    : m_frame(frame.normalized()), m_size(ClampedSize(size)),
      m_scale(std::isfinite(scale) && scale > 0 ? scale : 1), m_hidden(hidden)
{
}

int TFrameHandles::ClampedSize(int pixels)
{
    return std::clamp(pixels, 0, kMaxSize);
}

QPointF TFrameHandles::Point(int edges) const
{
    // An axis with neither of its bits set falls to the middle, so Top alone gives the middle of
    // the top side.
    const double x = edges & Left ? m_frame.left() : edges & Right ? m_frame.right() : m_frame.center().x();
    const double y = edges & Top ? m_frame.top() : edges & Bottom ? m_frame.bottom() : m_frame.center().y();
    return {x, y};
}

QRectF TFrameHandles::Rect(int edges) const
{
    const double extent = Extent();
    const QPointF point = Point(edges);
    return {point.x() - extent / 2, point.y() - extent / 2, extent, extent};
}

int TFrameHandles::At(const QPointF& point) const
{
    if (m_hidden)
        return None;
    int found = None;
    double nearest = 0;
    for (int edges : kHandles) {
        if (!Rect(edges).contains(point))
            continue;
        const QPointF d = point - Point(edges);
        const double distance = d.x() * d.x() + d.y() * d.y();
        // Squared distances suffice for comparing, and on a tie the handle earlier in kHandles
        // stays.
        if (found == None || distance < nearest) {
            found = edges;
            nearest = distance;
        }
    }
    return found;
}

QRectF TFrameHandles::Bounds() const
{
    const double half = Extent() / 2;
    return m_frame.adjusted(-half, -half, half, half);
}

QRect TFrameHandles::PixelRect(int edges) const
{
    const QPointF point = Point(edges);
    // Floor rather than a plain cast keeps negative positions right: -0.5 lies in pixel -1, while
    // a cast gives 0.
    const int x = int(std::floor(point.x()));
    const int y = int(std::floor(point.y()));
    return {x - m_size, y - m_size, 2 * m_size + 1, 2 * m_size + 1};
}

QRectF TFrameHandles::Dragged(const QRectF& frame, int edges, QPointF delta, double minimum)
{
    if (edges == None)
        return frame.translated(delta);
    QRectF rect = frame;
    // Limits come from the original frame, which must have left <= right and top <= bottom. With
    // sides at 0 and 10 and a minimum of 1, dragging the left side by 20 stops it at 9.
    if (edges & Left)
        rect.setLeft(std::min(frame.left() + delta.x(), frame.right() - minimum));
    if (edges & Right)
        rect.setRight(std::max(frame.right() + delta.x(), frame.left() + minimum));
    if (edges & Top)
        rect.setTop(std::min(frame.top() + delta.y(), frame.bottom() - minimum));
    if (edges & Bottom)
        rect.setBottom(std::max(frame.bottom() + delta.y(), frame.top() + minimum));
    return rect;
}
