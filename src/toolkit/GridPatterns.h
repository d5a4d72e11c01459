// Geometric tests for frames, hex grids and layouts, and two operations on
// small character grids used when label definitions generate shapes. A grid
// pattern is a text of width x height characters, row by row: cell (x, y) is
// the character at x + y * width; "0" marks an empty cell.
#pragma once

#include "toolkit/TRandom.h"

#include "toolkit/TRect.h"
#include "toolkit/TStringListD.h"

#include <QPointF>
#include <QString>

#include <vector>


// The rectangles overlap or touch.
bool RectsIntersect(const TRect& a, const TRect& b);
// x <= X <= x + w and y <= Y <= y + h for the rectangle text "x,y,w,h".
bool PointInFrameRect(QPointF point, const QString& rectText);

// Cube coordinates of a hexagon.
struct THexCube {
    int Q = 0;
    int S = 0;
    int R = 0;
    friend bool operator==(const THexCube&, const THexCube&) = default;
};
// The hexagon of the given size (flat-top unless pointy) holding the point.
THexCube PixelToHex(QPointF point, bool pointy, double size);

// The numbers 0..n-1 in random order.
std::vector<int> RandomPermutation(int n, TRandom& rng);

// The size of the largest region of cells equal to ch, connected through
// their four side neighbours; 0 when ch does not occur.
int LargestRegion(const QString& grid, int width, int height, QChar ch);

// Whether list (earlier patterns) holds the pattern or one of the variants
// the options allow: rotations (180 degrees, and 90/270 on a square grid),
// mirrors (rows reversed, each row reversed, the two diagonals on a square
// grid) and shifts of the non-empty cells to the right or downwards.
bool IsKnownVariant(const TStringListD& list, const QString& pattern, int width, int height,
                    bool rotations, bool vMirror, bool hMirror, bool diagonals, bool hShifts,
                    bool vShifts);
