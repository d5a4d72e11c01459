// What the line-like directives (LINE, LINERECT, BEZIER, BEZIERS) read
// alike: the pattern, the arrow heads at either end and the pattern's
// scale; and how an arrow head is drawn.
#pragma once

#include "shapes/ShapeLine.h"

#include <QPoint>

class TStrokePainter;

struct TArrow {
    int Length = 0;   // pixels; below 1 no arrow
    int Angle = 45;   // degrees of each spoke off the line
    bool Closed = false;
};

struct TLineArrows {
    TArrow End;
    TArrow Start;
};

// The pattern value upper-cased and picked, expanded when wholly in braces;
// empty without the value.
QString ReadPattern(TShapeLine& line, TSlot slot);
// The arrow lengths, end slot first: converted as horizontal positions
// (remembered as the last X); absent or empty, no arrow.
void ReadArrowLengths(TShapeLine& line, TSlot endSlot, TSlot startSlot, TLineArrows& arrows);
// The spoke angles, end slot first: rounded degrees, negative for a closed
// head; absent or empty, 45 and open.
void ReadArrowAngles(TShapeLine& line, TSlot endSlot, TSlot startSlot, TLineArrows& arrows);
// The pattern's scale: the value as a width in pixels (at least 1), the
// thickness without it.
int ReadPatternScale(TShapeLine& line, TSlot slot);

// The head at tip pointing away from from: both spokes from the tip, and the
// side between their ends for a closed head, each with the pattern. Nothing
// when the two points coincide or the arrow has no length.
void DrawArrowHead(TStrokePainter& stroke, QPoint from, QPoint tip, const TArrow& arrow, int scale,
                   const QString& pattern);

// The area a line-like element repaints its fill description in: the
// bounding box grown by half the thickness on each side.
TRect LineFillArea(const TRect& bounds, int thickness);
