// The geometry helpers of the drawing directives, as tables of their cases.
#include "shapes/ShapeGeometry.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pins the rounding, sign and direction rules of the geometry helpers by feeding them small
// literal inputs and comparing the results with values worked out by hand. The tests share no
// state, so they can run in any order, and only the rhombus test paints, on an image of its own.
// Coordinates are pixels with y growing downwards, which decides how the expected signs and turns
// read.
constexpr double kPi = 3.14159265358979323846;

TEST(ShapeGeometry, RotationsRoundTheTurnedOffset)
{
    // A positive angle turns anticlockwise as seen on the screen, so a quarter turn takes right to
    // up. The floating-point cosine of kPi / 2 is not exactly 0; rounding removes the remainder.
    EXPECT_EQ(RotatePoint(QPoint(10, 0), kPi / 2), QPoint(0, -10));
    // The offset is rounded before the centre is added: (0.707, -0.707) to (1, -1).
    EXPECT_EQ(RotatePointAround(QPoint(11, 10), QPoint(10, 10), kPi / 4), QPoint(11, 9));
    EXPECT_EQ(RotatePointAround(QPoint(20, 10), QPoint(10, 10), kPi), QPoint(0, 10));
}

TEST(ShapeGeometry, CentresAndScaling)
{
    EXPECT_EQ(RectCenter(TRect{0, 0, 5, 5}), QPoint(2, 2)); // 2.5 to the even 2
    EXPECT_EQ(RectCenter(TRect{0, 0, 7, 7}), QPoint(4, 4)); // 3.5 to the even 4
    EXPECT_EQ(RectFCenter(QRectF(1, 2, 3, 4)), QPointF(2.5, 4));
    // The percentages are width first, then height: 100 x 50 becomes 50 x 100 around (50, 25).
    // TRect gives edges and QRectF a size, so both expectations describe the same box.
    EXPECT_EQ(ScaleRectAroundCenter(TRect{0, 0, 100, 50}, 50, 200), (TRect{25, -25, 75, 75}));
    EXPECT_EQ(ScaleRectFAroundCenter(QRectF(0, 0, 100, 50), 50, 200), QRectF(25, -25, 50, 100));
    // Sizes alone decide, not positions, and an equal size still fits.
    EXPECT_TRUE(RectFitsIn(TRect{5, 5, 10, 10}, TRect{0, 0, 5, 5}));
    EXPECT_FALSE(RectFitsIn(TRect{0, 0, 6, 5}, TRect{0, 0, 5, 5}));
}

TEST(ShapeGeometry, AnglesTable)
{
    struct Case {
        int x1, y1, x2, y2;
        double degrees;
    };
    // Degrees run clockwise from the positive x axis, so down is 90. Identical points give 270,
    // not 0.
    const Case cases[] = {{0, 0, 0, 5, 90}, {0, 0, 0, -5, 270}, {3, 3, 3, 3, 270}, {0, 0, -5, 0, 180},
                          {0, 0, 5, -5, 315}, {0, 0, 5, 5, 45}, {0, 0, 5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PointAngle(c.x1, c.y1, c.x2, c.y2), c.degrees) << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(PointAngleF(c.x1, c.y1, c.x2, c.y2), c.degrees) << c.x2 << "," << c.y2;
    }
}

TEST(ShapeGeometry, DistanceMetrics)
{
    EXPECT_DOUBLE_EQ(PointDistance(QPoint(0, 0), QPoint(3, 4), 0), 5);
    EXPECT_DOUBLE_EQ(PointDistance(QPoint(0, 0), QPoint(3, 4), 1), 7);
    EXPECT_NEAR(PointDistance(QPoint(0, 0), QPoint(3, 4), 2), 5.5843, 1e-4);
    EXPECT_DOUBLE_EQ(PointDistance(QPoint(0, 0), QPoint(3, 4), 7), 0);
    EXPECT_DOUBLE_EQ(PointDistanceF(QPointF(0.5, 0), QPointF(0.5, -2), 1), 2);
}

TEST(ShapeGeometry, OrientationAndTriangles)
{
    EXPECT_EQ(OrientationSign(0, 0, 10, 0, 0, 10), 1);
    EXPECT_EQ(OrientationSign(0, 0, 10, 0, 0, -10), -1);
    EXPECT_EQ(OrientationSign(0, 0, 10, 0, 20, 0), 0);
    // A point is inside when its orientation signs against the three sides agree; (20, 20) gets
    // both +1 and -1.
    EXPECT_TRUE(PointInTriangle(2, 2, 0, 0, 10, 0, 0, 10));
    EXPECT_FALSE(PointInTriangle(20, 20, 0, 0, 10, 0, 0, 10));
    // On an edge of a proper triangle one sign is 0.
    EXPECT_FALSE(PointInTriangle(5, 0, 0, 0, 10, 0, 0, 10));
    // Three collinear corners: every point of their line is inside.
    EXPECT_TRUE(PointInTriangle(30, 0, 0, 0, 10, 0, 20, 0));
}

TEST(ShapeGeometry, OffsetSegmentsTable)
{
    struct Case {
        int x1, y1, x2, y2;
        double d;
        bool side;
        TRect expected;
    };
    // A side of true is the right hand of the direction of travel, so reversing a segment moves
    // the offset across. The expected TRect holds start and end in that direction and may have its
    // right below its left.
    const Case cases[] = {
        {0, 0, 10, 0, 3, true, {0, 3, 10, 3}},
        {0, 0, 10, 0, 3, false, {0, -3, 10, -3}},
        {10, 0, 0, 0, 3, true, {10, -3, 0, -3}},
        // Vertical: downwards the right-hand side is towards smaller x.
        {0, 0, 0, 10, 2, true, {-2, 0, -2, 10}},
        {0, 10, 0, 0, 2, true, {2, 10, 2, 0}},
        // 45 degrees: each offset component rounded on its own (2.12 to 2).
        {0, 0, 10, 10, 3, true, {-2, 2, 8, 12}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OffsetSegment(c.x1, c.y1, c.x2, c.y2, c.d, c.side), c.expected) << c.x1 << "," << c.y1 << " " << c.side;
}

TEST(ShapeGeometry, ArrowHeadSpokes)
{
    // The second point is the tip and the spoke on the left of the travel comes first. At 45
    // degrees a length of 5 gives 3.54 on each axis, hence (6, -4).
    const auto spokes = ArrowHead(QPoint(0, 0), QPoint(10, 0), 5, 45);
    EXPECT_EQ(spokes[0], QPoint(6, -4));
    EXPECT_EQ(spokes[1], QPoint(6, 4));
    const auto down = ArrowHead(QPoint(0, 0), QPoint(0, 10), 4, 90);
    EXPECT_EQ(down[0], QPoint(4, 10));
    EXPECT_EQ(down[1], QPoint(-4, 10));
}

TEST(ShapeGeometry, CeilingAndThousandths)
{
    EXPECT_EQ(CeilInt(2.0), 2);
    EXPECT_EQ(CeilInt(2.1), 3);
    EXPECT_EQ(CeilInt(-1.5), -1);
    // NaN becomes 0 and a value past the integers stops at the largest int, because a plain cast
    // of either is undefined.
    EXPECT_EQ(CeilInt(std::nan("")), 0);
    EXPECT_EQ(CeilInt(1e300), 2147483647);
    EXPECT_DOUBLE_EQ(ThousandthsToReal(1500), 1.5);
}

TEST(ShapeGeometry, RhombusThroughTheMiddlesOfTheSides)
{
    EXPECT_EQ(RhombusPoints(0, 0, 10, 10), QPolygon({QPoint(4, 0), QPoint(9, 4), QPoint(4, 9), QPoint(0, 4)}));
    // Drawn with a one-pixel pen, its four corners are the extreme pixels.
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the white probes below depend on this fill.
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        DrawRhombus(painter, 0, 0, 10, 10);
    }
    for (const QPoint corner : {QPoint(4, 0), QPoint(9, 4), QPoint(4, 9), QPoint(0, 4)})
        EXPECT_EQ(image.pixel(corner) & 0xFFFFFFu, 0u) << corner.x() << "," << corner.y();
    for (const QPoint outside : {QPoint(10, 4), QPoint(4, 10), QPoint(0, 0), QPoint(9, 9)})
        EXPECT_EQ(image.pixel(outside) & 0xFFFFFFu, 0xFFFFFFu) << outside.x() << "," << outside.y();
}

} // namespace
