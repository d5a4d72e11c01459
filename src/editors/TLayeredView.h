// A work image of stacked picture layers over a card, with a selection
// frame: the view the visual editor shows a section in. Each layer is a
// picture at a place in work pixels, stacked by its index (higher on top),
// drawn with an opacity, and either sensitive to the mouse or not. The
// selection frame (the one the virtual table's view shows too) marks one
// rectangle with eight handles; dragging inside moves it, dragging a handle
// resizes it, and the owner may change each proposed place before it is
// taken (snapping, limits).
#pragma once

#include "editors/TSelectionFrame.h"

#include <QGraphicsView>
#include <QImage>

#include <map>

class QGraphicsPixmapItem;
class QGraphicsRectItem;

class TLayeredView : public QGraphicsView {
    Q_OBJECT
public:
    explicit TLayeredView(QWidget* parent = nullptr);

    // The card's area in work pixels, a white layer at the bottom.
    void SetCardSize(const QSizeF& size);
    QSizeF CardSize() const;

    // The layer of that key made or replaced: its picture at a place, its
    // stacking index, opacity and whether it takes the mouse. A picture
    // handed over (moved) becomes the layer's pixels without a copy.
    void SetLayer(int key, QImage picture, const QRectF& place, double stacking, double opacity = 1,
                  bool mouse = true);
    void RemoveLayer(int key);
    void ClearLayers();
    bool HasLayer(int key) const { return m_layers.count(key) > 0; }
    void SetLayerVisible(int key, bool visible);
    bool LayerVisible(int key) const;
    void SetLayerMouse(int key, bool mouse);
    void SetLayerStacking(int key, double stacking);
    // Moves the layer's picture to another place without drawing it again.
    void SetLayerPlace(int key, const QRectF& place);
    QRectF LayerPlace(int key) const;
    // The visible layer taking the mouse that is on top at the point (work
    // pixels); -1 for none.
    int LayerAt(const QPointF& point) const;

    TSelectionFrame& SelectionFrame() { return *m_frame; }
    // The frame around the rectangle (work pixels), or hidden.
    void ShowSelection(const QRectF& rect);
    void HideSelection();
    bool SelectionShown() const;

    // The view's picture of the card and its layers at 1:1, without the
    // selection frame: what the user sees of the work image.
    QImage Picture() const;

    // The view's scale (1 shows a work pixel as a screen pixel).
    void SetZoom(double scale);
    double Zoom() const;

signals:
    // A press on a layer taking the mouse (and not on the selection frame).
    void LayerPressed(int key, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A press on the selection frame: its layer is dragged or resized.
    void SelectionPressed(Qt::MouseButton button);
    // A press on the card or outside it, no layer under it.
    void BackgroundPressed(Qt::MouseButton button);
    // Any button let go over the view.
    void Released(Qt::MouseButton button);
    // The wheel over the view: its delta (positive away from the user).
    void Wheel(int delta, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct TLayer {
        QGraphicsPixmapItem* Item = nullptr;
        bool Mouse = true;
    };
    QGraphicsScene* m_scene = nullptr; // owned by the view
    QGraphicsRectItem* m_card = nullptr;
    TSelectionFrame* m_frame = nullptr;
    std::map<int, TLayer> m_layers;
};
