// The view of the table: zoomable and scrollable, it turns the mouse into
// the table's moves. A button pressed on an object selects it (left: to
// drag it, right: to turn it when let go); a handle of the selection frame
// sizes it; a double click flips, rolls or draws (with Ctrl it shows the
// object's description); the wheel zooms, or with a selection changes a
// token's value (Ctrl: the object's layer).
#pragma once

#include "table/TTableModel.h"

#include <QGraphicsView>

#include <functional>

class TTableScene;

class TTableGraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    explicit TTableGraphicsView(TTableScene& scene, QWidget* parent = nullptr);

    // The zoom: 1 shows the table's pixels as they are.
    double Scale() const { return transform().m11(); }
    void SetScale(double scale);

    // Ctrl and a double click: the object's description, in a message.
    std::function<void(const QString&)> ShowDescription;
    // The zoom changed by the wheel.
    std::function<void(double)> ZoomedByWheel;
    // A drag or a double click changed the table (the tags follow).
    std::function<void()> Played;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class TDrag { None, Move, Size, Turn };
    TTableModel& Model() const;

    TTableScene& m_scene;
    TDrag m_drag = TDrag::None;
    int m_edges = 0;
    QPointF m_pressed;
    QRectF m_startFrame;
};

// The keys held with a mouse or wheel event.
TTableKeys KeysOf(Qt::KeyboardModifiers modifiers);
