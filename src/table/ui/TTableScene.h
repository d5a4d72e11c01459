// The table's objects as a graphics scene: one picture item per object in
// the model's drawing order, the background with the canvas, the frame
// around the selection and the four corner texts of the tags display, which
// lie over the background and under every object, so no card or token is
// hidden by them. The scene follows the model it shows (it is its observer)
// and changes only the items the model names.
#pragma once

#include "table/TTableModel.h"

#include <QGraphicsScene>
#include <QHash>

#include <array>
#include <functional>

class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;
class TSelectionFrame;

class TTableScene : public QGraphicsScene, public TTableObserver {
    Q_OBJECT
public:
    explicit TTableScene(TTableModel& model, QObject* parent = nullptr);
    ~TTableScene() override;

    TTableModel& Model() { return *m_model; }
    // Shows another model (another tab's table).
    void SetModel(TTableModel& model);
    // Every object's item made again from the model.
    void Rebuild();
    // The object whose picture lies front-most at the point; -1 for none.
    int ObjectAt(QPointF point) const;
    QGraphicsPixmapItem* ItemOf(quint64 id) const { return m_items.value(id, nullptr); }
    // The frame around the selection (handle_size_tb, "Hide handles").
    TSelectionFrame& Frame() { return *m_frame; }
    // The tags display at the corners of a view of that size.
    void ShowTagCorners(const std::array<QStringList, 4>& corners, QSize view);
    QString CornerText(int corner) const;

    // The status text the model shows.
    std::function<void(const QString&)> OnStatus;

    // ---- TTableObserver ----
    void ObjectAdded(const TTableObject& object) override;
    void ObjectRemoved(quint64 id) override;
    void PictureChanged(const TTableObject& object) override;
    void LocationChanged(const TTableObject& object) override;
    void LayersChanged() override;
    void SelectionChanged() override;
    void StatusChanged(const QString& text) override;
    void BackgroundChanged() override;

private:
    void Place(QGraphicsPixmapItem& item, const TTableObject& object);

    TTableModel* m_model;
    QHash<quint64, QGraphicsPixmapItem*> m_items;
    QGraphicsPixmapItem* m_background = nullptr;
    TSelectionFrame* m_frame = nullptr;
    std::array<QGraphicsSimpleTextItem*, 4> m_corners{};
};
