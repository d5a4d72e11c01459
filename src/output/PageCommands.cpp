/*
 * Fills in page commands for rectangles and lines; fields not set here keep the struct's defaults.
 */
#include "output/PageCommands.h"

TPageCommand FillRectCommand(const QRectF& rect, TColor colour)
{
    TPageCommand command;
    command.Kind = TPageCommandKind::FillRect;
    command.Rect = rect;
    command.Fill = colour;
    // The pen takes the fill colour too, so the command carries no second colour.
    command.Pen = colour;
    command.Filled = true;
    return command;
}

TPageCommand LineCommand(QPointF from, QPointF to, double weight, TColor colour, TLineStyle style)
{
    TPageCommand command;
    command.Kind = TPageCommandKind::Line;
    command.From = from;
    command.To = to;
    command.Weight = weight;
    command.Pen = colour;
    command.Style = style;
    return command;
}
