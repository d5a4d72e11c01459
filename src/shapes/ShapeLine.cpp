/*
 * Carries one drawing directive from its text items to pixels: it checks the card range, expands
 * and picks the items, builds pen and brush, converts boxes, draws, and repaints gradient fills.
 * Begin comes first, and a false result ends the directive. SetupPaint must come before ShapeRect,
 * Draw, FillArea and RepaintFills, which use the pen, brush, thickness and fills it stores. A
 * gradient is drawn in a plain key colour and painted over afterwards. Expanded items are kept for
 * the life of the object, while the last position and size live in the run and pass from one
 * element to the next.
 */
#include "shapes/ShapeLine.h"

#include "shapes/ShapeGeometry.h"
#include "shapes/ShapePaint.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <QPainter>

#include <algorithm>
#include <limits>

TShapeLine::TShapeLine(TCardContext& context, const TDirectiveCall& call) : m_context(context), m_call(call)
{
}

bool TShapeLine::InRange()
{
    return m_context.InRange(m_call);
}

void TShapeLine::MarkDrawn()
{
    m_context.Run().DrawnFlag = true;
}

// The run's drawn flag is set only for a line that applies to the card, so a skipped line leaves
// it untouched.
bool TShapeLine::Begin()
{
    if (!InRange())
        return false;
    MarkDrawn();
    return true;
}

int TShapeLine::ItemOf(TSlot slot) const
{
    // Past every line, with room for the box's three values after it.
    constexpr int kNone = std::numeric_limits<int>::max() / 2;
    if (slot.Role == TRole::None)
        return kNone;
    // Positions count from 1 and items from 0, so position 5 is item 4. The largest int stands for
    // a slot without a position.
    const int position = m_context.Position(m_call, slot);
    return position == std::numeric_limits<int>::max() ? kNone : position - 1;
}

QString TShapeLine::NumberItem(int item)
{
    return m_context.Value(m_call, item + 1, TValueOrder::WholeBracesThenPick);
}

QString TShapeLine::PickFrom(const QString& text) const
{
    return m_context.Pick(m_call, text);
}

// Expands the braces of a range of items once and keeps the texts for PositionItem and
// PositionTextItem. The loop ends at the first item the line lacks, so a range starting at kNone
// does nothing and never makes the list grow.
void TShapeLine::ExpandItems(int first, int last)
{
    for (int item = first; item <= last && HasItem(item); ++item) {
        const QString raw = RawItem(item);
        // An item already expanded is passed over, so overlapping ranges do not evaluate the same
        // braces twice.
        if (!HasBraces(raw) || Expanded(item))
            continue;
        // The list grows only as far as needed. Items skipped on the way stay without a value,
        // which Expanded reports in the same way as an item past the end.
        if (m_expanded.size() <= size_t(item))
            m_expanded.resize(size_t(item) + 1);
        m_expanded[size_t(item)] = m_context.Run().ExpandBraces(raw, false);
    }
}

std::optional<QString> TShapeLine::Expanded(int item) const
{
    return size_t(item) < m_expanded.size() ? m_expanded[size_t(item)] : std::nullopt;
}

// ExpandItems must have covered the item before, or its braces are still unexpanded when the value
// is picked.
QString TShapeLine::PositionItem(int item)
{
    if (const std::optional<QString> expanded = Expanded(item))
        return PickFrom(*expanded);
    return PickItem(item);
}

// Gives the text before a value is picked from it, which PixelBox needs to tell an item left
// empty.
QString TShapeLine::PositionTextItem(int item) const
{
    return Expanded(item).value_or(RawItem(item));
}

// ---- Colours, pen and brush ----

void TShapeLine::SetupPaint(TSlot outlineSlot, TSlot insideSlot, TSlot thicknessSlot)
{
    QString outline = Colour(outlineSlot);
    if (outline.isEmpty())
        outline = QStringLiteral("#000000");
    // One pixel is both the default and the least: a thickness of 0 is raised to 1, and ShapePixel
    // limits the top end.
    m_thickness = 1;
    if (Has(thicknessSlot))
        m_thickness = std::max(1, ShapePixel(m_context.Run().ExprToPixelWidth(Number(thicknessSlot), Canvas(), true)));

    // Entry 0 holds the outline's fill and entry 1 the inside's. The outline comes first because
    // the inside needs its key colour.
    TFill& edge = m_fills[0];
    edge = PartFill(outline, true, QString());
    const TColor penColour = m_context.Run().ParseColor(edge.KeyColor);

    const TCardRun& run = m_context.Run();
    if (run.IsPlainPen()) {
        m_pen = QPen(ToQColor(penColour), m_thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    } else if (run.PenNull) {
        // Without a pen, Draw strokes nothing and ShapeRect uses the whole box.
        m_pen.reset();
    } else {
        // Only the custom style has a pattern to turn into dashes; for the others the list stays
        // empty.
        const std::vector<quint32> dashes = run.PenStyle == kPenCustom
            ? DashArrayFromPattern(run.PenPattern, m_thickness) : std::vector<quint32>();
        m_pen = run.CreateEdgePen(penColour, m_thickness, dashes);
    }

    // A missing inside item and an empty one differ: a missing one fills with the outline's
    // colour, an empty one counts as EMPTY and leaves the inside unfilled.
    if (!Has(insideSlot)) {
        m_brush = ShapeBrush(penColour, run);
        return;
    }
    QString inside = Colour(insideSlot);
    if (inside.isEmpty())
        inside = QStringLiteral("EMPTY");
    if (inside.toUpper() == QLatin1String("EMPTY")) {
        m_brush = QBrush(Qt::NoBrush);
        return;
    }
    TFill& fill = m_fills[1];
    // The outline's key is passed along so that the inside gets a different one. With equal keys,
    // repainting one gradient would also cover the other part.
    fill = PartFill(inside, false, edge.KeyColor);
    m_brush = ShapeBrush(m_context.Run().ParseColor(fill.KeyColor), run);
}

// A colour without many hashes is its own key and needs no repainting. Any other text is kept as
// the fill style, and a key colour is found to draw with in the meantime.
TFill TShapeLine::PartFill(const QString& colour, bool outline, const QString& outlineKey)
{
    TFill fill;
    fill.Used = true;
    if (!HasManyHashes(colour)) {
        fill.KeyColor = colour;
        return fill;
    }
    fill.Gradient = true;
    fill.FillStyle = colour;
    fill.KeyColor = outline ? GradientKeyColor(QString(), QString(), Reader(), m_context.Run().Random)
                            : GradientKeyColor(colour, outlineKey, Reader(), m_context.Run().Random);
    return fill;
}

bool TShapeLine::InsideFrame() const
{
    // False as well when the pen is null, whatever its style, so a shape without an outline is not
    // shrunk.
    return m_pen.has_value() && m_context.Run().PenStyle == kPenInsideFrame;
}

// ---- The box ----

TRect TShapeLine::CornerSizeBox(TSlot xSlot)
{
    // The four values are read as consecutive items from xSlot on. An empty one takes the last
    // element's value, and a given one replaces it for the elements that follow.
    const int xItem = ItemOf(xSlot);
    ExpandItems(xItem, xItem + 3);
    TCardRun& run = m_context.Run();
    const bool canvas = Canvas();
    TRect box;
    double xu = 0;
    double yu = 0;
    const QString x = PositionItem(xItem);
    if (!x.isEmpty()) {
        xu = m_context.Run().ParseX(x);
        box.Left = run.LastX = ShapePixel(m_context.Run().XToPixels(canvas, xu));
    } else {
        box.Left = ShapePixel(run.LastX);
        // The width is added in the script's units, so a position taken over in pixels has to be
        // turned back into them.
        xu = m_context.Script().PixelsToX(run.LastX);
    }
    const QString y = PositionItem(xItem + 1);
    if (!y.isEmpty()) {
        yu = m_context.Run().ParseY(y);
        box.Top = run.LastY = ShapePixel(m_context.Run().YToPixels(canvas, yu));
    } else {
        box.Top = ShapePixel(run.LastY);
        yu = m_context.Script().PixelsToY(run.LastY);
    }
    const QString w = PositionItem(xItem + 2);
    if (!w.isEmpty()) {
        const double wu = m_context.Run().ParseX(w);
        // The right edge is converted from the sum of position and width, not from two rounded
        // parts. A box from 0 with width 1.5 thus ends on the same pixel edge where a box at 1.5
        // begins.
        box.Right = ShapePixel(m_context.Run().XToPixels(canvas, xu + wu));
        // The width is converted on its own for the next element, so it can differ slightly from
        // this box's Right - Left.
        run.LastWidth = ShapePixel(m_context.Script().SizeXToPixels(canvas, wu));
    } else {
        box.Right = ShapePixel(qint64(box.Left) + run.LastWidth);
    }
    const QString h = PositionItem(xItem + 3);
    if (!h.isEmpty()) {
        const double hu = m_context.Run().ParseY(h);
        box.Bottom = ShapePixel(m_context.Run().YToPixels(canvas, yu + hu));
        run.LastHeight = ShapePixel(m_context.Script().SizeYToPixels(canvas, hu));
    } else {
        box.Bottom = ShapePixel(qint64(box.Top) + run.LastHeight);
    }
    return box;
}

// Also falls back on the last element's values but, unlike CornerSizeBox, does not update them.
// Position and size are converted separately and added as pixels.
TRect TShapeLine::PixelBox(TSlot xSlot)
{
    const int xItem = ItemOf(xSlot);
    ExpandItems(xItem, xItem + 3);
    TCardRun& run = m_context.Run();
    const bool canvas = Canvas();
    // An empty item keeps the last element's value.
    const auto pixels = [&](int item, int last, auto convert) {
        // The test looks at the text before picking, so an item with text whose picked value is
        // empty still goes to the conversion.
        return PositionTextItem(item).isEmpty() ? last : convert(PositionItem(item));
    };
    const int x = ShapePixel(pixels(xItem, run.LastX, [&](const QString& v) { return run.ExprToPixelX(v, canvas); }));
    const int y = ShapePixel(pixels(xItem + 1, run.LastY, [&](const QString& v) { return run.ExprToPixelY(v, canvas); }));
    // Held in 64 bits so that x + w and y + h cannot overflow before ShapePixel limits them.
    const qint64 w = pixels(xItem + 2, run.LastWidth, [&](const QString& v) { return run.ExprToPixelWidth(v, canvas); });
    const qint64 h = pixels(xItem + 3, run.LastHeight, [&](const QString& v) { return run.ExprToPixelHeight(v, canvas); });
    return {x, y, ShapePixel(x + w), ShapePixel(y + h)};
}

// Converts four consecutive items without falling back on earlier values or changing them.
TRect TShapeLine::PositionSizeBox(TSlot xSlot)
{
    const int xItem = ItemOf(xSlot);
    ExpandItems(xItem, xItem + 3);
    const bool canvas = Canvas();
    const int x = m_context.Run().XToPixels(canvas, m_context.Run().ParseX(PositionItem(xItem)));
    const int y = m_context.Run().YToPixels(canvas, m_context.Run().ParseY(PositionItem(xItem + 1)));
    const int w = m_context.Script().SizeXToPixels(canvas, m_context.Run().ParseX(PositionItem(xItem + 2)));
    const int h = m_context.Script().SizeYToPixels(canvas, m_context.Run().ParseY(PositionItem(xItem + 3)));
    return {x, y, x + w, y + h};
}

// Puts the edges in order first, so a negative size still gives a proper box, and then adds the
// correction pixel. Left 20 and right 10 become 10 to 21 with it and 10 to 20 without.
TRect TShapeLine::Corrected(const TRect& box) const
{
    const int grow = m_context.Run().Correction ? 1 : 0;
    return {std::min(box.Left, box.Right), std::min(box.Top, box.Bottom), std::max(box.Left, box.Right) + grow,
            std::max(box.Top, box.Bottom) + grow};
}

QRectF TShapeLine::ShapeRect(const TRect& box) const
{
    const double w = box.Width();
    const double h = box.Height();
    if (!m_pen)
        return QRectF(box.Left, box.Top, w, h);
    if (InsideFrame()) {
        const double pen = m_thickness;
        return QRectF(box.Left + pen / 2, box.Top + pen / 2, std::max(w - pen, 0.0), std::max(h - pen, 0.0));
    }
    return QRectF(box.Left + 0.5, box.Top + 0.5, std::max(w - 1, 0.0), std::max(h - 1, 0.0));
}

// ---- Drawing ----

void TShapeLine::Draw(QPoint corner, const std::function<void(QPainter&)>& draw)
{
    QPainter& painter = m_context.Painter();
    // Pen, brush, origin and render hint are changed on the card's shared painter, so they are
    // restored after the shape.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(m_pen ? *m_pen : QPen(Qt::NoPen));
    painter.setBrush(m_brush);
    const TCardRun& run = m_context.Run();
    // Only a picture brush marked as relative starts at the shape's corner; any other brush is
    // aligned to the card's origin.
    painter.setBrushOrigin(!run.BrushImage.isNull() && run.BrushRelative ? corner : QPoint(0, 0));
    draw(painter);
    painter.restore();
}

void TShapeLine::DrawPath(QPoint corner, const QPainterPath& path)
{
    Draw(corner, [&path](QPainter& painter) { DrawCentredPath(painter, path); });
}

TRect TShapeLine::FillArea(int x, int y, TSlot widthItem, TSlot heightItem)
{
    const qint64 w = ShapePixel(m_context.Run().ExprToPixelWidth(Position(widthItem), Canvas(), false));
    const qint64 h = ShapePixel(m_context.Run().ExprToPixelHeight(Position(heightItem), Canvas()));
    const qint64 t = m_thickness;
    // The area reaches one thickness beyond the box on each side, and one pixel more at the right
    // and bottom. A box from 10 to 20 with thickness 2 gives 8 to 23.
    return {ShapePixel(x - t), ShapePixel(y - t), ShapePixel(x + w + t + 1), ShapePixel(y + h + t + 1)};
}

TRect TShapeLine::FillArea(const TRect& box) const
{
    const int t = m_thickness;
    return {box.Left - t, box.Top - t, box.Right + t + 1, box.Bottom + t + 1};
}

// Call after drawing, since it works on the key colours already on the surface.
void TShapeLine::RepaintFills(const TRect& area)
{
    for (const TFill& fill : m_fills)
        RepaintFill(fill, area);
}

void TShapeLine::RepaintFill(const TFill& fill, const TRect& area)
{
    // Unused entries and plain colours are passed over, so callers may hand in any fill.
    if (fill.Used && fill.Gradient)
        PaintFillStyle(m_context.Surface(), area, fill.FillStyle, m_context.Run(), HexToColor(fill.KeyColor), true,
                      Reader(), m_context.Run().Random);
}

// Both functions capture this object, so the reader must not outlive it.
TFillReader TShapeLine::Reader()
{
    return {[this](const QString& text) { return m_context.Run().ParseColor(text); },
            [this](const QString& text) { return Evaluate(text); }};
}

double TShapeLine::Evaluate(const QString& text)
{
    return m_context.Evaluate(text);
}
