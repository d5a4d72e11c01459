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

int WholeValue(TShapeLine& line, const QString& text, int fallback)
{
    const double value = line.Evaluate(text);
    if (!std::isfinite(value))
        return fallback;
    return int(std::clamp(RoundHalfEven(value), qint64(-kMaxCorners), qint64(kMaxCorners)));
}

// Item n as written, expanded when wholly in braces (the same on every
// card), read as a real with "."; nothing when it is no number.
std::optional<double> FixedReal(TShapeLine& line, int item)
{
    QString text = line.Raw(item);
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
    line.Draw(points[0], [&points](QPainter& painter) { TStrokePainter(painter).Polygon(points); });
    const TRect bounds = PointBounds(points);
    if (line.NeedsRepaint())
        line.RepaintFills(line.FillArea(bounds));
    line.Record(bounds);
}

bool CmdPoly(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    const bool closes = line.Has(3);
    if (closes)
        line.SetupPaint(3, 4, 5);
    line.ExpandPositions(1, 2);
    const int y = context.Run().ExprToPixelY(line.Position(2), line.Canvas());
    const int x = context.Run().ExprToPixelX(line.Position(1), line.Canvas());
    TCardRun& run = context.Run();
    run.AddPolyPoint(x, y);
    if (closes) {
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
    line.SetupPaint(7, 8, 9);
    line.ExpandPositions(1, 6);
    QPolygon points;
    for (int item = 1; item <= 5; item += 2) {
        const int y = context.Run().ExprToPixelY(line.Position(item + 1), line.Canvas());
        const int x = context.Run().ExprToPixelX(line.Position(item), line.Canvas());
        points << QPoint(x, y);
    }
    DrawPointPolygon(line, points);
    return true;
}

// The box of POLYGON and STAR: with EDGE INSIDE shrunk so that the outline
// of thickness item stays inside the box given.
TRect FigureBox(TShapeLine& line, int thicknessItem)
{
    TCardContext& context = line.Context();
    const bool canvas = line.Canvas();
    line.ExpandPositions(1, 4);
    if (line.InsideFrame()) {
        const double t = line.Has(thicknessItem) ? context.Run().ParseX(line.Number(thicknessItem)) : 0;
        const int x = context.Run().XToPixels(canvas, context.Run().ParseX(line.Position(1)) + t / 2);
        const int y = context.Run().YToPixels(canvas, context.Run().ParseY(line.Position(2)) + t / 2);
        const int w = context.Script().SizeXToPixels(canvas, context.Run().ParseX(line.Position(3)) - t);
        const int h = context.Script().SizeYToPixels(canvas, context.Run().ParseY(line.Position(4)) - t);
        return {x, y, x + w, y + h};
    }
    const int x = context.Run().ExprToPixelX(line.Position(1), canvas);
    const int y = context.Run().ExprToPixelY(line.Position(2), canvas);
    const int w = context.Run().ExprToPixelWidth(line.Position(3), canvas);
    const int h = context.Run().ExprToPixelHeight(line.Position(4), canvas);
    return {x, y, x + w, y + h};
}

// The brush's picture starts at corner (the box as given, before a zoom).
void DrawFigure(TShapeLine& line, QPoint corner, const TPolygonFigure& figure)
{
    TCardRun& run = line.Context().Run();
    line.Draw(corner, [&](QPainter& painter) {
        TStrokePainter stroke(painter);
        DrawPolygonFigure(stroke, figure, run.SchemaTable, run.Random);
    });
}

void FinishFigure(TShapeLine& line, const TRect& box)
{
    if (line.NeedsRepaint())
        line.RepaintFills(line.FillArea(box));
    line.Record(box);
}

bool CmdPolygon(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(7, 8, 9);
    TRect box = FigureBox(line, 9);
    const QPoint corner(box.Left, box.Top);
    const int sides = std::max(1, WholeValue(line, line.Number(5), 1));
    const double angle = line.Evaluate(line.Number(6));
    int start = 1;
    int end = sides;
    if (line.Count() >= 12) {
        const QString first = line.Number(10);
        const QString last = line.Number(11);
        start = first.trimmed().isEmpty() ? 1 : WholeValue(line, first, 1);
        end = last.trimmed().isEmpty() ? sides : WholeValue(line, last, sides);
    }
    if (line.Count() > 12) {
        if (const std::optional<double> zoom = FixedReal(line, 12)) {
            const double cx = box.Left + box.Width() / 2.0;
            const double cy = box.Top + box.Height() / 2.0;
            const double w = box.Width() * *zoom / 100;
            const double h = box.Height() * *zoom / 100;
            box.Left = RoundHalfEvenInt(cx - w / 2);
            box.Top = RoundHalfEvenInt(cy - h / 2);
            box.Right = box.Left + RoundHalfEvenInt(w);
            box.Bottom = box.Top + RoundHalfEvenInt(h);
        }
    }
    TPolygonFigure figure = PolygonInBox(box.Left, box.Top, box.Width(), box.Height(), sides, angle);
    figure.StartSide = start;
    figure.EndSide = end;
    if (line.Count() > 14) {
        bool curved = true;
        double* factors[] = {&figure.TangentStart, &figure.TangentEnd, &figure.RadialStart, &figure.RadialEnd};
        const int read = line.Count() > 16 ? 4 : 2;
        for (int k = 0; k < read; ++k) {
            const std::optional<double> value = FixedReal(line, 13 + k);
            curved = curved && value.has_value();
            *factors[k] = value.value_or(0);
        }
        figure.Curved = curved;
    }
    if (line.Has(17))
        figure.Schema = line.Pick(17);
    if (line.Has(18))
        figure.Rules = line.Raw(18).trimmed();
    DrawFigure(line, corner, figure);
    FinishFigure(line, box);
    return true;
}

bool CmdStar(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(8, 9, 10);
    const TRect box = FigureBox(line, 10);
    const int points = std::max(1, WholeValue(line, line.Number(5), 1));
    const double outer = line.Evaluate(line.Number(6));
    const double inner = line.Count() >= 12 ? line.Evaluate(line.Number(11)) : outer;
    const int factor = WholeValue(line, line.Number(7), 0);
    TPolygonFigure figure = StarInBox(box.Left, box.Top, box.Width(), box.Height(), points, factor, outer, inner);
    if (line.Count() >= 13)
        figure.Schema = line.Pick(12);
    if (line.Count() >= 14)
        figure.Rules = line.Raw(13).trimmed();
    DrawFigure(line, QPoint(box.Left, box.Top), figure);
    FinishFigure(line, box);
    return true;
}

} // namespace

void RegisterPolygonHandlers(THandlerTable& table)
{
    table.Set(Cmd::POLY, CmdPoly);
    table.Set(Cmd::POLYGON, CmdPolygon);
    table.Set(Cmd::STAR, CmdStar);
    table.Set(Cmd::TRIANGLE, CmdTriangle);
}
