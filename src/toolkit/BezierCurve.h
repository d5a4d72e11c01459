// Cubic Bezier curves as lists of real points: flattening a curve into
// points along it, and picking evenly spread points from such a list.
#pragma once

#include <QPointF>

#include <array>
#include <vector>

using TBezierPointArray = std::vector<QPointF>;

// Points along the curve from p[0] to p[3] (handles p[1], p[2]): an interval
// is halved until the chords of both halves and of the whole are shorter
// than the tolerance (squared distances compared with tolerance², or with
// realTolerance itself when tolerance is 0). The curve's own end point
// follows the last point found, so it occurs twice. A tolerance that
// accepts nothing stops halving at a fixed depth.
TBezierPointArray FlattenBezier(const std::array<QPointF, 4>& p, int tolerance, double realTolerance);

// n points picked from the source: its first and last, and in between the
// points at round(i * size / (n - 1)); picks past the end take the last.
TBezierPointArray ResampleBezierPoints(const TBezierPointArray& source, int n);
