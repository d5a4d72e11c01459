/*
 * Shows pictures, each under an integer key, above a white card in one scene measured in work
 * pixels, and reports mouse input to the owner through signals. SetLayer creates or refills an
 * entry of m_layers, while the other calls by key leave an unknown key alone. A left press goes to
 * the selection frame first, then to the top layer taking the mouse, then to the background. Zoom
 * is only the view's transform, so layer places and LayerAt do not depend on it.
 */
#include "editors/TLayeredView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <utility>

TLayeredView::TLayeredView(QWidget* parent) : QGraphicsView(parent), m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(QColor(0x80, 0x80, 0x80));
    // The size is a placeholder until SetCardSize. The Z value of -1 keeps the card under layers
    // stacked at 0 or higher.
    m_card = m_scene->addRect(QRectF(0, 0, 10, 10), Qt::NoPen, Qt::white);
    m_card->setZValue(-1);
    m_frame = new TSelectionFrame;
    m_scene->addItem(m_frame);
    m_frame->setVisible(false);
}

void TLayeredView::SetCardSize(const QSizeF& size)
{
    m_card->setRect(QRectF(QPointF(0, 0), size));
    // A fixed scene rectangle keeps layers that hang over the card from enlarging the scrollable
    // area.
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
    // A null item means that the key is new. A replaced layer keeps its item, and with it its
    // visibility.
    if (!layer.Item) {
        layer.Item = m_scene->addPixmap(QPixmap());
        layer.Item->setTransformationMode(Qt::SmoothTransformation);
    }
    layer.Item->setPixmap(QPixmap::fromImage(std::move(picture)));
    layer.Item->setZValue(stacking);
    layer.Item->setOpacity(opacity);
    layer.Mouse = mouse;
    // This must follow setPixmap, because the scale is worked out from the pixmap's size.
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
    // A picture 200 wide at a place 100 wide is scaled by 0.5. An empty pixmap keeps scale 1,
    // which avoids a division by zero.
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
    // Deleting the item also takes it out of the scene. The entry must go with it, or the map
    // would keep a dangling pointer.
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
        // The test uses the whole rectangle, so transparent pixels of a picture count as hit.
        if (!layer.Mouse || !layer.Item->isVisible() || !layer.Item->sceneBoundingRect().contains(point))
            continue;
        // The first hit is taken even if its stacking is below 0. On equal stacking the higher key
        // wins, as the map runs in ascending order.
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
    // The frame is an item of the same scene and would be drawn too, so it is hidden for the
    // rendering and then put back as it was.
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
        // The frame's drag state tells whether it took the press; if not, the press goes on to the
        // layers.
        if (m_frame->Dragging() != TDragState::None) {
            emit SelectionPressed(event->button());
            return;
        }
    }
    // The second frame test below sees the owner's change only if its slots run during the emit,
    // so these signals need direct connections.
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
    // The base class comes first, so the frame ends its drag and emits Changed before the owner
    // hears Released.
    QGraphicsView::mouseReleaseEvent(event);
    emit Released(event->button());
}

void TLayeredView::wheelEvent(QWheelEvent* event)
{
    // The base class is not called, so the wheel does not scroll the view.
    emit Wheel(event->angleDelta().y(), event->modifiers());
    event->accept();
}

void TLayeredView::SetZoom(double scale)
{
    // The scale replaces the old one instead of multiplying it: setting 2 twice still shows 2.
    setTransform(QTransform::fromScale(scale, scale));
}

double TLayeredView::Zoom() const
{
    return transform().m11();
}
