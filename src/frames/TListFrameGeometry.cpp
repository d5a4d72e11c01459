// The small geometry services of the frame list, on which frame groups and
// frame paths are built.
#include "frames/TListFrame.h"

#include "toolkit/GridPatterns.h"
#include "toolkit/TextOps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double NumberOr0(const QString& text)
{
    double value = 0;
    return TryDotStrToFloat(text, value) ? value : 0;
}

int Sign(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

// Succeeds only if the frame exists and all four texts are numbers. After a failure some of the
// outputs may already be set, so callers must test the result before using them.
bool TListFrame::ReadRect(int index, double& x, double& y, double& w, double& h) const
{
    const TFrame* f = Get(index);
    return f && TryDotStrToFloat(f->X, x) && TryDotStrToFloat(f->Y, y) && TryDotStrToFloat(f->W, w)
           && TryDotStrToFloat(f->H, h);
}

// A frame at x 10 with width 20 has its centre at x 20. The (0, 0) of an unreadable frame looks
// like a real centre, and the distance functions calculate with it.
QPointF TListFrame::GetCenter(int index) const
{
    double x = 0, y = 0, w = 0, h = 0;
    if (!ReadRect(index, x, y, w, h))
        return QPointF(0, 0);
    return QPointF(x + w / 2, y + h / 2);
}

// Needs only the width text, so a frame whose x is unreadable still has its width although its
// centre falls back to (0, 0).
double TListFrame::GetWidth(int index) const
{
    const TFrame* f = Get(index);
    return f ? NumberOr0(f->W) : 0;
}

double TListFrame::GetHeight(int index) const
{
    const TFrame* f = Get(index);
    return f ? NumberOr0(f->H) : 0;
}

double TListFrame::GetMaxSide(int index) const
{
    return std::max(GetWidth(index), GetHeight(index));
}

double TListFrame::CenterDistance(int a, int b) const
{
    const QPointF d = GetCenter(a) - GetCenter(b);
    return std::hypot(d.x(), d.y());
}

double TListFrame::CenterDistanceManhattan(int a, int b) const
{
    const QPointF d = GetCenter(a) - GetCenter(b);
    return std::fabs(d.x()) + std::fabs(d.y());
}

double TListFrame::DistanceToPoint(int index, QPointF point) const
{
    const QPointF d = GetCenter(index) - point;
    return std::hypot(d.x(), d.y());
}

int TListFrame::HexDistance(int a, int b, double size, bool raysOnly, bool alternative) const
{
    const THexCube ca = PixelToHex(GetCenter(a), alternative, size);
    const THexCube cb = PixelToHex(GetCenter(b), alternative, size);
    const int d1 = std::abs(ca.Q - cb.Q);
    const int d2 = std::abs(ca.S - cb.S);
    const int d3 = std::abs(ca.R - cb.R);
    // A straight ray keeps one of the three cube coordinates constant, so a pair that differs in
    // all three is off the rays.
    if (raysOnly && d1 != 0 && d2 != 0 && d3 != 0)
        return kHexOffRay;
    // The cube coordinates sum to 0, so the largest difference is the number of steps: differences
    // of 2, 1 and -3 make 3 steps.
    return std::max({d1, d2, d3});
}

bool TListFrame::OppositeInX(int current, int target, int candidate) const
{
    const double c = GetCenter(current).x();
    // With current at 50, target at 20 and candidate at 80 the signs are 1 and -1, and the product
    // is -1. A centre level with current gives 0, which is no opposite.
    return Sign(c - GetCenter(target).x()) * Sign(c - GetCenter(candidate).x()) == -1;
}

bool TListFrame::OppositeInY(int current, int target, int candidate) const
{
    const double c = GetCenter(current).y();
    return Sign(c - GetCenter(target).y()) * Sign(c - GetCenter(candidate).y()) == -1;
}

int TListFrame::FindNeighbour(int index, int direction, const QString& group) const
{
    if (direction < 1 || direction > 4)
        return -1;
    const bool vertical = direction == 1 || direction == 3;
    // For square frames 100 wide the limit is 130: the next frame at 100 is within it, the
    // diagonal one at about 141 is not. An unreadable size makes the limit 0, and no frame is
    // found.
    const double threshold = 1.3 * (vertical ? GetHeight(index) : GetWidth(index));
    const QPointF c = GetCenter(index);
    for (int i = 0; i < Count(); ++i) {
        if (Get(i)->Group != group || CenterDistance(index, i) >= threshold)
            continue;
        const QPointF ci = GetCenter(i);
        // Y grows downwards, so up means a smaller y. The strict comparisons also keep the frame
        // from finding itself.
        const bool onSide = (direction == 1 && ci.y() < c.y()) || (direction == 2 && ci.x() > c.x())
                            || (direction == 3 && ci.y() > c.y()) || (direction == 4 && ci.x() < c.x());
        if (onSide)
            return i;
    }
    return -1;
}

int TListFrame::NeighbourUp(int index, const QString& group) const
{
    return FindNeighbour(index, 1, group);
}

int TListFrame::NeighbourRight(int index, const QString& group) const
{
    return FindNeighbour(index, 2, group);
}

int TListFrame::NeighbourDown(int index, const QString& group) const
{
    return FindNeighbour(index, 3, group);
}

int TListFrame::NeighbourLeft(int index, const QString& group) const
{
    return FindNeighbour(index, 4, group);
}
