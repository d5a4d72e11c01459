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

// The point of the x and y slots in pixels, each remembered as the last X or Y.
QPoint ReadPoint(TShapeLine& line, TSlot xSlot, TSlot ySlot)
{
    TCardContext& context = line.Context();
    // X is read before Y, and callers choose the order of points with care, because each reading
    // replaces the remembered X or Y.
    const int x = context.Run().ExprToPixelX(line.Position(xSlot), line.Canvas());
    const int y = context.Run().ExprToPixelY(line.Position(ySlot), line.Canvas());
    return {x, y};
}

// The common end of both: the fill description repainted over the
// control points' box, the element recorded.
void Finish(TShapeLine& line, const TRect& bounds)
{
    // A cubic curve stays within the hull of its control points, so their box covers it without
    // its extremes being worked out.
    if (line.NeedsRepaint())
        line.RepaintFills(LineFillArea(bounds, line.Thickness()));
    line.Record(bounds);
}

bool CmdBezier(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    // The empty slot stands where the box shapes pass their second colour: a curve has none.
    line.SetupPaint(Slot::Color, TSlot{}, Slot::Thickness);
    TLineArrows arrows;
    ReadArrowLengths(line, Slot::EndArrow, Slot::StartArrow, arrows);
    ReadArrowAngles(line, Slot::EndAngle, Slot::StartAngle, arrows);
    // Expansion comes before the first ReadPoint, which takes its texts from these positions.
    line.ExpandPositions(Slot::X, Slot::Y.Nth(2));
    // Read from start to end of the curve, so the end point is what stays remembered as the last X
    // and Y.
    const QPoint p0 = ReadPoint(line, Slot::X, Slot::Y);
    const QPoint h1 = ReadPoint(line, Slot::HandleX, Slot::HandleY);
    const QPoint h2 = ReadPoint(line, Slot::HandleX.Nth(2), Slot::HandleY.Nth(2));
    const QPoint p3 = ReadPoint(line, Slot::X.Nth(2), Slot::Y.Nth(2));
    line.Draw(p0, [&](QPainter& painter) {
        TStrokePainter stroke(painter);
        stroke.Bezier({p0, h1, h2, p3});
        // A cubic curve arrives at p3 from the direction of h2 and leaves p0 towards h1, so the
        // handles give the heads their direction.
        DrawArrowHead(stroke, h2, p3, arrows.End, 1, QString());
        DrawArrowHead(stroke, h1, p0, arrows.Start, 1, QString());
    });
    Finish(line, PointBounds(QPolygon({p0, h1, h2, p3})));
    // Kept in pixels, the same points as drawn, for later text.
    context.Run().SetTextBezier(p0.x(), p0.y(), h1.x(), h1.y(), h2.x(), h2.y(), p3.x(), p3.y());
    return true;
}

bool CmdBeziers(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    TCardRun& run = context.Run();
    // A line without coordinates only starts a new path: it draws nothing, and the next line with
    // coordinates becomes its first point.
    if (!line.Has(Slot::Y) && line.Raw(Slot::X).trimmed().isEmpty()) {
        run.BeziersFirst = true;
        return true;
    }
    line.SetupPaint(Slot::Color, TSlot{}, Slot::Thickness);
    TLineArrows arrows;
    ReadArrowLengths(line, Slot::EndArrow, Slot::StartArrow, arrows);
    ReadArrowAngles(line, Slot::EndAngle, Slot::StartAngle, arrows);
    line.ExpandPositions(Slot::X, Slot::HandleY);
    // Copied because the flag in the run is cleared below, before the drawing needs it.
    const bool first = run.BeziersFirst;
    QPoint point;
    QPoint handle;
    // The first point is stored as its own predecessor, so the code after the branches works for
    // both cases.
    if (first) {
        point = ReadPoint(line, Slot::X, Slot::Y);
        handle = ReadPoint(line, Slot::HandleX, Slot::HandleY);
        run.BeziersPosX = point.x();
        run.BeziersPosY = point.y();
        run.BeziersHandleX = handle.x();
        run.BeziersHandleY = handle.y();
        run.BeziersFirst = false;
    } else {
        // Handle before point, the reverse of the first line, so here it is the point that stays
        // remembered as the last X and Y.
        handle = ReadPoint(line, Slot::HandleX, Slot::HandleY);
        point = ReadPoint(line, Slot::X, Slot::Y);
    }
    const QPoint previous(run.BeziersPosX, run.BeziersPosY);
    const QPoint previousHandle(run.BeziersHandleX, run.BeziersHandleY);
    line.Draw(point, [&](QPainter& painter) {
        TStrokePainter stroke(painter);
        // The first line has no curve yet, only its arrow heads. If it gives (0,0) with handle
        // (10,0) and the next (50,50) with handle (50,40), the second draws the curve (0,0),
        // (10,0), (50,40), (50,50).
        if (!first)
            stroke.Bezier({previous, previousHandle, handle, point});
        DrawArrowHead(stroke, handle, point, arrows.End, 1, QString());
        DrawArrowHead(stroke, previousHandle, previous, arrows.Start, 1, QString());
    });
    Finish(line, PointBounds(QPolygon({previous, previousHandle, point, handle})));
    // Handed on as the start of the next curve. The handle is passed as it is, not mirrored, so
    // the next curve leaves the point towards the same handle this one arrived from.
    run.BeziersPosX = point.x();
    run.BeziersPosY = point.y();
    run.BeziersHandleX = handle.x();
    run.BeziersHandleY = handle.y();
    return true;
}

} // namespace

void RegisterBezierHandlers(THandlerTable& table)
{
    table.Set(Cmd::BEZIER, CmdBezier,
              {Slot::X, Slot::Y, Slot::HandleX, Slot::HandleY, Slot::HandleX.Nth(2), Slot::HandleY.Nth(2),
               Slot::X.Nth(2), Slot::Y.Nth(2), Slot::Color, Slot::Thickness, Slot::EndArrow, Slot::StartArrow,
               Slot::EndAngle, Slot::StartAngle});
    // The four position slots stand first and together, as the range X to HandleY in CmdBeziers
    // expects.
    table.Set(Cmd::BEZIERS, CmdBeziers,
              {Slot::X, Slot::Y, Slot::HandleX, Slot::HandleY, Slot::Color, Slot::Thickness, Slot::EndArrow,
               Slot::StartArrow, Slot::EndAngle, Slot::StartAngle});
}
