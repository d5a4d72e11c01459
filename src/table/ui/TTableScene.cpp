/*
 * Mirrors a table model as graphics items and keeps them in step as the model's observer. m_items
 * leads from an object's id to its picture item, and the item carries the same id in data slot 0,
 * which leads from a point back to the object. Depth comes from z values: the background at -1,
 * the corner texts between it and the objects, the objects at their layers. A model must stay
 * alive while it is shown, because switching away and destruction both call it to sign off.
 */
#include "table/ui/TTableScene.h"

#include "editors/TSelectionFrame.h"

#include <QFont>
#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>
#include <QPixmap>
#include <QTransform>

namespace {

// The corner texts lie between the background and the objects.
constexpr double kCornerLayer = -0.5;

} // namespace

TTableScene::TTableScene(TTableModel& model, QObject* parent) : QGraphicsScene(parent), m_model(&model)
{
    m_background = addPixmap(QPixmap());
    m_background->setZValue(-1);
    m_background->setTransformationMode(Qt::SmoothTransformation);
    m_frame = new TSelectionFrame;
    // The view keeps the mouse: it asks the frame which handle is under it.
    m_frame->setAcceptedMouseButtons(Qt::NoButton);
    m_frame->setAcceptHoverEvents(false);
    addItem(m_frame);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(21); // 16 points
    for (auto& corner : m_corners) {
        corner = addSimpleText(QString(), font);
        corner->setBrush(Qt::black);
        corner->setZValue(kCornerLayer);
    }
    // Comes after the background, frame and corner texts exist, since the observer methods use
    // them without a check.
    m_model->SetObserver(this);
    Rebuild();
}

TTableScene::~TTableScene()
{
    m_model->SetObserver(nullptr);
}

void TTableScene::SetModel(TTableModel& model)
{
    if (&model == m_model)
        return;
    // The old model is signed off first, so later changes to it no longer reach items that belong
    // to the new one.
    m_model->SetObserver(nullptr);
    m_model = &model;
    m_model->SetObserver(this);
    Rebuild();
}

void TTableScene::Rebuild()
{
    // Deleting an item also takes it out of the scene. The hash still holds the dead pointers
    // until the clear below.
    for (QGraphicsPixmapItem* item : std::as_const(m_items))
        delete item;
    m_items.clear();
    for (int i = 0; i < m_model->ObjectCount(); ++i)
        ObjectAdded(m_model->Object(i));
    BackgroundChanged();
    SelectionChanged();
}

void TTableScene::Place(QGraphicsPixmapItem& item, const TTableObject& object)
{
    const QSizeF picture = item.pixmap().size();
    item.setPos(object.Location.topLeft());
    // An empty picture would mean a division by zero, so the item is only moved. Otherwise a
    // picture 200 wide on a place 100 wide is scaled by 0.5.
    if (picture.isEmpty())
        return;
    // The picture stretched over the object's place.
    item.setTransform(QTransform::fromScale(object.Location.width() / picture.width(),
                                            object.Location.height() / picture.height()));
}

void TTableScene::ObjectAdded(const TTableObject& object)
{
    auto* item = addPixmap(QPixmap::fromImage(object.Picture));
    item->setTransformationMode(Qt::SmoothTransformation);
    // The whole rectangle counts as hit, so transparent parts of a token can be grabbed too.
    item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    // ObjectAt tells objects from the background, frame and corner texts by this id.
    item->setData(0, QVariant::fromValue(object.Id));
    item->setZValue(object.Layer);
    Place(*item, object);
    m_items.insert(object.Id, item);
}

void TTableScene::ObjectRemoved(quint64 id)
{
    // An unknown id yields a null pointer, and deleting that does nothing.
    delete m_items.take(id);
}

void TTableScene::PictureChanged(const TTableObject& object)
{
    if (QGraphicsPixmapItem* item = ItemOf(object.Id)) {
        item->setPixmap(QPixmap::fromImage(object.Picture));
        // The new picture may differ in size, so the stretch is worked out again.
        Place(*item, object);
    }
}

void TTableScene::LocationChanged(const TTableObject& object)
{
    if (QGraphicsPixmapItem* item = ItemOf(object.Id))
        Place(*item, object);
    // The frame follows only when the object that moved is the selected one.
    if (m_model->Selected() >= 0 && m_model->Object(m_model->Selected()).Id == object.Id)
        m_frame->SetRect(object.Location);
}

void TTableScene::LayersChanged()
{
    for (int i = 0; i < m_model->ObjectCount(); ++i)
        if (QGraphicsPixmapItem* item = ItemOf(m_model->Object(i).Id))
            item->setZValue(m_model->Object(i).Layer);
}

void TTableScene::SelectionChanged()
{
    const int selected = m_model->Selected();
    m_frame->setVisible(selected >= 0);
    if (selected >= 0)
        m_frame->SetRect(m_model->Object(selected).Location);
}

void TTableScene::StatusChanged(const QString& text)
{
    if (OnStatus)
        OnStatus(text);
}

void TTableScene::BackgroundChanged()
{
    m_background->setPixmap(QPixmap::fromImage(m_model->Background()));
}

int TTableScene::ObjectAt(QPointF point) const
{
    int found = -1;
    double front = -1;
    for (QGraphicsItem* item : items(point)) {
        const QVariant id = item->data(0);
        if (!id.isValid() || item->zValue() < front)
            continue;
        // An id the model does not know gives a negative index and leaves the best match so far as
        // it is.
        const int index = m_model->IndexOfId(id.value<quint64>());
        if (index >= 0) {
            found = index;
            front = item->zValue();
        }
    }
    return found;
}

void TTableScene::ShowTagCorners(const std::array<QStringList, 4>& corners, QSize view)
{
    const double width = view.width() / 4.0;
    const double height = view.height() / 4.0;
    // Clockwise from the top left. A view of 800 x 600 gives the points (0, 0), (600, 0), (600,
    // 450) and (0, 450).
    const QPointF places[] = {{0, 0},
                              {view.width() - width, 0},
                              {view.width() - width, view.height() - height},
                              {0, view.height() - height}};
    for (size_t q = 0; q < 4; ++q) {
        m_corners[q]->setText(corners[q].join(QLatin1Char('\n')));
        m_corners[q]->setPos(places[q]);
    }
}

QString TTableScene::CornerText(int corner) const
{
    return corner >= 0 && corner < 4 ? m_corners[size_t(corner)]->text() : QString();
}
