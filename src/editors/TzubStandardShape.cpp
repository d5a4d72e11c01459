/*
 * Turns mouse events into selecting, moving and sizing of shapes that share a parent. Hovering
 * comes first: HoverHandle stores the handle under the mouse in m_handle, and the next press uses
 * it to choose between sizing and moving. While the left button is down, ResizeBy or MoveSelected
 * works from m_start, the point of the press in the shape's own coordinates. The release clears
 * that state and emits clicked, also after a drag. Selection is kept in each shape, and the group
 * is found anew among the parent's children each time.
 */
#include "editors/TzubStandardShape.h"

#include "editors/TSelectionFrame.h"
#include "toolkit/TFrameHandles.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Handles of five pixels (two each way of their point).
constexpr int kShapeHandleSize = 2;

// The edges of handles 0..7 (see kNoHandle).
constexpr int kShapeHandleEdges[] = {
    TFrameHandles::Left | TFrameHandles::Top,    TFrameHandles::Top,    TFrameHandles::Right | TFrameHandles::Top,
    TFrameHandles::Left,                         TFrameHandles::Right,  TFrameHandles::Left | TFrameHandles::Bottom,
    TFrameHandles::Bottom,                       TFrameHandles::Right | TFrameHandles::Bottom,
};

// The result includes the shape that asks. It is a separate list, so callers may raise shapes
// while they go through it.
QList<TzubStandardShape*> SiblingShapes(const QWidget* parent)
{
    if (!parent)
        return {};
    return parent->findChildren<TzubStandardShape*>(Qt::FindDirectChildrenOnly);
}

// "Shape" + the first number whose name no other child of the parent has.
QString FreeShapeName(const QWidget* parent, const TzubStandardShape* self)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Shape%1").arg(n);
        bool taken = false;
        if (parent)
            for (const QObject* child : parent->children())
                taken = taken || (child != self && child->objectName() == name);
        if (!taken)
            return name;
    }
}

} // namespace

TzubStandardShape::TzubStandardShape(QWidget* parent) : QWidget(parent)
{
    setObjectName(FreeShapeName(parent, this));
    // Without tracking, Qt sends no moves while no button is down, and m_handle would not be known
    // when the press comes.
    setMouseTracking(true);
    setGeometry(0, 0, 100, 60);
}

void TzubStandardShape::SetSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TzubStandardShape::SetShapeType(TShapeType type)
{
    if (m_shapeType == type)
        return;
    m_shapeType = type;
    update();
}

void TzubStandardShape::SetLineColour(const QColor& colour)
{
    m_lineColour = colour;
    update();
}

// Right and bottom are not limited here; MoveSelected checks them beforehand. With the minimum of
// 5, bounds of -3, 10, 2, 40 become 0, 10, 5, 40.
void TzubStandardShape::SetBounds(int left, int top, int width, int height)
{
    setGeometry(std::max(0, left), std::max(0, top), std::max(m_minWidth, width), std::max(m_minHeight, height));
}

QRect TzubStandardShape::HandleRect(int handle) const
{
    if (handle < 0 || handle >= kNoHandle)
        return {};
    // The handles lie inside the widget: the frame they sit on runs half a
    // handle in from its edges.
    const double half = kShapeHandleSize + 0.5;
    // For a shape of 100 x 60 the frame runs from 2.5 to 97.5 across and from 2.5 to 57.5 down.
    const QRectF frame = QRectF(rect()).adjusted(half, half, -half, -half);
    return TFrameHandles(frame, kShapeHandleSize).PixelRect(kShapeHandleEdges[handle]);
}

Qt::CursorShape TzubStandardShape::HandleCursor(int handle)
{
    return handle < 0 || handle >= kNoHandle ? Qt::ArrowCursor : ::HandleCursor(kShapeHandleEdges[handle]);
}

void TzubStandardShape::UnselectAll(QWidget* parent)
{
    for (TzubStandardShape* shape : SiblingShapes(parent))
        shape->SetSelected(false);
}

bool TzubStandardShape::CanMoveBy(int dx, int dy) const
{
    const QWidget* parent = parentWidget();
    // A shape that is not selected will not move, so it must not hold back the others.
    if (!parent || !m_selected)
        return true;
    const int left = x() + dx;
    const int top = y() + dy;
    // The last pixel has to stay inside: in a parent 200 wide, a shape at 90 with width 100 may
    // move by 10 (last pixel 199) but not by 11.
    return left >= 0 && top >= 0 && left + width() - 1 < parent->width() && top + height() - 1 < parent->height();
}

// Asks every shape before moving the first one, so that a group keeps its arrangement at the
// parent's edge.
void TzubStandardShape::MoveSelected(int dx, int dy)
{
    const QList<TzubStandardShape*> shapes = SiblingShapes(parentWidget());
    for (const TzubStandardShape* shape : shapes)
        if (!shape->CanMoveBy(dx, dy))
            return;
    for (TzubStandardShape* shape : shapes)
        if (shape->Selected())
            shape->SetBounds(shape->x() + dx, shape->y() + dy, shape->width(), shape->height());
}

void TzubStandardShape::ResizeBy(int x, int y)
{
    const int dx = x - m_start.x();
    const int dy = y - m_start.y();
    // The parameters hide the widget's own x() and y(), hence the explicit this.
    int left = this->x();
    int top = this->y();
    int w = width();
    int h = height();
    const auto leftEdge = [&] {
        // A step that would pass the parent's edge or reach the minimum is dropped whole. At width
        // 10 and minimum 5, a dx of 4 is taken and a dx of 5 is not.
        if (left + dx >= 0 && w - dx > m_minWidth) {
            left += dx;
            w -= dx;
        }
    };
    const auto topEdge = [&] {
        if (top + dy >= 0 && h - dy > m_minHeight) {
            top += dy;
            h -= dy;
        }
    };
    // The right and bottom edges follow the mouse, so their start moves
    // with it; the left and top ones move the shape under the mouse.
    const auto rightEdge = [&] {
        w += dx;
        m_start.setX(x);
    };
    const auto bottomEdge = [&] {
        h += dy;
        m_start = QPoint(m_start.x(), y);
    };
    switch (m_handle) {
    case 0: leftEdge(); topEdge(); break;
    case 1: topEdge(); break;
    case 2: topEdge(); rightEdge(); break;
    case 3: leftEdge(); break;
    case 4: rightEdge(); break;
    case 5: leftEdge(); bottomEdge(); break;
    case 6: bottomEdge(); m_start = QPoint(x, y); break;
    case 7: rightEdge(); bottomEdge(); m_start = QPoint(x, y); break;
    default: return;
    }
    SetBounds(left, top, w, h);
}

// The first match wins, so where handles overlap on a small shape the lower number is taken,
// top-left before bottom-right.
void TzubStandardShape::HoverHandle(const QPoint& point)
{
    m_handle = kNoHandle;
    if (m_selected)
        for (int handle = 0; handle < kNoHandle; ++handle)
            if (HandleRect(handle).contains(point)) {
                m_handle = handle;
                break;
            }
    setCursor(HandleCursor(m_handle));
}

void TzubStandardShape::StartMove(const QPoint& point)
{
    SetSelected(true);
    m_moving = true;
    m_start = point;
}

void TzubStandardShape::EndMove()
{
    m_moving = false;
}

void TzubStandardShape::paintEvent(QPaintEvent*)
{
    if (!parentWidget())
        return;
    QPainter painter(this);
    if (m_selected)
        for (int handle = 0; handle < kNoHandle; ++handle)
            painter.fillRect(HandleRect(handle), Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_lineColour, 1));
    const int w = width();
    const int h = height();
    const int s = std::min(w, h);
    const bool square = m_shapeType == stSquare || m_shapeType == stRoundSquare || m_shapeType == stCircle;
    // A one-pixel pen draws one pixel beyond the rectangle's size, hence the minus 1: a width of
    // 100 fills pixels 0 to 99. Square kinds use the shorter side and stay at the top left.
    const QRect outline = square ? QRect(0, 0, s - 1, s - 1) : QRect(0, 0, w - 1, h - 1);
    switch (m_shapeType) {
    case stRectangle:
    case stSquare: painter.drawRect(outline); break;
    case stRoundRect:
    // The first division is in whole numbers: a shorter side of 62 gives 15 and a radius of 7.5.
    case stRoundSquare: painter.drawRoundedRect(outline, s / 4 / 2.0, s / 4 / 2.0); break;
    case stEllipse:
    case stCircle: painter.drawEllipse(outline); break;
    }
}

void TzubStandardShape::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Shift turns a press on a handle into a move, so that a group can be picked up anywhere.
    // Other buttons only raise the shape.
    if (m_handle == kNoHandle || event->button() != Qt::LeftButton || shift) {
        m_handle = kNoHandle;
        raise();
        if (event->button() == Qt::LeftButton) {
            // Without Shift the other shapes lose their selection; with it this one joins them and
            // they move together.
            if (!shift)
                UnselectAll(parentWidget());
            StartMove(point);
        }
        return;
    }
    UnselectAll(parentWidget());
    raise();
    // UnselectAll has just deselected this shape as well, so it is selected again before the
    // sizing starts.
    m_selected = true;
    update();
    m_start = point;
}

void TzubStandardShape::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Also ends a move whose release never reached this widget.
    if (!(event->buttons() & Qt::LeftButton)) {
        m_moving = false;
        HoverHandle(point);
        return;
    }
    if (m_handle != kNoHandle)
        ResizeBy(point.x(), point.y());
    else if (m_moving)
        MoveSelected(point.x() - m_start.x(), point.y() - m_start.y());
}

void TzubStandardShape::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_handle = kNoHandle;
    EndMove();
    // A shape dropped over a smaller one does not hide it.
    for (TzubStandardShape* other : SiblingShapes(parentWidget()))
        if (other != this && geometry().contains(other->geometry())) {
            other->raise();
            break;
        }
    emit clicked();
}

// The release that follows a double click still emits clicked, so listeners get clicked,
// doubleClicked and clicked again.
void TzubStandardShape::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
