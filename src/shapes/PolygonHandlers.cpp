// POLY collects points line by line and closes them into a polygon; POLYGON
// and STAR draw regular figures in a box (with sides by a schema, rounded
// corners or only some sides); TRIANGLE joins three points.
#include "engine/THandlerTable.h"
#include "shapes/PolygonEngine.h"
#include "shapes/ShapeLine.h"
#include "shapes/StrokePainter.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Corners, points and side numbers a figure may have: far beyond any card,
// and a bound on the loops a script can ask for.
constexpr int kMaxCorners = 10000;

// Evaluates the text as an expression and rounds the result, halves to even, so 2.5 gives 2 and
// 3.5 gives 4. The fallback serves only a result that is not finite; a finite one beyond the
// limits is cut to them, so 20000 gives 10000. Zero and negative numbers pass through, and a
// caller that needs at least 1 raises them itself.
int WholeValue(TShapeLine& line, const QString& text, int fallback)
{
    const double value = line.Evaluate(text);
    if (!std::isfinite(value))
        return fallback;
    // The clamp works on 64 bits, before the cast, so that the narrowing to int cannot overflow.
    return int(std::clamp(RoundHalfEven(value), qint64(-kMaxCorners), qint64(kMaxCorners)));
}

// The slot's value as written, expanded when wholly in braces (the same on every
// card), read as a real with "."; nothing when it is no number.
std::optional<double> FixedReal(TShapeLine& line, TSlot slot)
{
    QString text = line.Raw(slot);
    if (IsBraced(text))
        text = line.Context().Run().ExpandBraces(text, false);
    double value = 0;
    if (!TryDotStrToFloat(text, value))
        return std::nullopt;
    return value;
}

// A triangle's or POLY's points drawn as a closed, filled polygon; the
// fill descriptions repainted over their bounds; the element recorded.
void DrawPointPolygon(TShapeLine& line, const QPolygon& points)
{
    // The first point serves as the corner for the brush's origin, so the polygon must not be
    // empty. POLY adds its point before it gets here and TRIANGLE always brings three.
    line.Draw(points[0], [&points](QPainter& painter) { TStrokePainter(painter).Polygon(points); });
    const TRect bounds = PointBounds(points);
    if (line.NeedsRepaint())
        line.RepaintFills(line.FillArea(bounds));
    line.Record(bounds);
}

// Each line adds one point to the run's PolyPoints, which carry over from line to line; the line
// that has a colour item also draws and empties them. A line outside its card range returns before
// adding anything, so its point is missing from that card's polygon.
bool CmdPoly(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    // Only the closing line has paint items, so pen and brush are set up for that line alone.
    const bool closes = line.Has(Slot::Color);
    if (closes)
        line.SetupPaint(Slot::Color, Slot::Color.Nth(2), Slot::Thickness);
    line.ExpandPositions(Slot::X, Slot::Y);
    const int y = context.Run().ExprToPixelY(line.Position(Slot::Y), line.Canvas());
    const int x = context.Run().ExprToPixelX(line.Position(Slot::X), line.Canvas());
    TCardRun& run = context.Run();
    run.AddPolyPoint(x, y);
    if (closes) {
        // The points are copied out before the list is cleared. Clearing it makes the next POLY
        // line start a new polygon instead of extending this one.
        const QPolygon points(QList<QPoint>(run.PolyPoints.begin(), run.PolyPoints.end()));
        run.ClearPolyPoints();
        DrawPointPolygon(line, points);
    }
    return true;
}

bool CmdTriangle(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(Slot::Color, Slot::Color.Nth(2), Slot::Thickness);
    // The range from X to the third Y takes in all six coordinates, because the directive's slot
    // list keeps the three pairs next to each other.
    line.ExpandPositions(Slot::X, Slot::Y.Nth(3));
    QPolygon points;
    for (int corner = 1; corner <= 3; ++corner) {
        const int y = context.Run().ExprToPixelY(line.Position(Slot::Y.Nth(corner)), line.Canvas());
        const int x = context.Run().ExprToPixelX(line.Position(Slot::X.Nth(corner)), line.Canvas());
        points << QPoint(x, y);
    }
    DrawPointPolygon(line, points);
    return true;
}

// The box of POLYGON and STAR: with EDGE INSIDE shrunk so that the outline
// of the line's thickness stays inside the box given.
TRect FigureBox(TShapeLine& line)
{
    TCardContext& context = line.Context();
    const bool canvas = line.Canvas();
    line.ExpandPositions(Slot::X, Slot::Height);
    // InsideFrame looks at the pen, so SetupPaint must have run before this.
    if (line.InsideFrame()) {
        // The shrinking is done in the script's units, before the conversion to pixels: half the
        // thickness is added to the position and all of it taken from the size. With x 10, width
        // 50 and thickness 2 the box starts at 11 and is 48 wide, which leaves 1 free on either
        // side.
        const double t = line.Has(Slot::Thickness) ? context.Run().ParseX(line.Number(Slot::Thickness)) : 0;
        const int x = context.Run().XToPixels(canvas, context.Run().ParseX(line.Position(Slot::X)) + t / 2);
        const int y = context.Run().YToPixels(canvas, context.Run().ParseY(line.Position(Slot::Y)) + t / 2);
        const int w = context.Script().SizeXToPixels(canvas, context.Run().ParseX(line.Position(Slot::Width)) - t);
        const int h = context.Script().SizeYToPixels(canvas, context.Run().ParseY(line.Position(Slot::Height)) - t);
        return {x, y, x + w, y + h};
    }
    const int x = context.Run().ExprToPixelX(line.Position(Slot::X), canvas);
    const int y = context.Run().ExprToPixelY(line.Position(Slot::Y), canvas);
    const int w = context.Run().ExprToPixelWidth(line.Position(Slot::Width), canvas);
    const int h = context.Run().ExprToPixelHeight(line.Position(Slot::Height), canvas);
    return {x, y, x + w, y + h};
}

// The brush's picture starts at corner (the box as given, before a zoom).
void DrawFigure(TShapeLine& line, QPoint corner, const TPolygonFigure& figure)
{
    TCardRun& run = line.Context().Run();
    // Draw calls the function before it returns, so capturing the locals by reference holds. The
    // stroke painter takes over a painter whose pen and brush Draw has already set.
    line.Draw(corner, [&](QPainter& painter) {
        TStrokePainter stroke(painter);
        DrawPolygonFigure(stroke, figure, run.SchemaTable, run.Random);
    });
}

// Must follow DrawFigure: the fills are painted over what was drawn in their key colours.
void FinishFigure(TShapeLine& line, const TRect& box)
{
    if (line.NeedsRepaint())
        line.RepaintFills(line.FillArea(box));
    line.Record(box);
}

// Works out the box, the run of sides, the zoom and the corner rounding in turn, gathers them in
// one TPolygonFigure and hands it over for drawing. The optional parts keep the figure's defaults
// when their items are missing.
bool CmdPolygon(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(Slot::Color, Slot::Color.Nth(2), Slot::Thickness);
    TRect box = FigureBox(line);
    // Taken before the zoom changes the box, so a brush picture stays anchored where the script
    // placed the figure.
    const QPoint corner(box.Left, box.Top);
    // Zero, negative and non-finite counts all end as 1.
    const int sides = std::max(1, WholeValue(line, line.Number(Slot::SideCount), 1));
    const double angle = line.Evaluate(line.Number(Slot::Angle));
    int start = 1;
    int end = sides;
    // The end side's item decides whether either number is read. A blank start then means side 1
    // and a blank end the last side.
    if (line.Has(Slot::EndSide)) {
        const QString first = line.Number(Slot::StartSide);
        const QString last = line.Number(Slot::EndSide);
        start = first.trimmed().isEmpty() ? 1 : WholeValue(line, first, 1);
        end = last.trimmed().isEmpty() ? sides : WholeValue(line, last, sides);
    }
    if (line.Has(Slot::Zoom)) {
        // A zoom that is no number leaves the box as it is. Otherwise the box is scaled about its
        // centre: 100 wide from 10 at zoom 50 has its centre at 60 and becomes 50 wide, from 35 to
        // 85.
        if (const std::optional<double> zoom = FixedReal(line, Slot::Zoom)) {
            const double cx = box.Left + box.Width() / 2.0;
            const double cy = box.Top + box.Height() / 2.0;
            const double w = box.Width() * *zoom / 100;
            const double h = box.Height() * *zoom / 100;
            box.Left = RoundHalfEvenInt(cx - w / 2);
            box.Top = RoundHalfEvenInt(cy - h / 2);
            // The far edges are built from the rounded near edge and the rounded size, so the size
            // does not vary with where the centre falls.
            box.Right = box.Left + RoundHalfEvenInt(w);
            box.Bottom = box.Top + RoundHalfEvenInt(h);
        }
    }
    TPolygonFigure figure = PolygonInBox(box.Left, box.Top, box.Width(), box.Height(), sides, angle);
    figure.StartSide = start;
    figure.EndSide = end;
    // Rounding the corners needs at least the two tangent factors. The radial pair is read only
    // when its second item is there and otherwise stays 0.
    if (line.Has(Slot::FactorEnd)) {
        bool curved = true;
        double* factors[] = {&figure.TangentStart, &figure.TangentEnd, &figure.RadialStart, &figure.RadialEnd};
        const TSlot values[] = {Slot::FactorStart, Slot::FactorEnd, Slot::RadiusStart, Slot::RadiusEnd};
        const int read = line.Has(Slot::RadiusEnd) ? 4 : 2;
        for (int k = 0; k < read; ++k) {
            const std::optional<double> value = FixedReal(line, values[k]);
            // One factor that is no number turns the rounding off for the whole figure.
            curved = curved && value.has_value();
            *factors[k] = value.value_or(0);
        }
        figure.Curved = curved;
    }
    // The schema's value is picked, while the rules are taken as written, with only the outer
    // blanks removed.
    if (line.Has(Slot::Schema))
        figure.Schema = line.Pick(Slot::Schema);
    if (line.Has(Slot::Rules))
        figure.Rules = line.Raw(Slot::Rules).trimmed();
    DrawFigure(line, corner, figure);
    // The box is the zoomed one here, so the repainted area and the recorded element match the
    // size drawn.
    FinishFigure(line, box);
    return true;
}

// Takes the same path as CmdPolygon but has no zoom, run of sides or corner rounding, so the box
// given is also the one recorded.
bool CmdStar(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(Slot::Color, Slot::Color.Nth(2), Slot::Thickness);
    const TRect box = FigureBox(line);
    const int points = std::max(1, WholeValue(line, line.Number(Slot::PointCount), 1));
    const double outer = line.Evaluate(line.Number(Slot::Angle));
    // Without a second angle the inner vertices turn with the outer ones and the star keeps its
    // shape.
    const double inner = line.Has(Slot::Angle.Nth(2)) ? line.Evaluate(line.Number(Slot::Angle.Nth(2))) : outer;
    // The inner radius is a whole percent of the outer: 38.5 is rounded to 38, and a non-finite
    // value gives 0.
    const int factor = WholeValue(line, line.Number(Slot::Factor), 0);
    TPolygonFigure figure = StarInBox(box.Left, box.Top, box.Width(), box.Height(), points, factor, outer, inner);
    if (line.Has(Slot::Schema))
        figure.Schema = line.Pick(Slot::Schema);
    if (line.Has(Slot::Rules))
        figure.Rules = line.Raw(Slot::Rules).trimmed();
    DrawFigure(line, QPoint(box.Left, box.Top), figure);
    FinishFigure(line, box);
    return true;
}

} // namespace

// The handlers expand their coordinates as one range, from X to Height or from X to the third Y.
// Those slots must therefore stay adjacent and in this order in the lists.
void RegisterPolygonHandlers(THandlerTable& table)
{
    table.Set(Cmd::POLY, CmdPoly, {Slot::X, Slot::Y, Slot::Color, Slot::Color.Nth(2), Slot::Thickness});
    table.Set(Cmd::POLYGON, CmdPolygon,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::SideCount, Slot::Angle, Slot::Color,
               Slot::Color.Nth(2), Slot::Thickness, Slot::StartSide, Slot::EndSide, Slot::Zoom, Slot::FactorStart,
               Slot::FactorEnd, Slot::RadiusStart, Slot::RadiusEnd, Slot::Schema, Slot::Rules});
    table.Set(Cmd::STAR, CmdStar,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::PointCount, Slot::Angle, Slot::Factor, Slot::Color,
               Slot::Color.Nth(2), Slot::Thickness, Slot::Angle.Nth(2), Slot::Schema, Slot::Rules});
    table.Set(Cmd::TRIANGLE, CmdTriangle,
              {Slot::X, Slot::Y, Slot::X.Nth(2), Slot::Y.Nth(2), Slot::X.Nth(3), Slot::Y.Nth(3), Slot::Color,
               Slot::Color.Nth(2), Slot::Thickness});
}
