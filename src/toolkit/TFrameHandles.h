// Where the handles of a selection frame lie: eight small squares on the
// corners and the middles of the sides of a rectangle, by which the mouse
// sizes it. A handle of size n is 2n + 1 screen pixels square, centred on
// its point, whatever the zoom. The visual editor's frame, the table's and
// the movable shape over the card preview all place and find their handles
// here, so they look and take the mouse alike.
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <array>

class TFrameHandles {
public:
    // The sides a handle drags, a corner two of them; None for no handle.
    enum TEdge { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };
    // The eight handles, clockwise from the top-left corner.
    static constexpr std::array<int, 8> kHandles = {Left | Top,     Top,    Right | Top,   Right,
                                                    Right | Bottom, Bottom, Left | Bottom, Left};
    // The largest handle size the settings allow (handle_size_vs, handle_size_tb).
    static constexpr int kMaxSize = 32;

    // The handles of a frame (in scene units) of size n (screen pixels) at a
    // view's scale (screen pixels per scene unit; a scale that is not a
    // positive number counts as 1). Hidden handles leave the frame without
    // handles, only its centre mark.
    TFrameHandles(const QRectF& frame, int size, double scale = 1, bool hidden = false);

    // 0 to kMaxSize.
    static int ClampedSize(int pixels);

    const QRectF& Frame() const { return m_frame; }
    int Size() const { return m_size; }
    bool Hidden() const { return m_hidden; }
    // The side of a handle in scene units.
    double Extent() const { return (2.0 * m_size + 1) / m_scale; }
    // The point a handle sits on: a corner, the middle of a side, or for
    // None the frame's centre.
    QPointF Point(int edges) const;
    // A handle's square in scene units; for None the square of the centre
    // mark.
    QRectF Rect(int edges) const;
    // The handle under a point: of the handles whose square holds it, the
    // one whose point is nearest (on a frame smaller than its handles, the
    // one aimed at); None when no handle holds it or the handles are hidden.
    int At(const QPointF& point) const;
    // The frame with its handles and centre mark: what a view repaints.
    QRectF Bounds() const;
    // A handle on a grid of whole pixels at scale 1: the pixel its point
    // falls in and n more each way.
    QRect PixelRect(int edges) const;

    // The frame after a handle with these edges was dragged by delta, or for
    // None the frame moved whole; a dragged side stops the minimum short of
    // the side across.
    static QRectF Dragged(const QRectF& frame, int edges, QPointF delta, double minimum = 1);

private:
    QRectF m_frame;
    int m_size;
    double m_scale;
    bool m_hidden;
};
