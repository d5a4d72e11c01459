/*
 * Draws the frame over a rectangle of the table and tells which of its handles lies under a point.
 * HandleRect is the one source of handle geometry: paint draws its rectangles and HandleAt tests
 * them, so with the same scale a handle is hit where it is seen. Dragged stands apart from the
 * item's state and only computes a new rectangle from edge bits and an offset.
 */
#include "table/ui/TTableFrameItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace {

// The largest handle size the settings allow.
constexpr int kMaxHandleSize = 32;

// HandleAt returns the first match in this order, so where handles overlap on a tiny frame the top
// left corner wins.
const int kHandleEdges[] = {
    TTableFrameItem::Left | TTableFrameItem::Top,     TTableFrameItem::Top,
    TTableFrameItem::Right | TTableFrameItem::Top,    TTableFrameItem::Right,
    TTableFrameItem::Right | TTableFrameItem::Bottom, TTableFrameItem::Bottom,
    TTableFrameItem::Left | TTableFrameItem::Bottom,  TTableFrameItem::Left,
};

} // namespace

TTableFrameItem::TTableFrameItem()
{
    setZValue(1e9);
    setVisible(false);
}

void TTableFrameItem::SetFrame(const QRectF& rect)
{
    // Must come before m_frame changes: boundingRect depends on it, and the scene needs the old
    // bounds to repaint.
    prepareGeometryChange();
    m_frame = rect;
}

void TTableFrameItem::SetHandlesHidden(bool hidden)
{
    m_handlesHidden = hidden;
    update();
}

void TTableFrameItem::SetHandleSize(int pixels)
{
    prepareGeometryChange();
    m_handleSize = std::clamp(pixels, 0, kMaxHandleSize);
    update();
}

QRectF TTableFrameItem::HandleRect(int edges, double scale) const
{
    // With handle size 3 the side is 7 pixels; at scale 2 that is 3.5 scene units. A scale of zero
    // or less counts as 1.
    const double size = HandleExtent() / (scale > 0 ? scale : 1);
    // Without a left or right bit x is the centre, so None gives the middle of the frame.
    const double x = edges & Left ? m_frame.left() : edges & Right ? m_frame.right() : m_frame.center().x();
    const double y = edges & Top ? m_frame.top() : edges & Bottom ? m_frame.bottom() : m_frame.center().y();
    return QRectF(x - size / 2, y - size / 2, size, size);
}

int TTableFrameItem::HandleAt(QPointF point, double scale) const
{
    if (!isVisible() || m_handlesHidden)
        return None;
    for (int edges : kHandleEdges)
        if (HandleRect(edges, scale).contains(point))
            return edges;
    return None;
}

QRectF TTableFrameItem::Dragged(const QRectF& frame, int edges, QPointF delta)
{
    QRectF rect = frame;
    // The moving edge stops one unit short of the opposite one: a frame from 10 to 50 with its
    // left edge dragged by 60 ends at 49.
    if (edges & Left)
        rect.setLeft(std::min(frame.left() + delta.x(), frame.right() - 1));
    if (edges & Right)
        rect.setRight(std::max(frame.right() + delta.x(), frame.left() + 1));
    if (edges & Top)
        rect.setTop(std::min(frame.top() + delta.y(), frame.bottom() - 1));
    if (edges & Bottom)
        rect.setBottom(std::max(frame.bottom() + delta.y(), frame.top() + 1));
    return rect;
}

QRectF TTableFrameItem::boundingRect() const
{
    // Room for the handles at any zoom down to a tenth.
    const double margin = HandleExtent() * 10;
    return m_frame.adjusted(-margin, -margin, margin, margin);
}

void TTableFrameItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const double scale = option ? option->levelOfDetailFromTransform(painter->worldTransform()) : 1;
    // White under black dashes stays visible on light and dark pictures; width 0 keeps the line
    // one pixel at any zoom.
    QPen outline(Qt::white, 0, Qt::SolidLine);
    painter->setPen(outline);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_frame);
    outline.setColor(Qt::black);
    outline.setStyle(Qt::DashLine);
    painter->setPen(outline);
    painter->drawRect(m_frame);
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::white);
    if (m_handlesHidden) {
        painter->drawEllipse(HandleRect(None, scale));
        return;
    }
    for (int edges : kHandleEdges)
        painter->drawRect(HandleRect(edges, scale));
}
