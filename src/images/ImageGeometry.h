// Point geometry of the picture code, y pointing down: turning points about
// the origin, the direction from one point to another, the centre of a
// rectangle and its scaling about it.
#pragma once

#include "toolkit/TRect.h"

#include <QPoint>
#include <QPointF>

// (Round(x cos a + y sin a), Round(-x sin a + y cos a)), a in radians: a
// positive angle turns counter-clockwise on the screen.
QPoint RotatePoint(QPoint p, double radians);
// The same without rounding.
QPointF RotatePointF(QPointF p, double radians);
// The direction from the first point to the second in degrees 0..360
// (90 is straight down); when x1 = x2: 90 when y1 < y2, else 270.
double PointAngle(int x1, int y1, int x2, int y2);

// The rectangle's centre, halves to even.
QPoint RectCenter(const TRect& rect);
// The rectangle scaled about its centre by the percentages.
TRect ScaleRectAroundCenter(const TRect& rect, double percentX, double percentY);

inline double DegreesToRadians(double degrees) { return degrees * 3.14159265358979323846 / 180.0; }
