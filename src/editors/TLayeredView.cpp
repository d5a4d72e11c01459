#include "editors/TLayeredView.h"

#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Above every layer of the work image.
constexpr double kFrameStacking = 1e9;
// The smallest rectangle the frame leaves, in work pixels.
constexpr double kMinimumSize = 1;

} // namespace

// ---- The selection frame ----

TSelectionFrame::TSelectionFrame(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setZValue(kFrameStacking);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void TSelectionFrame::SetRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_rect = rect.normalized();
    update();
}

double TSelectionFrame::HandleExtent() const
{
    double scale = 1;
    if (scene() && !scene()->views().isEmpty())
        scale = scene()->views().first()->transform().m11();
    // The handles stay the same size on screen whatever the zoom.
    return (m_handle * 2 + 1) / (scale > 0 ? scale : 1);
}

QRectF TSelectionFrame::boundingRect() const
{
    const double h = HandleExtent();
    return m_rect.adjusted(-h, -h, h, h);
}

QPainterPath TSelectionFrame::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void TSelectionFrame::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPen pen(Qt::black, 0, Qt::DashLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
    const double h = HandleExtent();
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::white);
    const QPointF c = m_rect.center();
    for (const QPointF& p : {m_rect.topLeft(), QPointF(c.x(), m_rect.top()), m_rect.topRight(),
                             QPointF(m_rect.right(), c.y()), m_rect.bottomRight(), QPointF(c.x(), m_rect.bottom()),
                             m_rect.bottomLeft(), QPointF(m_rect.left(), c.y())})
        painter->drawRect(QRectF(p.x() - h / 2, p.y() - h / 2, h, h));
}

TDragState TSelectionFrame::StateAt(const QPointF& point) const
{
    const double h = HandleExtent();
    const auto near = [h](double a, double b) { return std::abs(a - b) <= h; };
    const bool left = near(point.x(), m_rect.left());
    const bool right = near(point.x(), m_rect.right());
    const bool top = near(point.y(), m_rect.top());
    const bool bottom = near(point.y(), m_rect.bottom());
    const bool midX = near(point.x(), m_rect.center().x());
    const bool midY = near(point.y(), m_rect.center().y());
    if (top && left)
        return TDragState::TopLeft;
    if (top && right)
        return TDragState::TopRight;
    if (bottom && left)
        return TDragState::BottomLeft;
    if (bottom && right)
        return TDragState::BottomRight;
    if (left && midY)
        return TDragState::Left;
    if (right && midY)
        return TDragState::Right;
    if (top && midX)
        return TDragState::Top;
    if (bottom && midX)
        return TDragState::Bottom;
    return m_rect.contains(point) ? TDragState::Move : TDragState::None;
}

void TSelectionFrame::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    switch (StateAt(event->pos())) {
    case TDragState::Move: setCursor(Qt::SizeAllCursor); break;
    case TDragState::Left: case TDragState::Right: setCursor(Qt::SizeHorCursor); break;
    case TDragState::Top: case TDragState::Bottom: setCursor(Qt::SizeVerCursor); break;
    case TDragState::TopLeft: case TDragState::BottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case TDragState::TopRight: case TDragState::BottomLeft: setCursor(Qt::SizeBDiagCursor); break;
    case TDragState::None: unsetCursor(); break;
    }
}

void TSelectionFrame::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_state = StateAt(event->pos());
    if (m_state == TDragState::None) {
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
    const QPointF d = event->scenePos() - m_pressed;
    QRectF proposed = m_start;
    switch (m_state) {
    case TDragState::Move: proposed.translate(d); break;
    case TDragState::Left: proposed.setLeft(std::min(m_start.left() + d.x(), m_start.right() - kMinimumSize)); break;
    case TDragState::Right: proposed.setRight(std::max(m_start.right() + d.x(), m_start.left() + kMinimumSize)); break;
    case TDragState::Top: proposed.setTop(std::min(m_start.top() + d.y(), m_start.bottom() - kMinimumSize)); break;
    case TDragState::Bottom: proposed.setBottom(std::max(m_start.bottom() + d.y(), m_start.top() + kMinimumSize)); break;
    case TDragState::TopLeft:
        proposed.setTopLeft(QPointF(std::min(m_start.left() + d.x(), m_start.right() - kMinimumSize),
                                    std::min(m_start.top() + d.y(), m_start.bottom() - kMinimumSize)));
        break;
    case TDragState::TopRight:
        proposed.setTopRight(QPointF(std::max(m_start.right() + d.x(), m_start.left() + kMinimumSize),
                                     std::min(m_start.top() + d.y(), m_start.bottom() - kMinimumSize)));
        break;
    case TDragState::BottomLeft:
        proposed.setBottomLeft(QPointF(std::min(m_start.left() + d.x(), m_start.right() - kMinimumSize),
                                       std::max(m_start.bottom() + d.y(), m_start.top() + kMinimumSize)));
        break;
    case TDragState::BottomRight:
        proposed.setBottomRight(QPointF(std::max(m_start.right() + d.x(), m_start.left() + kMinimumSize),
                                        std::max(m_start.bottom() + d.y(), m_start.top() + kMinimumSize)));
        break;
    case TDragState::None: break;
    }
    if (m_resizing)
        m_resizing(m_rect, proposed, m_state, event->modifiers());
    SetRect(proposed);
}

void TSelectionFrame::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (m_state == TDragState::None)
        return;
    m_state = TDragState::None;
    if (m_rect != m_start)
        emit Changed(m_start, m_rect);
}

// ---- The view ----

TLayeredView::TLayeredView(QWidget* parent) : QGraphicsView(parent), m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(QColor(0x80, 0x80, 0x80));
    m_card = m_scene->addRect(QRectF(0, 0, 10, 10), Qt::NoPen, Qt::white);
    m_card->setZValue(-1);
    m_frame = new TSelectionFrame;
    m_scene->addItem(m_frame);
    m_frame->setVisible(false);
}

void TLayeredView::SetCardSize(const QSizeF& size)
{
    m_card->setRect(QRectF(QPointF(0, 0), size));
    m_scene->setSceneRect(QRectF(QPointF(0, 0), size));
}

QSizeF TLayeredView::CardSize() const
{
    return m_card->rect().size();
}

void TLayeredView::SetLayer(int key, QImage picture, const QRectF& place, double stacking, double opacity,
                            bool mouse)
{
    TLayer& layer = m_layers[key];
    if (!layer.Item) {
        layer.Item = m_scene->addPixmap(QPixmap());
        layer.Item->setTransformationMode(Qt::SmoothTransformation);
    }
    layer.Item->setPixmap(QPixmap::fromImage(std::move(picture)));
    layer.Item->setZValue(stacking);
    layer.Item->setOpacity(opacity);
    layer.Mouse = mouse;
    SetLayerPlace(key, place);
}

void TLayeredView::SetLayerPlace(int key, const QRectF& place)
{
    const auto found = m_layers.find(key);
    if (found == m_layers.end())
        return;
    QGraphicsPixmapItem* item = found->second.Item;
    const QSizeF size = item->pixmap().size();
    QTransform scale;
    if (size.width() > 0 && size.height() > 0)
        scale.scale(place.width() / size.width(), place.height() / size.height());
    item->setTransform(scale);
    item->setPos(place.topLeft());
}

QRectF TLayeredView::LayerPlace(int key) const
{
    const auto found = m_layers.find(key);
    if (found == m_layers.end())
        return {};
    return found->second.Item->sceneBoundingRect();
}

void TLayeredView::RemoveLayer(int key)
{
    const auto found = m_layers.find(key);
    if (found == m_layers.end())
        return;
    delete found->second.Item;
    m_layers.erase(found);
}

void TLayeredView::ClearLayers()
{
    for (auto& [key, layer] : m_layers)
        delete layer.Item;
    m_layers.clear();
}

void TLayeredView::SetLayerVisible(int key, bool visible)
{
    if (const auto found = m_layers.find(key); found != m_layers.end())
        found->second.Item->setVisible(visible);
}

bool TLayeredView::LayerVisible(int key) const
{
    const auto found = m_layers.find(key);
    return found != m_layers.end() && found->second.Item->isVisible();
}

void TLayeredView::SetLayerMouse(int key, bool mouse)
{
    if (const auto found = m_layers.find(key); found != m_layers.end())
        found->second.Mouse = mouse;
}

void TLayeredView::SetLayerStacking(int key, double stacking)
{
    if (const auto found = m_layers.find(key); found != m_layers.end())
        found->second.Item->setZValue(stacking);
}

int TLayeredView::LayerAt(const QPointF& point) const
{
    int best = -1;
    double top = 0;
    for (const auto& [key, layer] : m_layers) {
        if (!layer.Mouse || !layer.Item->isVisible() || !layer.Item->sceneBoundingRect().contains(point))
            continue;
        if (best < 0 || layer.Item->zValue() >= top) {
            best = key;
            top = layer.Item->zValue();
        }
    }
    return best;
}

void TLayeredView::ShowSelection(const QRectF& rect)
{
    m_frame->SetRect(rect);
    m_frame->setVisible(true);
}

void TLayeredView::HideSelection()
{
    m_frame->setVisible(false);
}

bool TLayeredView::SelectionShown() const
{
    return m_frame->isVisible();
}

QImage TLayeredView::Picture() const
{
    const QSize size = CardSize().toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const bool frame = m_frame->isVisible();
    m_frame->setVisible(false);
    QPainter painter(&image);
    m_scene->render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    painter.end();
    m_frame->setVisible(frame);
    return image;
}

void TLayeredView::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = mapToScene(event->position().toPoint());
    // The frame lies above every layer: a press on it drags the selection.
    const auto onFrame = [&] { return m_frame->isVisible() && m_frame->shape().contains(m_frame->mapFromScene(point)); };
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && onFrame()) {
        QGraphicsView::mousePressEvent(event);
        if (m_frame->Dragging() != TDragState::None) {
            emit SelectionPressed(event->button());
            return;
        }
    }
    const int key = LayerAt(point);
    if (key >= 0)
        emit LayerPressed(key, event->button(), event->modifiers());
    else
        emit BackgroundPressed(event->button());
    // The owner may have put the frame on the layer pressed: the same press
    // drags it.
    if (event->button() == Qt::LeftButton && onFrame())
        QGraphicsView::mousePressEvent(event);
}

void TLayeredView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    emit Released(event->button());
}

void TLayeredView::wheelEvent(QWheelEvent* event)
{
    emit Wheel(event->angleDelta().y(), event->modifiers());
    event->accept();
}

void TLayeredView::SetZoom(double scale)
{
    setTransform(QTransform::fromScale(scale, scale));
}

double TLayeredView::Zoom() const
{
    return transform().m11();
}
