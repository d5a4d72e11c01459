/*
 * Computes in doubles and rounds to whole pixels last, halves to even, except that the scaling
 * starts from the already rounded centre.
 */
#include "images/ImageGeometry.h"

#include "toolkit/NumberText.h"

#include <cmath>

QPoint RotatePoint(QPoint p, double radians)
{
    const QPointF q = RotatePointF(QPointF(p), radians);
    return {RoundHalfEvenInt(q.x()), RoundHalfEvenInt(q.y())};
}

QPointF RotatePointF(QPointF p, double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {p.x() * c + p.y() * s, -p.x() * s + p.y() * c};
}

double PointAngle(int x1, int y1, int x2, int y2)
{
    if (x1 == x2)
        return y1 < y2 ? 90.0 : 270.0;
    // atan2 gives -180 to 180, so the negative half is moved up by 360: from (0, 0) to (1, -1) is
    // -45, returned as 315.
    double a = std::atan2(double(y2) - y1, double(x2) - x1) * 180.0 / 3.14159265358979323846;
    if (a < 0)
        a += 360;
    return a;
}

QPoint RectCenter(const TRect& rect)
{
    return {RoundHalfEvenInt(rect.Left + (rect.Right - rect.Left) / 2.0),
            RoundHalfEvenInt(rect.Top + (rect.Bottom - rect.Top) / 2.0)};
}

TRect ScaleRectAroundCenter(const TRect& rect, double percentX, double percentY)
{
    // The range 0..5 has its centre at 2.5, rounded to 2; at 200 % the half width is 5, giving
    // -3..7.
    const QPoint c = RectCenter(rect);
    const double hx = (rect.Right - rect.Left) / 2.0 * percentX / 100;
    const double hy = (rect.Bottom - rect.Top) / 2.0 * percentY / 100;
    return {RoundHalfEvenInt(c.x() - hx), RoundHalfEvenInt(c.y() - hy), RoundHalfEvenInt(c.x() + hx),
            RoundHalfEvenInt(c.y() + hy)};
}
