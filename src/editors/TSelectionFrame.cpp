/*
 * Draws the selection frame and turns mouse drags into new rectangles. The edges found under the
 * pointer are looked up in a table that gives the drag state and cursor. A press stores the
 * starting point and rectangle, each move computes a proposal from them and lets the owner's
 * callback alter it, and the release clears the state and reports a changed rectangle. Hit testing
 * uses the scale of the scene's first view, painting that of the painter.
 */
#include "editors/TSelectionFrame.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <utility>

namespace {

using E = TFrameHandles::TEdge;

// Above every layer and object of a view.
constexpr double kFrameStacking = 1e9;
// The smallest rectangle the mouse leaves, in scene units.
constexpr double kMinimumSize = 1;
// The smallest zoom of both views is a fifth: the bounds leave room for the
// handles down to a tenth.
constexpr double kSmallestScale = 0.1;

struct TEdgeState {
    int Edges;
    TDragState State;
    Qt::CursorShape Cursor;
};

// Each row is one exact combination of edges, and opposite corners share a cursor. Any other
// combination has no row, which StateOf takes as not being on a handle.
constexpr TEdgeState kEdgeStates[] = {
    {E::Left | E::Top, TDragState::TopLeft, Qt::SizeFDiagCursor},
    {E::Top, TDragState::Top, Qt::SizeVerCursor},
    {E::Right | E::Top, TDragState::TopRight, Qt::SizeBDiagCursor},
    {E::Right, TDragState::Right, Qt::SizeHorCursor},
    {E::Right | E::Bottom, TDragState::BottomRight, Qt::SizeFDiagCursor},
    {E::Bottom, TDragState::Bottom, Qt::SizeVerCursor},
    {E::Left | E::Bottom, TDragState::BottomLeft, Qt::SizeBDiagCursor},
    {E::Left, TDragState::Left, Qt::SizeHorCursor},
};

const TEdgeState* EdgeState(int edges)
{
    for (const TEdgeState& row : kEdgeStates)
        if (row.Edges == edges)
            return &row;
    return nullptr;
}

} // namespace

Qt::CursorShape HandleCursor(int edges)
{
    const TEdgeState* row = EdgeState(edges);
    return row ? row->Cursor : Qt::ArrowCursor;
}

TSelectionFrame::TSelectionFrame(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setZValue(kFrameStacking);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setVisible(false);
}

void TSelectionFrame::SetRect(const QRectF& rect)
{
    // The scene must be told before the rectangle changes, since boundingRect depends on it;
    // otherwise its index goes stale and traces of the old frame can remain.
    prepareGeometryChange();
    // A rectangle with negative width or height is turned the right way round. Only m_rect
    // changes, not the item's position.
    m_rect = rect.normalized();
    update();
}

void TSelectionFrame::SetHandleSize(int pixels)
{
    prepareGeometryChange();
    m_handleSize = TFrameHandles::ClampedSize(pixels);
    update();
}

void TSelectionFrame::SetHandlesHidden(bool hidden)
{
    m_handlesHidden = hidden;
    update();
}

TFrameHandles TSelectionFrame::Handles(double scale) const
{
    return TFrameHandles(m_rect, m_handleSize, scale, m_handlesHidden);
}

int TSelectionFrame::HandleAt(const QPointF& point, double scale) const
{
    return isVisible() ? Handles(scale).At(point) : TFrameHandles::None;
}

double TSelectionFrame::ViewScale() const
{
    if (scene() && !scene()->views().isEmpty())
        return scene()->views().first()->transform().m11();
    return 1;
}

QRectF TSelectionFrame::boundingRect() const
{
    // Three screen pixels cover 30 scene units at a tenth but 3 at full size, so bounds taken at
    // the smallest scale also hold the handles at larger ones.
    return Handles(kSmallestScale).Bounds();
}

QPainterPath TSelectionFrame::shape() const
{
    QPainterPath path;
    path.addRect(m_rect);
    const TFrameHandles handles = Handles(ViewScale());
    if (!m_handlesHidden)
        for (int edges : TFrameHandles::kHandles)
            path.addRect(handles.Rect(edges));
    // The handles overlap the outline: the whole area takes the mouse.
    path.setFillRule(Qt::WindingFill);
    return path;
}

void TSelectionFrame::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // The scale comes from the painter, so each view or image being drawn gets handles of the
    // right size for itself.
    const double scale = option ? option->levelOfDetailFromTransform(painter->worldTransform()) : ViewScale();
    // A white line under the dashes shows the outline on dark and light pictures alike.
    QPen outline(Qt::white, 0, Qt::SolidLine);
    // A pen of width 0 is cosmetic: it stays one pixel wide at every zoom.
    painter->setPen(outline);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
    outline.setColor(Qt::black);
    outline.setStyle(Qt::DashLine);
    painter->setPen(outline);
    painter->drawRect(m_rect);
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::white);
    const TFrameHandles handles = Handles(scale);
    if (m_handlesHidden) {
        painter->drawEllipse(handles.Rect(TFrameHandles::None));
        return;
    }
    for (int edges : TFrameHandles::kHandles)
        painter->drawRect(handles.Rect(edges));
}

TDragState TSelectionFrame::StateOf(int edges, const QPointF& point) const
{
    // Handles are tested before the inside, so where a handle overlaps the rectangle a press sizes
    // it instead of moving it.
    if (const TEdgeState* row = EdgeState(edges))
        return row->State;
    return m_rect.contains(point) ? TDragState::Move : TDragState::None;
}

void TSelectionFrame::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const int edges = Handles(ViewScale()).At(event->pos());
    switch (StateOf(edges, event->pos())) {
    case TDragState::None: unsetCursor(); break;
    case TDragState::Move: setCursor(Qt::SizeAllCursor); break;
    default: setCursor(HandleCursor(edges)); break;
    }
}

void TSelectionFrame::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_edges = Handles(ViewScale()).At(event->pos());
    m_state = StateOf(m_edges, event->pos());
    if (m_state == TDragState::None) {
        // Ignoring the press leaves the drag state at None, which TLayeredView checks to pass the
        // press on to its layers.
        event->ignore();
        return;
    }
    m_pressed = event->scenePos();
    m_start = m_rect;
    event->accept();
}

void TSelectionFrame::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_state == TDragState::None)
        return;
    // The offset is applied to the rectangle at the press, not the current one, so snapping does
    // not swallow small moves. With a callback snapping to 10, pointer offsets of 4 and then 8
    // give 0 and then 10; adding 4 to the snapped place each time would stay at 0.
    QRectF proposed = TFrameHandles::Dragged(m_start, m_edges, event->scenePos() - m_pressed, kMinimumSize);
    // The callback is optional. It sees the rectangle still shown and may rewrite the proposed one
    // before SetRect takes it.
    if (m_resizing)
        m_resizing(m_rect, proposed, m_state, event->modifiers());
    SetRect(proposed);
}

void TSelectionFrame::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (m_state == TDragState::None)
        return;
    // The state is cleared before the signal, so a slot that asks Dragging already gets None.
    m_state = TDragState::None;
    m_edges = TFrameHandles::None;
    // A click that moved nothing emits no signal.
    if (m_rect != m_start)
        emit Changed(m_start, m_rect);
}
