// A light shape the user selects, moves and resizes with the mouse on top of
// another widget (its parent): a rectangle, square, rounded rectangle or
// square, ellipse or circle drawn in its line colour, with eight sizing
// handles while it is selected. Moves keep every selected shape of the
// parent wholly inside it; sizing never goes below the minimum size. The
// card preview shows one over the card as the rectangle of the element
// under the editor's caret.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>

class TzubStandardShape : public QWidget {
    Q_OBJECT
public:
    enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
    // Handles 0..7: top-left, top-middle, top-right, middle-left,
    // middle-right, bottom-left, bottom-middle, bottom-right; 8: none.
    static constexpr int kNoHandle = 8;

    // 100 x 60 pixels, named "Shape" + the first free number of the parent.
    explicit TzubStandardShape(QWidget* parent);

    bool Selected() const { return m_selected; }
    void SetSelected(bool selected);
    TShapeType ShapeType() const { return m_shapeType; }
    void SetShapeType(TShapeType type);
    QColor LineColour() const { return m_lineColour; }
    void SetLineColour(const QColor& colour);
    int MinWidth() const { return m_minWidth; }
    int MinHeight() const { return m_minHeight; }
    // The handle the mouse holds or hovers (kNoHandle for none).
    int GrabbedHandle() const { return m_handle; }

    // Left and top raised to 0, the size to the minimum.
    void SetBounds(int left, int top, int width, int height);
    // The handle's square in the shape's own coordinates.
    QRect HandleRect(int handle) const;
    // The cursor shape over a handle.
    static Qt::CursorShape HandleCursor(int handle);

    // Deselects every shape among the parent's children.
    static void UnselectAll(QWidget* parent);
    // Moves every selected shape of the parent, or none when one of them
    // would leave the parent.
    void MoveSelected(int dx, int dy);
    bool CanMoveBy(int dx, int dy) const;
    // Sizing from the grabbed handle by the mouse's way since the start.
    void ResizeBy(int x, int y);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void HoverHandle(const QPoint& point);
    void StartMove(const QPoint& point);
    void EndMove();

    bool m_selected = false;
    bool m_moving = false;
    QPoint m_start;
    int m_handle = kNoHandle;
    int m_minWidth = 5;
    int m_minHeight = 5;
    TShapeType m_shapeType = stRectangle;
    QColor m_lineColour = Qt::black;
};
