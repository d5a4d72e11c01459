// LINE and LINERECT: straight lines between two points, or any of the
// sides, middle lines and diagonals of a rectangle, cut by an O/D/S
// pattern and with open or closed arrow heads at either end.
#include "engine/THandlerTable.h"
#include "shapes/LineArrows.h"
#include "shapes/PatternLine.h"
#include "shapes/ShapeLine.h"
#include "shapes/StrokePainter.h"
#include "toolkit/CommandIds.h"

#include <QPainter>

#include <algorithm>

namespace {

// The line from a to b with its pattern, then the arrow at b and the one at a.
void DrawArrowedLine(TStrokePainter& stroke, QPoint a, QPoint b, const TLineArrows& arrows, int scale,
                     const QString& pattern)
{
    // The heads come after the line and so lie over it. Each call names the far end first and the
    // tip second, which is why a and b swap for the start arrow.
    DrawPatternLine(stroke, a, b, scale, pattern);
    DrawArrowHead(stroke, a, b, arrows.End, scale, pattern);
    DrawArrowHead(stroke, b, a, arrows.Start, scale, pattern);
}

bool CmdLine(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(Slot::Color, TSlot{}, Slot::Thickness);
    const QString pattern = ReadPattern(line, Slot::Pattern);
    TLineArrows arrows;
    // The arrow lengths are converted before the coordinates further down. Both go through
    // ExprToPixelX, which remembers the last X, so reading the arrows later would leave an arrow
    // length remembered in place of x2.
    ReadArrowLengths(line, Slot::EndArrow, Slot::StartArrow, arrows);
    ReadArrowAngles(line, Slot::EndAngle, Slot::StartAngle, arrows);
    const int scale = ReadPatternScale(line, Slot::Distance);

    // The whole run from the first X to the second Y is expanded in one go, ahead of the Position
    // calls that read the single values.
    line.ExpandPositions(Slot::X, Slot::Y.Nth(2));
    const bool canvas = line.Canvas();
    const int x1 = context.Run().ExprToPixelX(line.Position(Slot::X), canvas);
    const int y1 = context.Run().ExprToPixelY(line.Position(Slot::Y), canvas);
    const int x2 = context.Run().ExprToPixelX(line.Position(Slot::X.Nth(2)), canvas);
    const int y2 = context.Run().ExprToPixelY(line.Position(Slot::Y.Nth(2)), canvas);
    const QPoint a(x1, y1);
    const QPoint b(x2, y2);
    line.Draw(a, [&](QPainter& painter) {
        TStrokePainter stroke(painter);
        DrawArrowedLine(stroke, a, b, arrows, scale, pattern);
    });
    const TRect bounds = PointBounds(QPolygon({a, b}));
    if (line.NeedsRepaint())
        line.RepaintFills(LineFillArea(bounds, line.Thickness()));
    // The recorded box spans the two end points only; the allowance for thickness belongs to the
    // repaint area alone.
    line.Record(bounds);
    return true;
}

// The eight lines of LINERECT by their flag letter, in drawing order: from
// and to as corners or middles of the rectangle (0 left/top, 1 middle,
// 2 right/bottom), and whether the arrows follow the rectangle clockwise
// against the line's own direction (bottom and left sides).
struct TRectLine {
    char Flag;
    // Indexes into the xs and ys arrays of CmdLineRect, so they must stay within 0..2. G, for
    // example, runs from (0, 2), bottom left, to (2, 0), top right.
    int FromX, FromY, ToX, ToY;
    // Set for V as well as for B and L. It only swaps which end takes which arrow; the line itself
    // is still drawn from From to To.
    bool Reversed;
};
constexpr TRectLine kRectLines[] = {
    {'T', 0, 0, 2, 0, false}, {'R', 2, 0, 2, 2, false}, {'B', 0, 2, 2, 2, true}, {'L', 0, 0, 0, 2, true},
    {'H', 0, 1, 2, 1, false}, {'V', 1, 0, 1, 2, true},  {'D', 0, 0, 2, 2, false}, {'G', 0, 2, 2, 0, false},
};

bool CmdLineRect(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(Slot::Color, TSlot{}, Slot::Thickness);
    const QString pattern = ReadPattern(line, Slot::Pattern);
    TLineArrows arrows;
    ReadArrowLengths(line, Slot::EndArrow, Slot::StartArrow, arrows);
    QString flags = context.Run().ApplyDefaultFlags(line.Pick(Slot::Flags).toUpper(), QStringLiteral("LINERECT"));
    // Blank flags after the defaults mean the single diagonal from the top left to the bottom
    // right.
    if (flags.trimmed().isEmpty())
        flags = QStringLiteral("D");
    ReadArrowAngles(line, Slot::EndAngle, Slot::StartAngle, arrows);
    const int scale = ReadPatternScale(line, Slot::Distance);

    line.ExpandPositions(Slot::X, Slot::Height);
    const bool canvas = line.Canvas();
    const int x = context.Run().ExprToPixelX(line.Position(Slot::X), canvas);
    const int y = context.Run().ExprToPixelY(line.Position(Slot::Y), canvas);
    int width = context.Run().ExprToPixelWidth(line.Position(Slot::Width), canvas);
    int height = context.Run().ExprToPixelHeight(line.Position(Slot::Height), canvas);
    // The size may be negative here, which mirrors the rectangle about its anchor corner. Halves
    // are cut towards zero: a width of 5 puts the middle at x + 2, one of -5 at x - 2.
    const int xs[] = {x, x + width / 2, x + width};
    const int ys[] = {y, y + height / 2, y + height};
    line.Draw(QPoint(x, y), [&](QPainter& painter) {
        TStrokePainter stroke(painter);
        // The table sets the drawing order, not the flags: "RT" draws the top and then the right
        // side, and a repeated letter draws its line once.
        for (const TRectLine& l : kRectLines) {
            if (!flags.contains(QLatin1Char(l.Flag)))
                continue;
            const QPoint from(xs[l.FromX], ys[l.FromY]);
            const QPoint to(xs[l.ToX], ys[l.ToY]);
            DrawPatternLine(stroke, from, to, scale, pattern);
            // For B the line goes from bottom left to bottom right, but the end arrow has its tip
            // at the bottom left, so that T, R, B and L together point round the rectangle.
            const QPoint endAt = l.Reversed ? from : to;
            const QPoint startAt = l.Reversed ? to : from;
            DrawArrowHead(stroke, startAt, endAt, arrows.End, scale, pattern);
            DrawArrowHead(stroke, endAt, startAt, arrows.Start, scale, pattern);
        }
    });
    int left = x;
    int top = y;
    // Only the bounds are put in order, after the drawing has used the signed sizes: x = 100 with
    // width -30 gives left 70 and right 100.
    if (width < 0) {
        left += width;
        width = -width;
    }
    if (height < 0) {
        top += height;
        height = -height;
    }
    const TRect bounds{left, top, left + width, top + height};
    if (line.NeedsRepaint())
        line.RepaintFills(LineFillArea(bounds, line.Thickness()));
    line.Record(bounds);
    return true;
}

} // namespace

void RegisterLineHandlers(THandlerTable& table)
{
    // The lists name the slots their handlers read. A handler that starts to read another slot
    // needs it added here too.
    table.Set(Cmd::LINE, CmdLine,
              {Slot::X, Slot::Y, Slot::X.Nth(2), Slot::Y.Nth(2), Slot::Color, Slot::Thickness, Slot::Pattern,
               Slot::EndArrow, Slot::StartArrow, Slot::EndAngle, Slot::StartAngle, Slot::Distance});
    table.Set(Cmd::LINERECT, CmdLineRect,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Thickness, Slot::Pattern, Slot::EndArrow,
               Slot::StartArrow, Slot::Flags, Slot::EndAngle, Slot::StartAngle, Slot::Distance});
}
