// The shapes drawn inside a box: RECTANGLE, ROUNDRECT, RHOMBUS, ELLIPSE,
// CIRCLE and PIE (outlined and filled as every shape line is), and BUTTON,
// which shades the borders of a box already on the card.
#include "engine/THandlerTable.h"
#include "images/BitmapHelpers.h"
#include "shapes/ShapeGeometry.h"
#include "shapes/ShapeLine.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The text frames leave as the size of a line standing for several frames.
const QString kFramePlaceholder = QStringLiteral(" 000 ");

QPoint Corner(const TRect& box)
{
    return {box.Left, box.Top};
}

// The box shapes with the memory of the last element: the path in the box
// as the line will draw it.
bool DrawBoxShape(TCardContext& context, const TDirectiveCall& call,
                  QPainterPath (*path)(TShapeLine&, const TRect& box), bool framePlaceholder)
{
    TShapeLine line(context, call);
    if (!line.InRange())
        return false;
    if (framePlaceholder && (line.Raw(Slot::Width) == kFramePlaceholder || line.Raw(Slot::Height) == kFramePlaceholder))
        return false;
    line.MarkDrawn();
    line.SetupPaint(Slot::Color, Slot::Color.Nth(2), Slot::Thickness);
    const TRect box = line.CornerSizeBox(Slot::X);
    line.DrawPath(Corner(box), path(line, box));
    if (line.NeedsRepaint())
        line.RepaintFills(line.FillArea(box.Left, box.Top, Slot::Width, Slot::Height));
    line.Record(box);
    context.Run().AdvanceLastRect();
    return true;
}

QPainterPath RectanglePath(TShapeLine& line, const TRect& box)
{
    QPainterPath path;
    path.addRect(line.ShapeRect(line.Corrected(box)));
    return path;
}

QPainterPath EllipsePath(TShapeLine& line, const TRect& box)
{
    QPainterPath path;
    path.addEllipse(line.ShapeRect(line.Corrected(box)));
    return path;
}

// The corners' ellipses: by factors of the box (F, the default: the box's
// width and height divided by the round width and height, 5 without them,
// no round height making the corners round) or by radii (R: the round width
// and height as positions).
QPainterPath RoundRectPath(TShapeLine& line, const TRect& box)
{
    TCardContext& context = line.Context();
    const double w = context.Run().LastWidth;
    const double h = context.Run().LastHeight;
    const QString flags = context.Run().ApplyDefaultFlags(line.Pick(Slot::Flags).toUpper(), QStringLiteral("ROUNDRECT"));
    double cornerWidth = 0;
    double cornerHeight = 0;
    if (flags.contains(QLatin1Char('R'))) {
        const bool canvas = line.Canvas();
        cornerWidth = line.Has(Slot::RoundWidth) ? 2.0 * context.Run().XToPixels(canvas, context.Run().ParseX(line.Pick(Slot::RoundWidth)))
                                  : RoundHalfEvenInt(w / 2.5);
        cornerHeight = line.Has(Slot::RoundHeight) ? 2.0 * context.Run().YToPixels(canvas, context.Run().ParseY(line.Pick(Slot::RoundHeight)))
                                   : RoundHalfEvenInt(h / 2.5);
    } else {
        double fx = line.Has(Slot::RoundWidth) ? line.Evaluate(line.Raw(Slot::RoundWidth)) : 5;
        if (fx == 0)
            fx = 5;
        double fy = 0;
        if (line.Has(Slot::RoundHeight)) {
            fy = line.Evaluate(line.Raw(Slot::RoundHeight));
            if (fy == 0)
                fy = 5;
        } else {
            fy = w == 0 ? fx : fx * h / w;
        }
        if (fy == 0 || !std::isfinite(fx) || !std::isfinite(fy))
            return QPainterPath();
        cornerWidth = RoundHalfEvenInt(w / fx);
        cornerHeight = RoundHalfEvenInt(h / fy);
    }
    const QRectF rect = line.ShapeRect(line.Corrected(box));
    QPainterPath path;
    path.addRoundedRect(rect, std::min(std::abs(cornerWidth) / 2, rect.width() / 2),
                        std::min(std::abs(cornerHeight) / 2, rect.height() / 2));
    return path;
}

bool CmdRectangle(TCardContext& context, const TDirectiveCall& call)
{
    return DrawBoxShape(context, call, RectanglePath, true);
}

bool CmdEllipse(TCardContext& context, const TDirectiveCall& call)
{
    return DrawBoxShape(context, call, EllipsePath, false);
}

bool CmdRoundRect(TCardContext& context, const TDirectiveCall& call)
{
    return DrawBoxShape(context, call, RoundRectPath, false);
}

// x, y, width and height in card units, read as given (no memory of the
// last element).
struct TUnitBox {
    double X = 0;
    double Y = 0;
    double W = 0;
    double H = 0;
};

TUnitBox ReadUnitBox(TShapeLine& line)
{
    line.ExpandPositions(Slot::X, Slot::Height);
    TCardContext& context = line.Context();
    return {context.Run().ParseX(line.Position(Slot::X)), context.Run().ParseY(line.Position(Slot::Y)), context.Run().ParseX(line.Position(Slot::Width)),
            context.Run().ParseY(line.Position(Slot::Height))};
}

TRect UnitsToPixels(TShapeLine& line, double left, double top, double right, double bottom)
{
    TCardContext& context = line.Context();
    const bool canvas = line.Canvas();
    return {ShapePixel(context.Run().XToPixels(canvas, left)), ShapePixel(context.Run().YToPixels(canvas, top)),
            ShapePixel(context.Run().XToPixels(canvas, right)), ShapePixel(context.Run().YToPixels(canvas, bottom))};
}

// A circle of the box's smaller side, centred along its larger one; the
// element is the whole box.
bool CmdCircle(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(Slot::Color, Slot::Color.Nth(2), Slot::Thickness);
    const TUnitBox u = ReadUnitBox(line);
    const TRect square = u.W >= u.H
        ? UnitsToPixels(line, u.X + (u.W - u.H) / 2, u.Y, u.X + (u.W - u.H) / 2 + u.H, u.Y + u.H)
        : UnitsToPixels(line, u.X, u.Y + (u.H - u.W) / 2, u.X + u.W, u.Y + (u.H - u.W) / 2 + u.W);
    line.DrawPath(Corner(square), EllipsePath(line, square));
    if (line.NeedsRepaint())
        line.RepaintFills(line.FillArea(square));
    line.Record(UnitsToPixels(line, u.X, u.Y, u.X + u.W, u.Y + u.H));
    return true;
}

// The polygon through the middles of the box's sides; with EDGE INSIDE the
// box shrinks by half the thickness at the top and left and by all of it at
// the right and bottom.
bool CmdRhombus(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(Slot::Color, Slot::Color.Nth(2), Slot::Thickness);
    const double t = line.Has(Slot::Thickness) ? context.Run().ParseX(line.Number(Slot::Thickness)) : 0;
    const TUnitBox u = ReadUnitBox(line);
    const TRect box = context.Run().PenStyle == kPenInsideFrame
        ? UnitsToPixels(line, u.X + t / 2, u.Y + t / 2, u.X + u.W - t, u.Y + u.H - t)
        : UnitsToPixels(line, u.X, u.Y, u.X + u.W, u.Y + u.H);
    const TRect drawn = line.Corrected(box);
    line.Draw(Corner(box), [&drawn](QPainter& painter) {
        DrawRhombus(painter, drawn.Left, drawn.Top, drawn.Right, drawn.Bottom);
    });
    if (line.NeedsRepaint())
        line.RepaintFills(line.FillArea(box));
    line.Record(box);
    return true;
}

// The slice of the ellipse in the box running clockwise from the start to
// the end angle (degrees from north).
bool CmdPie(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.SetupPaint(Slot::Color, Slot::Color.Nth(2), Slot::Thickness);
    const TRect box = line.PixelBox(Slot::X);
    const double start = line.Evaluate(line.Pick(Slot::StartAngle));
    const double end = line.Evaluate(line.Pick(Slot::EndAngle));
    line.Draw(Corner(box), [&](QPainter& painter) {
        // The outline runs through the box's edge pixels: a thin line lies on
        // the pixels its corners name, a wide one is centred on them.
        const QPen pen = painter.pen();
        const bool outlined = pen.style() != Qt::NoPen;
        if (outlined && pen.widthF() > 1)
            painter.translate(0.5, 0.5);
        const int shrink = outlined ? 1 : 0;
        PieByAngles(painter, box.Left, box.Top, box.Width() - shrink, box.Height() - shrink, start, end);
    });
    if (line.NeedsRepaint())
        line.RepaintFills(line.FillArea(box.Left, box.Top, Slot::Width, Slot::Height));
    line.Record(box);
    context.Run().AdvanceLastRect();
    return true;
}

int WholeNumber(const QString& text)
{
    int value = 0;
    return TryStrToInt(text.trimmed(), value) ? value : 0;
}

// Lightens and darkens the borders of the box: raised with flag O, pressed
// with I, else by the adjustments given; G fades them towards the inside.
bool CmdButton(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.ExpandPositions(Slot::X, Slot::Depth);
    const TRect box = line.PixelBox(Slot::X);
    const int depth = context.Run().ExprToPixelX(line.Position(Slot::Depth), line.Canvas());
    if (depth != 0) {
        const QString flags = context.Run().ApplyDefaultFlags(line.Pick(Slot::Flags).toUpper(), QStringLiteral("BUTTON"));
        int top = 0;
        int left = 0;
        int right = 0;
        int bottom = 0;
        if (line.Count() > 7)
            top = left = right = bottom = WholeNumber(line.Pick(Slot::ModTop));
        if (line.Count() > 10) {
            left = WholeNumber(line.Pick(Slot::ModLeft));
            right = WholeNumber(line.Pick(Slot::ModRight));
            bottom = WholeNumber(line.Pick(Slot::ModBottom));
        }
        if (flags.contains(QLatin1Char('I'))) {
            top = -30, left = -50, right = 50, bottom = 30;
        } else if (flags.contains(QLatin1Char('O'))) {
            top = 30, left = 50, right = -50, bottom = -30;
        }
        BevelArea(context.Surface(), box.Left, box.Top, box.Width(), box.Height(), depth, top, left, right, bottom,
                  flags.contains(QLatin1Char('G')));
    }
    line.Record(box);
    return true;
}

} // namespace

void RegisterBoxShapeHandlers(THandlerTable& table)
{
    table.Set(Cmd::RECTANGLE, CmdRectangle,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Color.Nth(2), Slot::Thickness});
    table.Set(Cmd::ROUNDRECT, CmdRoundRect,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Color.Nth(2), Slot::Thickness,
               Slot::RoundWidth, Slot::RoundHeight, Slot::Flags});
    table.Set(Cmd::ELLIPSE, CmdEllipse,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Color.Nth(2), Slot::Thickness});
    table.Set(Cmd::CIRCLE, CmdCircle,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Color.Nth(2), Slot::Thickness});
    table.Set(Cmd::RHOMBUS, CmdRhombus,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Color.Nth(2), Slot::Thickness});
    table.Set(Cmd::PIE, CmdPie,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::StartAngle, Slot::EndAngle, Slot::Color,
               Slot::Color.Nth(2), Slot::Thickness});
    table.Set(Cmd::BUTTON, CmdButton,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Depth, Slot::Flags, Slot::ModTop, Slot::ModLeft,
               Slot::ModRight, Slot::ModBottom});
}
