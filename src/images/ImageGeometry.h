// Point geometry of the picture code, y pointing down: turning points about
// the origin and the direction from one point to another.
#pragma once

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

inline double DegreesToRadians(double degrees) { return degrees * 3.14159265358979323846 / 180.0; }
