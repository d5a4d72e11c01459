// The painter of Voronoi cells: every pixel of a rectangle belongs to the
// seed at the smallest weighted distance and takes that seed's colour, a
// blend of all seed colours, or a point of the seed's own colour gradient;
// where two seeds are nearly as near, a separation is left unpainted.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TRect.h"
#include "toolkit/TVoroSeed.h"

#include <QImage>
#include <QPointF>

#include <vector>

// The most seeds VORONOI takes, and the most pixels times seeds of blended
// cells (every pixel mixes every seed): past either the line draws nothing
// and says so.
inline constexpr int kMaxVoronoiSeeds = 100000;
inline constexpr double kMaxVoronoiBlendWork = 100000000;

struct TVoronoiStyle {
    int Metric = 0;      // 0 Euclidean, 1 Manhattan, 2 Minkowski (exponent 1.5)
    bool Flat = true;    // plain cells in their seed's colour; else blends of all seeds
    bool Rgb = true;     // blends mixed in RGB; else in hue, saturation and brightness
    bool ByArea = true;  // gradient extent: the cell's farthest pixel; else the nearest other seed
    bool Global = false; // one extent for all cells: the largest (area) or smallest (seeds) of them
    int Separation = 0;  // pixels: a pixel is left when the second seed is nearer than this
};

// Paints the columns area.Left .. area.Right - 1 and rows area.Top ..
// area.Bottom - 1 that lie inside the image, opaque. A seed's weight
// divides its distances. Writes the seeds' running distances (MaxDistance,
// BestDistance). Nothing happens for no seeds. True when a blend met a
// pixel on a seed and on the blend so far at once, where neither weighs:
// that seed's own colour was taken.
bool DrawVoronoi(QImage& image, const TRect& area, std::vector<TVoroSeed>& seeds, const TVoronoiStyle& style);

// x + (y - x) * t, channel by channel (each rounded, kept to 0..255) with
// rgb, else in hue, saturation and brightness (the hue not wrapped).
TColor LerpColor(bool rgb, TColor x, TColor y, double t);
QPointF LerpPoint(QPointF p, QPointF q, double t);
