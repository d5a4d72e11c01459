// CONTOUR's outline: the outline segments of the union of the elements
// drawn on the card (horizontal and vertical, as the deck merges them),
// drawn as nested lines of several colours, patterned, jittered, cut short
// at the corners by a gap and joined there by curves.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QString>

#include <functional>
#include <vector>

class QPainter;
class TRandom;

struct TContourStyle {
    // The area the lines are drawn in: x, y, width, height in pixels.
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    int Thickness = 0;  // of all lines together; 0 for thin lines
    int Distance = 0;   // the pattern's unit; 0 for the line width
    int Random = 0;     // the ends move by up to half of it either way
    int Gap = 0;        // the lines stop this short of their ends
    int Curves = 1;     // the nearest ends each end is joined to
    QString Colours;    // "#RRGGBB" pieces, the first innermost
    QString Pattern;    // O, D and S letters; empty for solid lines
    bool Inverted = false; // the unit grows with each line outwards
    bool Curve = false;    // the ends joined by curves
    bool Limit = false;    // the gap at most half of each line
};

// The 7-character pieces of a colour text.
QStringList ContourColours(const QString& text);

// Draws the segments (each (x1, y1, x2, y2), horizontal or vertical) with
// solid pens, the last colour widest and first, the first colour thinnest
// and last, on top. Colours are read by parseColor; the jitter draws from
// random.
void DrawContour(QPainter& painter, const std::vector<TRect>& segments, const TContourStyle& style,
                 const std::function<TColor(const QString&)>& parseColor, TRandom& random);
