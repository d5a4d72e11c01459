/*
 * Turns mouse and wheel events into calls to the table's model, in scene coordinates. A press
 * decides the kind of drag and records the start point and start frame, moves are computed from
 * those two, and the release ends the drag and reports it through Played. The model is fetched
 * from the scene at each call, so the view follows when the scene shows another one. The callbacks
 * may be left empty; each is tested before it is called.
 */
#include "table/ui/TTableGraphicsView.h"

#include "editors/TSelectionFrame.h"
#include "table/ui/TTableScene.h"
#include "toolkit/TFrameHandles.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// The zoom the wheel stays within: the zoom bar's 2 to 100 tenths.
constexpr double kMinScale = 0.2;
constexpr double kMaxScale = 10;

} // namespace

TTableKeys KeysOf(Qt::KeyboardModifiers modifiers)
{
    TTableKeys keys;
    keys.Ctrl = modifiers & Qt::ControlModifier;
    keys.Shift = modifiers & Qt::ShiftModifier;
    keys.Alt = modifiers & Qt::AltModifier;
    return keys;
}

TTableGraphicsView::TTableGraphicsView(TTableScene& scene, QWidget* parent)
    : QGraphicsView(&scene, parent), m_scene(scene)
{
    setObjectName(QStringLiteral("imgView"));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps the scene point under the mouse in place while the wheel zooms.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Without tracking, moves arrive only with a button held, and neither Hover nor the handle
    // cursors would work.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

TTableModel& TTableGraphicsView::Model() const
{
    return m_scene.Model();
}

void TTableGraphicsView::SetScale(double scale)
{
    setTransform(QTransform::fromScale(scale, scale));
}

void TTableGraphicsView::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = mapToScene(event->position().toPoint());
    const TTableKeys keys = KeysOf(event->modifiers());
    m_pressed = point;
    m_drag = TDrag::None;
    const bool right = event->button() == Qt::RightButton;
    const int edges = right ? 0 : m_scene.Frame().HandleAt(point, Scale());
    if (edges != TFrameHandles::None && Model().Selected() >= 0) {
        // The selected object is passed on without asking ObjectAt, because a handle may stick out
        // over a neighbour.
        Model().MouseDown(Model().Selected(), false, keys);
        m_drag = TDrag::Size;
        m_edges = edges;
    } else {
        const int index = m_scene.ObjectAt(point);
        Model().MouseDown(index, right, keys);
        if (index >= 0)
            m_drag = right ? TDrag::Turn : TDrag::Move;
    }
    // Read after MouseDown, which may have changed the selection.
    if (Model().Selected() >= 0)
        m_startFrame = Model().Object(Model().Selected()).Location;
    event->accept();
}

void TTableGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = mapToScene(event->position().toPoint());
    const TTableKeys keys = KeysOf(event->modifiers());
    if ((m_drag == TDrag::Move || m_drag == TDrag::Size) && Model().Selected() >= 0) {
        const int edges = m_drag == TDrag::Size ? m_edges : TFrameHandles::None;
        // Offset and frame both count from the press, not from the last move, so rounding and
        // limits do not add up during a drag.
        Model().DragSelection(TFrameHandles::Dragged(m_startFrame, edges, point - m_pressed), keys);
    } else if (m_drag == TDrag::None && !(event->buttons() & Qt::LeftButton)) {
        Model().Hover(point);
        // The handles show how they size, as the visual editor's do.
        viewport()->setCursor(HandleCursor(m_scene.Frame().HandleAt(point, Scale())));
    }
    event->accept();
}

void TTableGraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    const TDrag drag = m_drag;
    // Cleared before the model and Played run, so whatever they set off finds no drag under way.
    // The release that ends a double click finds None here and does not reach MouseUp.
    m_drag = TDrag::None;
    if (drag != TDrag::None) {
        Model().MouseUp(mapToScene(event->position().toPoint()), KeysOf(event->modifiers()));
        if (Played)
            Played();
    }
    event->accept();
}

void TTableGraphicsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || Model().Selected() < 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        if (ShowDescription)
            ShowDescription(Model().Description(Model().Selected()));
    } else {
        Model().DoubleClick();
        if (Played)
            Played();
    }
    event->accept();
}

void TTableGraphicsView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // Down (towards the user) is a step on: a token's value up, a layer to the front.
    const int steps = delta < 0 ? 1 : -1;
    if (Model().Selected() >= 0) {
        Model().Wheel(steps, KeysOf(event->modifiers()));
        if (Played)
            Played();
    } else {
        // One notch up at scale 1 gives 1.1; at 9.5 it would give 10.45 and stops at 10.
        const double scale = std::clamp(steps > 0 ? Scale() / 1.1 : Scale() * 1.1, kMinScale, kMaxScale);
        SetScale(scale);
        // Called here and not in SetScale, so a zoom slider that calls SetScale gets no echo.
        if (ZoomedByWheel)
            ZoomedByWheel(scale);
    }
    event->accept();
}
