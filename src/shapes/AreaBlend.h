// The painter behind BACKGROUND: every pixel of a rectangle that lies
// outside the colour-reading areas takes a blend of the colours at the
// nearest boundary point of each area (an area's own colour, or the card's
// colour there), each fading with its distance by the area's weight. Also
// the areas BACKGROUND makes of its frames.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TObjRect.h"
#include "toolkit/TRect.h"
#include "toolkit/TVoroSeed.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

// The point of the side a..b weighted by the distances of a and b from the
// line through c and q (where that line crosses the side when a and b lie
// on either side of it); none when both lie on the line.
std::optional<QPoint> CrossPointByDistances(QPoint c, QPoint q, QPoint a, QPoint b);
// Where the segment c..q crosses the segment a..b (ends included); none
// when they do not cross or run parallel.
std::optional<QPoint> SegmentCrossing(QPoint c, QPoint q, QPoint a, QPoint b);
// The point at the radius from q towards c; none when c is q.
std::optional<QPoint> PointOnCircleToward(QPoint q, QPoint c, double radius);
// Rounded, then kept within 0..255.
int ClampToByte(double value);

// How the offsets of BACKGROUND are applied: only where the pairs of
// boundary points at about the same distance (less than the distance
// argument apart) are more than half of them (S), fewer (I), an even
// number (N) or an odd one (O); never for kind 0.
enum TBlendTest { kBlendNoTest, kBlendMore, kBlendFewer, kBlendEven, kBlendOdd };

struct TBlendSettings {
    double Distance = 0;
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    int Test = kBlendNoTest;
    int Metric = 0; // 0 Euclidean, 1 Manhattan, 2 Minkowski
};

// Repaints the columns left..left + width - 1 and rows top..top + height - 1
// (within the image); nothing for an empty list of areas.
void BlendAreaColours(QImage& image, const TRect& rect, const TBlendSettings& settings,
                      const std::vector<TObjRect>& areas);

// The areas of one frame (pixels, edges inclusive) by its special text: the
// frame itself reading its colours (not with "!"), a circle with "@", and a
// coloured area per "#RRGGBB" piece, grown by "%" percent of the frame,
// weighted by "$" hundredths (2 without), a circle with a trailing "@".
std::vector<TObjRect> BackgroundAreas(const TRect& frame, const QString& special, const TColorParser& parseColor);
