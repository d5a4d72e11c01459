/*
 * Reads the optional pattern, arrow and scale values of line-like directives and draws arrow
 * heads. The readers fill a TLineArrows that DrawArrowHead later uses one end at a time, with the
 * same stroke, scale and pattern as the line itself. Missing or blank values leave a usable
 * default, so callers need no checks of their own.
 */
#include "shapes/LineArrows.h"

#include "shapes/PatternLine.h"
#include "shapes/ShapeGeometry.h"
#include "shapes/StrokePainter.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"

#include <algorithm>
#include <cmath>

QString ReadPattern(TShapeLine& line, TSlot slot)
{
    if (!line.Has(slot))
        return QString();
    QString pattern = line.Pick(slot).toUpper();
    if (IsBraced(pattern))
        pattern = line.Context().Run().ExpandBraces(pattern, false).toUpper();
    return pattern;
}

namespace {

int ReadLength(TShapeLine& line, TSlot slot)
{
    if (!line.Has(slot))
        return 0;
    const QString value = line.Number(slot);
    // A blank value returns before the conversion, so the remembered last X stays untouched.
    if (value.trimmed().isEmpty())
        return 0;
    return line.Context().Run().ExprToPixelX(value, line.Canvas());
}

void ReadAngle(TShapeLine& line, TSlot slot, TArrow& arrow)
{
    if (!line.Has(slot))
        return;
    const QString value = line.Number(slot);
    if (value.trimmed().isEmpty())
        return;
    const double angle = line.Evaluate(value);
    // The sign only selects the closed head: -30 gives a closed head of 30 degrees. A result that
    // is not finite counts as 45, open.
    const int rounded = std::isfinite(angle) ? RoundHalfEvenInt(angle) : 45;
    arrow.Closed = rounded < 0;
    arrow.Angle = std::abs(rounded);
}

} // namespace

void ReadArrowLengths(TShapeLine& line, TSlot endSlot, TSlot startSlot, TLineArrows& arrows)
{
    arrows.End.Length = ReadLength(line, endSlot);
    arrows.Start.Length = ReadLength(line, startSlot);
}

void ReadArrowAngles(TShapeLine& line, TSlot endSlot, TSlot startSlot, TLineArrows& arrows)
{
    ReadAngle(line, endSlot, arrows.End);
    ReadAngle(line, startSlot, arrows.Start);
}

int ReadPatternScale(TShapeLine& line, TSlot slot)
{
    if (!line.Has(slot))
        return line.Thickness();
    const QString value = line.Number(slot);
    if (value.trimmed().isEmpty())
        return line.Thickness();
    return std::max(1, line.Context().Run().ExprToPixelWidth(value, line.Canvas()));
}

void DrawArrowHead(TStrokePainter& stroke, QPoint from, QPoint tip, const TArrow& arrow, int scale,
                   const QString& pattern)
{
    if (arrow.Length < 1 || from == tip)
        return;
    const std::array<QPoint, 2> ends = ArrowHead(from, tip, arrow.Length, arrow.Angle);
    DrawPatternLine(stroke, tip, ends[0], scale, pattern);
    DrawPatternLine(stroke, tip, ends[1], scale, pattern);
    if (arrow.Closed)
        DrawPatternLine(stroke, ends[0], ends[1], scale, pattern);
}

TRect LineFillArea(const TRect& bounds, int thickness)
{
    const int left = bounds.Left - thickness / 2;
    const int top = bounds.Top - thickness / 2;
    // Odd thickness puts the spare pixel right and below: 10..20 with thickness 3 becomes 9..22.
    return {left, top, left + bounds.Right - bounds.Left + thickness, top + bounds.Bottom - bounds.Top + thickness};
}
