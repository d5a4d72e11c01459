// BEZIER draws one cubic curve with arrow heads along its end handles and
// keeps it for text that follows the last curve; BEZIERS draws a path
// curve by curve, each line going on from where the previous one ended.
#include "engine/THandlerTable.h"
#include "shapes/LineArrows.h"
#include "shapes/ShapeLine.h"
#include "shapes/StrokePainter.h"
#include "toolkit/CommandIds.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// The point of items x and x + 1 in pixels, each remembered as the last X or Y.
QPoint ReadPoint(TShapeLine& line, int xItem)
{
    TCardContext& context = line.Context();
    const int x = context.Run().ExprToPixelX(line.Position(xItem), line.Canvas());
    const int y = context.Run().ExprToPixelY(line.Position(xItem + 1), line.Canvas());
    return {x, y};
}

// The common end of both: the fill description repainted over the
// control points' box, the element recorded.
void Finish(TShapeLine& line, const TRect& bounds)
{
    if (line.NeedsRepaint())
        line.RepaintFills(LineFillArea(bounds, line.Thickness()));
    line.Record(bounds);
}

bool CmdBezier(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(9, -1, 10);
    TLineArrows arrows;
    ReadArrowLengths(line, 11, 12, arrows);
    ReadArrowAngles(line, 13, 14, arrows);
    line.ExpandPositions(1, 8);
    const QPoint p0 = ReadPoint(line, 1);
    const QPoint h1 = ReadPoint(line, 3);
    const QPoint h2 = ReadPoint(line, 5);
    const QPoint p3 = ReadPoint(line, 7);
    line.Draw(p0, [&](QPainter& painter) {
        TStrokePainter stroke(painter);
        stroke.Bezier({p0, h1, h2, p3});
        DrawArrowHead(stroke, h2, p3, arrows.End, 1, QString());
        DrawArrowHead(stroke, h1, p0, arrows.Start, 1, QString());
    });
    Finish(line, PointBounds(QPolygon({p0, h1, h2, p3})));
    context.Run().SetTextBezier(p0.x(), p0.y(), h1.x(), h1.y(), h2.x(), h2.y(), p3.x(), p3.y());
    return true;
}

bool CmdBeziers(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    TCardRun& run = context.Run();
    if (line.Count() <= 2 && line.Raw(1).trimmed().isEmpty()) {
        run.BeziersFirst = true;
        return true;
    }
    line.SetupPaint(5, -1, 6);
    TLineArrows arrows;
    ReadArrowLengths(line, 7, 8, arrows);
    ReadArrowAngles(line, 9, 10, arrows);
    line.ExpandPositions(1, 4);
    const bool first = run.BeziersFirst;
    QPoint point;
    QPoint handle;
    if (first) {
        point = ReadPoint(line, 1);
        handle = ReadPoint(line, 3);
        run.BeziersPosX = point.x();
        run.BeziersPosY = point.y();
        run.BeziersHandleX = handle.x();
        run.BeziersHandleY = handle.y();
        run.BeziersFirst = false;
    } else {
        handle = ReadPoint(line, 3);
        point = ReadPoint(line, 1);
    }
    const QPoint previous(run.BeziersPosX, run.BeziersPosY);
    const QPoint previousHandle(run.BeziersHandleX, run.BeziersHandleY);
    line.Draw(point, [&](QPainter& painter) {
        TStrokePainter stroke(painter);
        if (!first)
            stroke.Bezier({previous, previousHandle, handle, point});
        DrawArrowHead(stroke, handle, point, arrows.End, 1, QString());
        DrawArrowHead(stroke, previousHandle, previous, arrows.Start, 1, QString());
    });
    Finish(line, PointBounds(QPolygon({previous, previousHandle, point, handle})));
    run.BeziersPosX = point.x();
    run.BeziersPosY = point.y();
    run.BeziersHandleX = handle.x();
    run.BeziersHandleY = handle.y();
    return true;
}

} // namespace

void RegisterBezierHandlers(THandlerTable& table)
{
    table.Set(Cmd::BEZIER, CmdBezier);
    table.Set(Cmd::BEZIERS, CmdBeziers);
}
