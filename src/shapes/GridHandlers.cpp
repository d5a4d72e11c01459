// GRID draws a rectangle cut into equal cells; HEXGRID fills a rectangle
// with flat-topped hexagons in columns, with dots and labels that number
// or letter them for board maps.
#include "engine/THandlerTable.h"
#include "shapes/HexGridLayout.h"
#include "shapes/LineArrows.h"
#include "shapes/PatternLine.h"
#include "shapes/PolygonEngine.h"
#include "shapes/FillStyle.h"
#include "shapes/ShapeGeometry.h"
#include "shapes/ShapeLine.h"
#include "shapes/ShapePaint.h"
#include "shapes/StrokePainter.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Cells of a grid at most: far beyond the pixels of any card.
constexpr qint64 kMaxCells = 100000;

// Infinite or undefined results and negative numbers become 0, and large ones stop at kMaxCells.
// The finite check comes first because rounding to an integer has no meaning for the others.
// Counts of 0 and 1 look the same: the frame without inner lines.
int CellCount(TShapeLine& line, TSlot slot)
{
    const double value = line.Evaluate(line.Position(slot));
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(RoundHalfEven(value), qint64(0), kMaxCells));
}

// Draws the four sides first and then the inner lines, all with the same thickness and pattern.
// Fills are repainted only after drawing, since they replace pixels already on the surface.
bool CmdGrid(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(Slot::Color, TSlot{}, Slot::Thickness);
    const QString pattern = ReadPattern(line, Slot::Pattern);
    line.ExpandPositions(Slot::X, Slot::Height);
    line.ExpandPositions(Slot::HorizontalCells, Slot::VerticalCells);
    const bool canvas = line.Canvas();
    const double xu = context.Run().ParseX(line.Position(Slot::X));
    const double yu = context.Run().ParseY(line.Position(Slot::Y));
    const double wu = context.Run().ParseX(line.Position(Slot::Width));
    const double hu = context.Run().ParseY(line.Position(Slot::Height));
    const int x = context.Run().XToPixels(canvas, xu);
    const int y = context.Run().YToPixels(canvas, yu);
    // The far edges are converted from the sum in card units, not by adding a converted width, so
    // they round just as a neighbour starting there would. Both are exclusive, hence the lines at
    // r - 1 and b - 1.
    const int r = context.Run().XToPixels(canvas, xu + wu);
    const int b = context.Run().YToPixels(canvas, yu + hu);
    const int columns = CellCount(line, Slot::HorizontalCells);
    const int rows = CellCount(line, Slot::VerticalCells);
    const int t = line.Thickness();
    line.Draw(QPoint(x, y), [&](QPainter& painter) {
        TStrokePainter stroke(painter);
        DrawPatternLine(stroke, {x, y}, {r - 1, y}, t, pattern);
        DrawPatternLine(stroke, {x, y}, {x, b - 1}, t, pattern);
        DrawPatternLine(stroke, {r - 1, y}, {r - 1, b - 1}, t, pattern);
        DrawPatternLine(stroke, {x, b - 1}, {r - 1, b - 1}, t, pattern);
        for (int k = 1; k < columns; ++k) {
            // Each line is computed from the start, so rounding errors do not add up: a width of
            // 10 in 4 columns puts lines at 2.5, 5 and 7.5 units. A count of 0 never reaches the
            // division, as the loop does not run.
            const int xk = context.Run().XToPixels(canvas, xu + wu / columns * k);
            // Ends one pixel before the bottom side, which is already drawn at b - 1.
            DrawPatternLine(stroke, {xk, y}, {xk, b - 2}, t, pattern);
        }
        for (int k = 1; k < rows; ++k) {
            const int yk = context.Run().YToPixels(canvas, yu + hu / rows * k);
            DrawPatternLine(stroke, {x, yk}, {r - 2, yk}, t, pattern);
        }
    });
    if (line.NeedsRepaint())
        line.RepaintFills(line.FillArea(x, y, Slot::Width, Slot::Height));
    line.Record({x, y, r - 1, b - 1});
    return true;
}

// A hexagon's dot: an ellipse in the 2 x 2 box from one pixel up and left
// of the centre, which at that size is the whole box, filled with the
// brush and outlined with the pen; a pen wider than a pixel rounds it out
// around the box.
void DrawHexDot(QPainter& painter, const QBrush& brush, int cx, int cy)
{
    const QRect box(cx - 1, cy - 1, 2, 2);
    if (brush.style() != Qt::NoBrush)
        painter.fillRect(box, brush);
    const QPen pen = painter.pen();
    if (pen.style() == Qt::NoPen)
        return;
    // The thin outline covers the whole box, so the pen's colour replaces the brush's.
    if (pen.widthF() <= 1) {
        painter.fillRect(box, pen.color());
        return;
    }
    QPainterPath dot;
    dot.addEllipse(QRectF(box));
    painter.strokePath(dot, pen);
}

// Works in two walks over the same hexagons: the first only counts, so that the label masks are
// wide enough before the second draws hexagons, dots and labels. Both walks must get the same
// arguments, or the masks would not match the numbers drawn. Fills come last, over the finished
// drawing.
bool CmdHexGrid(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    const QString flags = context.Run().ApplyDefaultFlags(line.Pick(Slot::Flags).toUpper(), QStringLiteral("HEXGRID"));
    // X leaves out only the hexagons; dots and labels are still drawn.
    const bool drawHexagons = !flags.contains(QLatin1Char('X'));
    const bool dots = flags.contains(QLatin1Char('D'));
    THexLabelStyle labels = HexLabelStyle(flags);
    line.SetupPaint(Slot::Color, TSlot{}, Slot::Thickness);

    // The inside: hollow without the item or with EMPTY.
    TCardRun& run = context.Run();
    QBrush inside(Qt::NoBrush);
    QString insideSpec;
    QString insideKey;
    if (line.Has(Slot::Color.Nth(2))) {
        QString colour = line.Colour(Slot::Color.Nth(2));
        if (colour.isEmpty())
            colour = QStringLiteral("EMPTY");
        if (colour.toUpper() != QLatin1String("EMPTY")) {
            insideKey = colour;
            if (HasManyHashes(colour)) {
                // The hexagons are first filled with a plain key colour; the text kept here later
                // tells PaintFillStyle what to put in its place.
                insideSpec = colour;
                insideKey = GradientMarkColor(2);
            }
            inside = ShapeBrush(context.Run().ParseColor(insideKey), run);
        }
    }

    line.ExpandPositions(Slot::X, Slot::HexSize);
    const TRect box = line.PixelBox(Slot::X);
    const int x0 = box.Left;
    const int y0 = box.Top;
    const int width = box.Width();
    const int height = box.Height();
    // Evaluating the hexagon size may move LastX, so it is put back afterwards: a size is not a
    // position that later items should refer to.
    const int lastX = run.LastX;
    const double s = context.Run().ExprToPixelX(line.Position(Slot::HexSize), line.Canvas());
    run.LastX = lastX;
    // Written as a negation so that NaN is refused as well. The divisions by 2 * s below depend on
    // a positive side.
    if (!(s > 0)) {
        context.Report(call, QStringLiteral("Invalid hexagon side <%1>").arg(line.Position(Slot::HexSize)));
        return false;
    }

    // One digit per place of the largest column, row and sequence number:
    // from the box measured in hexagon widths, or the real counts when
    // they have more digits.
    int columns = 0;
    int rows = 0;
    qint64 count = 0;
    WalkHexagons(x0, y0, width, height, s, [&](double, double, int seq, int col, int row) {
        columns = std::max(columns, col);
        rows = std::max(rows, row);
        count = seq;
    });
    // A box 300 pixels wide with a side of 20 gives 300 / 40 + 1 = 8.5, cut to 8 columns.
    const qint64 boxColumns = qint64(width / (2 * s) + 1);
    const qint64 boxRows = qint64(height / (2 * s) + 1);
    labels.MaskRC = ZeroMask(std::max<qint64>(boxColumns, columns), std::max<qint64>(boxRows, rows));
    labels.MaskP = ZeroMask(std::max(boxColumns * boxRows, count));

    // A hexagon's box is two sides wide, and the same measure is used for its height.
    const int side = RoundHalfEvenInt(2 * s);
    const QBrush dotBrush = ShapeBrush(context.Run().ParseColor(line.Outline().KeyColor), run);
    const TGridLabels labelPen(context);
    line.Draw(QPoint(x0, y0), [&](QPainter& painter) {
        painter.setBrush(inside);
        TStrokePainter stroke(painter);
        WalkHexagons(x0, y0, width, height, s, [&](double cx, double top, int seq, int col, int row) {
            // Despite its name, cx serves as the left edge of the hexagon's box; the middle lies
            // half a box further right, where the dot goes.
            const int left = RoundHalfEvenInt(cx);
            const int upper = RoundHalfEvenInt(top);
            if (drawHexagons)
                DrawPolygonFigure(stroke, PolygonInBox(left, upper, side, side, 6, 90), run.SchemaTable, run.Random);
            if (dots)
                DrawHexDot(painter, dotBrush, left + side / 2, upper + side / 2);
            const QString text = HexLabelText(labels, seq, col, row);
            if (!text.isEmpty()) {
                // One side wide, from the hexagon's middle to its bottom.
                const TRect rect{RoundHalfEvenInt(cx + s / 2), RoundHalfEvenInt(top + s),
                                 RoundHalfEvenInt(cx + 1.5 * s), RoundHalfEvenInt(top + 2 * s)};
                labelPen.Draw(painter, text, rect, run.FontAngle);
            }
        });
    });

    // One area serves both repaints: the outline's fills come first, then the inside's, limited to
    // pixels still in the inside's key colour.
    const TRect area = line.FillArea(TRect{x0, y0, x0 + width, y0 + height});
    if (line.NeedsRepaint())
        line.RepaintFills(area);
    if (!insideSpec.isEmpty())
        PaintFillStyle(context.Surface(), area, insideSpec, run, HexToColor(insideKey), true, line.Reader(), run.Random);
    line.Record({x0, y0, x0 + width, y0 + height});
    context.Run().AdvanceLastRect();
    return true;
}

} // namespace

// Binds each command to its handler together with the slots it takes; a slot newly read in a
// handler has to be added to its list here.
void RegisterGridHandlers(THandlerTable& table)
{
    table.Set(Cmd::GRID, CmdGrid,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Thickness, Slot::HorizontalCells,
               Slot::VerticalCells, Slot::Pattern});
    table.Set(Cmd::HEXGRID, CmdHexGrid,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::HexSize, Slot::Flags, Slot::Color, Slot::Color.Nth(2),
               Slot::Thickness});
}
