// What every shape handler does with its line for one card, in this order:
// the range test and the drawn flag; the card's values of the parameters;
// the outline colour, thickness and inside colour with their key colours;
// the pen (EDGE) and brush (BRUSH); the box in pixels with the memory of the
// last element; drawing aliased with that pen and brush; the repaint of fill
// descriptions; the recorded element rectangle. The order decides which
// sequence values, random numbers and counters a line uses up, so handlers
// call the steps in the order they are declared here.
//
// Parameters are named by slot (Slot::X, Slot::Color.Nth(2), ...); a
// TSlot{} stands for a parameter the directive does not have.
#pragma once

#include "engine/TCardContext.h"
#include "shapes/FillStyle.h"
#include "toolkit/TRect.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>

#include <functional>
#include <optional>

// The paint of one part of a shape (the outline or the inside).
struct TFill {
    bool Used = false;      // painted at all (false for an EMPTY inside)
    bool Gradient = false;  // the colour is a fill description, painted afterwards
    QString KeyColor;       // the plain colour text the part is drawn in
    QString FillStyle;       // the whole colour text when Gradient
};

class TShapeLine {
public:
    TShapeLine(TCardContext& context, const TDirectiveCall& call);

    // The card lies in the line's range (or the line is forced); then the
    // drawn flag is set. False: nothing else may happen for this card.
    bool Begin();
    // The two halves of Begin, for a handler that tests more in between.
    bool InRange();
    void MarkDrawn();

    TCardContext& Context() { return m_context; }
    const TDirectiveCall& Call() const { return m_call; }
    bool Canvas() const { return m_context.IsCanvas(); }

    // ---- Parameter values for the card ----

    int Count() const { return m_context.ParamCount(m_call); }
    bool Has(TSlot slot) const { return HasItem(ItemOf(slot)); }
    QString Raw(TSlot slot) const { return RawItem(ItemOf(slot)); }
    // The card's value of the slot's "|" sequence, braces left as they are.
    QString Pick(TSlot slot) { return PickItem(ItemOf(slot)); }
    // Colours: picked, then braces expanded.
    QString Colour(TSlot slot) { return m_context.Value(m_call, slot); }
    // Numeric extras: a value wholly in braces is expanded first, then picked.
    QString Number(TSlot slot) { return NumberItem(ItemOf(slot)); }
    // The card's value of a "|" sequence text (a value picked and expanded
    // is picked again).
    QString PickFrom(const QString& text) const;
    // Positions and sizes: every value of first..last holding braces is
    // expanded whole, in order, before Position picks any of them.
    void ExpandPositions(TSlot first, TSlot last) { ExpandItems(ItemOf(first), ItemOf(last)); }
    QString Position(TSlot slot) { return PositionItem(ItemOf(slot)); }
    // The value as Position reads it before its pick: expanded, or as written.
    QString PositionText(TSlot slot) const { return PositionTextItem(ItemOf(slot)); }

    // ---- Colours, pen and brush ----

    // The outline colour (empty: black), the thickness (1 pixel without the
    // value or below 1), the outline's and the inside's paint, pen and brush.
    // inside TSlot{}: the directive has no inside parameter, so the inside
    // takes the outline colour.
    void SetupPaint(TSlot outline, TSlot inside, TSlot thickness);
    int Thickness() const { return m_thickness; }
    // The paint of a part in the colour text: a fill description is drawn in
    // a key colour, a random one for an outline, else one made from the
    // fill's colours that differs from outlineKey.
    TFill PartFill(const QString& colour, bool outline, const QString& outlineKey);
    const TFill& Outline() const { return m_fills[0]; }
    const TFill& Inside() const { return m_fills[1]; }
    bool HasPen() const { return m_pen.has_value(); }
    // EDGE INSIDE: the outline lies wholly within the shape's box.
    bool InsideFrame() const;

    // ---- The box ----

    // The x slot and the y, width and height values after it in card units,
    // each empty one taken from the last element's rectangle, each given one
    // remembered; the far edges converted as positions. Right and bottom are
    // the far edges as given.
    TRect CornerSizeBox(TSlot x);
    // The same in pixels of the card's values (PIE, BUTTON).
    TRect PixelBox(TSlot x);
    // x and y converted as positions, width and height as sizes, without
    // the memory of the last element (right = left + width).
    TRect PositionSizeBox(TSlot x);
    // With CORRECTION the far edges grow by one pixel, so that the pixel at
    // them is covered; corners ordered.
    TRect Corrected(const TRect& box) const;
    // Where a box shape's outline runs: through the centres of the edge
    // pixels of the box (right and bottom exclusive), or half the pen inside
    // it for EDGE INSIDE; the whole box without an outline.
    QRectF ShapeRect(const TRect& box) const;

    // ---- Drawing ----

    // Draws with the line's pen and brush (aliased), the brush's picture
    // starting at corner when BRUSH asked for it; the painter's state is
    // restored afterwards.
    void Draw(QPoint corner, const std::function<void(QPainter&)>& draw);
    void DrawPath(QPoint corner, const QPainterPath& path);
    // The area the fill descriptions are repainted in: the box at (x, y)
    // of the width and height values (converted again and remembered),
    // grown by the thickness on every side.
    TRect FillArea(int x, int y, TSlot width, TSlot height);
    TRect FillArea(const TRect& box) const;
    // Each part that is a fill description (outline first) repainted over
    // the area, only where it has its key colour.
    bool NeedsRepaint() const { return m_fills[0].Gradient || m_fills[1].Gradient; }
    void RepaintFills(const TRect& area);
    void RepaintFill(const TFill& fill, const TRect& area);
    // The element rectangle, for LIMIT, labels and CONTOUR.
    void Record(const TRect& element) { m_context.Run().SetDrawRect(element); }

    // How fill descriptions read colours and numbers on this card.
    TFillReader Reader();
    double Evaluate(const QString& text);

private:
    // Item n is the line's parameter n + 1 (0 the first); a slot the
    // directive lacks is an item past every line.
    int ItemOf(TSlot slot) const;
    bool HasItem(int item) const { return item < Count(); }
    QString RawItem(int item) const { return m_context.Param(m_call, item + 1); }
    QString PickItem(int item) { return m_context.SequenceValue(m_call, item + 1); }
    QString NumberItem(int item);
    void ExpandItems(int first, int last);
    QString PositionItem(int item);
    QString PositionTextItem(int item) const;
    std::optional<QString> Expanded(int item) const;

    TCardContext& m_context;
    const TDirectiveCall& m_call;
    std::vector<std::optional<QString>> m_expanded; // items expanded whole, by item
    int m_thickness = 1;
    TFill m_fills[2];
    std::optional<QPen> m_pen;
    QBrush m_brush;
};
