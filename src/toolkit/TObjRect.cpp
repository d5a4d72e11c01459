/*
 * Geometry of a pixel rectangle: its centre, sides, hit tests and enlargement. The circle test
 * relies on the rounded centre, so it can lie half a pixel off the exact one.
 */
#include "toolkit/TObjRect.h"

#include "toolkit/NumberText.h"

#include <algorithm>
#include <cmath>

QPoint TObjRect::Centre() const
{
    // Adding as doubles avoids integer overflow; edges 1 and 4 give 2.5, rounded to 2.
    return QPoint(RoundHalfEvenInt((double(Left) + Right) / 2.0),
                  RoundHalfEvenInt((double(Top) + Bottom) / 2.0));
}

std::pair<QPoint, QPoint> TObjRect::SideCorners(int side) const
{
    // Each side ends where the next begins, so sides 1 to 4 trace a closed outline.
    switch (side) {
    case 1: return {QPoint(Left, Top), QPoint(Right, Top)};
    case 2: return {QPoint(Right, Top), QPoint(Right, Bottom)};
    case 3: return {QPoint(Right, Bottom), QPoint(Left, Bottom)};
    case 4: return {QPoint(Left, Bottom), QPoint(Left, Top)};
    default: return {QPoint(0, 0), QPoint(0, 0)};
    }
}

bool TObjRect::Contains(QPoint p) const
{
    return Left <= p.x() && p.x() <= Right && Top <= p.y() && p.y() <= Bottom;
}

bool TObjRect::InsideInscribedCircle(QPoint p) const
{
    const QPoint c = Centre();
    const double radius = std::min(double(Width()), double(Height())) / 2.0;
    // The strict comparison leaves out points on the circle itself, and a zero radius holds no
    // point.
    return std::hypot(double(p.x() - c.x()), double(p.y() - c.y())) < radius;
}

TRect TObjRect::Inflated(double factor) const
{
    // The factor applies per side: edges 10 and 110 with 0.1 become 0 and 120.
    const double dx = factor * Width();
    const double dy = factor * Height();
    return TRect{RoundHalfEvenInt(Left - dx), RoundHalfEvenInt(Top - dy),
                 RoundHalfEvenInt(Right + dx), RoundHalfEvenInt(Bottom + dy)};
}
