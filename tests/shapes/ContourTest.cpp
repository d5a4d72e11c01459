// CONTOUR's outline drawn straight onto a picture: the curves that join the
// ends at the corners, each pair of ends joined by one curve only.
#include "shapes/Contour.h"

#include "toolkit/TRandom.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The outline of the square 50..150: top, bottom, left and right.
const std::vector<TRect> kSquare{{50, 50, 150, 50}, {50, 150, 150, 150}, {50, 50, 50, 150}, {150, 50, 150, 150}};

// The contour drawn in red on black, copying or exclusive-or-ing its pixels
// with the picture's.
QImage Drawn(const TContourStyle& style, bool exclusiveOr)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    if (exclusiveOr)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    TRandom random(1);
    DrawContour(painter, kSquare, style, [](const QString&) { return MakeColor(255, 0, 0); }, random);
    return image;
}

TEST(Contour, EachPairOfNearestEndsIsJoinedByOneCurve)
{
    // A gap of 10: the lines stop 10 short of the corners; each end's nearest
    // end is the other line's end at the same corner, and it is joined once,
    // so drawing exclusive-or leaves the curve much as drawing over gives it
    // (a curve drawn twice would wipe itself out; the raster of one curve
    // may light a pixel twice where its pieces meet).
    TContourStyle style;
    style.X = 0;
    style.Y = 0;
    style.W = 200;
    style.H = 200;
    style.Colours = QStringLiteral("#FF0000");
    style.Gap = 10;
    style.Curve = true;
    const QImage over = Drawn(style, false);
    const QImage exclusive = Drawn(style, true);
    const QRgb red = qRgb(255, 0, 0);
    // The corner boxes, short of where the lines begin.
    const QRect corners[] = {QRect(50, 50, 8, 8), QRect(143, 50, 8, 8), QRect(50, 143, 8, 8), QRect(143, 143, 8, 8)};
    for (const QRect& box : corners) {
        int curve = 0;
        int once = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                curve += over.pixel(x, y) == red ? 1 : 0;
                once += exclusive.pixel(x, y) == red ? 1 : 0;
                if (exclusive.pixel(x, y) == red) {
                    EXPECT_EQ(over.pixel(x, y), red) << x << "," << y;
                }
            }
        }
        EXPECT_GE(curve, 6) << box.x() << "," << box.y();
        EXPECT_GE(once * 10, curve * 8) << box.x() << "," << box.y() << ": " << once << " of " << curve;
    }
    // Without the C flag no curve is drawn.
    style.Curve = false;
    EXPECT_EQ(Drawn(style, false).pixel(52, 52), qRgb(0, 0, 0));
}

} // namespace
