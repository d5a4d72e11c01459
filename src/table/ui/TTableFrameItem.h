// The frame around the selected object of the table view: a dashed outline
// with a handle on each side and corner for sizing, or only the outline and
// a mark at its centre ("Hide handles"). It draws itself and says which
// handle lies under a point; the view moves and sizes what it frames. A
// handle of size n reaches n screen pixels each way from its point
// (handle_size_tb), as the visual editor's handles do.
#pragma once

#include <QGraphicsItem>
#include <QRectF>

class TTableFrameItem : public QGraphicsItem {
public:
    // The sides a handle drags: a corner two of them.
    enum TEdge { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

    TTableFrameItem();

    void SetFrame(const QRectF& rect);
    const QRectF& Frame() const { return m_frame; }
    void SetHandlesHidden(bool hidden);
    bool HandlesHidden() const { return m_handlesHidden; }
    // 0 to 32 screen pixels each way.
    void SetHandleSize(int pixels);
    int HandleSize() const { return m_handleSize; }
    // The edges of the handle at a scene point; None for none. The handles
    // keep their size on the screen whatever the zoom (scale: the view's).
    int HandleAt(QPointF point, double scale) const;
    // The frame with the edges of a handle dragged by delta, at least
    // 1 x 1.
    static QRectF Dragged(const QRectF& frame, int edges, QPointF delta);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF HandleRect(int edges, double scale) const;

    // The handles' side in screen pixels.
    double HandleExtent() const { return 2.0 * m_handleSize + 1; }

    QRectF m_frame;
    bool m_handlesHidden = false;
    int m_handleSize = 3;
};
