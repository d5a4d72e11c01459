// The frame around the selected object, shared by the visual editor's work
// view and the virtual table's view: a dashed outline with a handle on each
// corner and side (toolkit/TFrameHandles), or with "Hide handles" only the
// outline and a mark at its centre. The handles keep their size on the
// screen whatever the zoom (handle_size_vs in the editor, handle_size_tb on
// the table).
//
// In the editor the frame takes the mouse itself: dragging inside moves it,
// dragging a handle sizes it, and the owner may change each proposed place
// before it is taken (snapping, limits). The table's view keeps the mouse
// and asks the frame which handle lies under a point.
#pragma once

#include "toolkit/TFrameHandles.h"

#include <QGraphicsObject>
#include <QRectF>

#include <functional>

// What the selection frame's mouse is doing.
enum class TDragState { None, Move, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// The cursor over a handle (TFrameHandles edges; the arrow for none).
Qt::CursorShape HandleCursor(int edges);

class TSelectionFrame : public QGraphicsObject {
    Q_OBJECT
public:
    // Called before every change the mouse makes with the rectangle before
    // it, the one proposed (which the owner may change) and the drag state.
    using TResizing = std::function<void(const QRectF& old, QRectF& proposed, TDragState state,
                                         Qt::KeyboardModifiers modifiers)>;

    // Hidden until it is given something to frame and shown.
    explicit TSelectionFrame(QGraphicsItem* parent = nullptr);

    QRectF Rect() const { return m_rect; }
    void SetRect(const QRectF& rect);
    // Handles' size in screen pixels, 0 to 32 (a handle reaches that far
    // each way from its point).
    void SetHandleSize(int pixels);
    int HandleSize() const { return m_handleSize; }
    // Only the outline and the centre mark: no handle takes the mouse.
    void SetHandlesHidden(bool hidden);
    bool HandlesHidden() const { return m_handlesHidden; }
    // The handles at a view's scale.
    TFrameHandles Handles(double scale) const;
    // The edges of the handle at a scene point at a view's scale;
    // TFrameHandles::None for none, or while the frame is hidden.
    int HandleAt(const QPointF& point, double scale) const;

    void SetResizing(TResizing callback) { m_resizing = std::move(callback); }
    TDragState Dragging() const { return m_state; }

    QRectF boundingRect() const override;
    // The rectangle and its handles.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // The mouse let go: the rectangle before the drag and after it.
    void Changed(const QRectF& before, const QRectF& after);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    // The scale of the first view showing the frame (1 without one).
    double ViewScale() const;
    // A handle's sizing, inside the rectangle a move, else nothing.
    TDragState StateOf(int edges, const QPointF& point) const;

    QRectF m_rect;
    int m_handleSize = 3;
    bool m_handlesHidden = false;
    TDragState m_state = TDragState::None;
    int m_edges = TFrameHandles::None;
    QPointF m_pressed;
    QRectF m_start;
    TResizing m_resizing;
};
