// FILL's flood fill: up to a border colour or over one surface colour,
// 4-connected, with solid and patterned brushes, over areas of any size.
#include "shapes/FloodFill.h"
#include "support/PixelColours.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// TColor keeps red in its low byte, whereas Rgb gives red in the high one; black and white read
// the same in both orders.
constexpr TColor kBlackColour = 0;
constexpr TColor kWhiteColour = 0xFFFFFF;

// A white picture with a black square outline from 5 to 14.
QImage Boxed()
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // A one-pixel pen draws one pixel beyond the given width and height, so size 9 from 5 reaches
    // 14: 10 x 10 outside, 8 x 8 = 64 white pixels within.
    painter.drawRect(QRect(5, 5, 9, 9));
    return image;
}

TEST(FloodFill, BorderAndSurfaceModes)
{
    QImage inside = Boxed();
    EXPECT_EQ(FloodFill(inside, QPoint(10, 10), kBlackColour, TFloodMode::Border, QBrush(Qt::red), QPoint()), 64);
    EXPECT_EQ(Rgb(inside, 10, 10), 0xFF0000u);
    EXPECT_EQ(Rgb(inside, 6, 6), 0xFF0000u);
    EXPECT_EQ(Rgb(inside, 5, 5), 0x000000u);
    EXPECT_EQ(Rgb(inside, 2, 2), 0xFFFFFFu);

    QImage outside = Boxed();
    // The surface is white, so the fill runs round the box and stops at any other colour; the
    // white inside stays cut off by the outline.
    EXPECT_EQ(FloodFill(outside, QPoint(0, 0), kWhiteColour, TFloodMode::Surface, QBrush(Qt::blue), QPoint()),
              400 - 100);
    EXPECT_EQ(Rgb(outside, 19, 19), 0x0000FFu);
    EXPECT_EQ(Rgb(outside, 10, 10), 0xFFFFFFu);
}

TEST(FloodFill, StartsThatDoNotBelongFillNothing)
{
    QImage image = Boxed();
    const QImage before = image;
    // Starts in turn on the border itself, on a pixel not of the surface colour, left of the
    // picture, and one row below the last, 19.
    EXPECT_EQ(FloodFill(image, QPoint(5, 10), kBlackColour, TFloodMode::Border, QBrush(Qt::red), QPoint()), 0);
    EXPECT_EQ(FloodFill(image, QPoint(10, 10), kBlackColour, TFloodMode::Surface, QBrush(Qt::red), QPoint()), 0);
    EXPECT_EQ(FloodFill(image, QPoint(-1, 3), kBlackColour, TFloodMode::Border, QBrush(Qt::red), QPoint()), 0);
    EXPECT_EQ(FloodFill(image, QPoint(3, 20), kBlackColour, TFloodMode::Border, QBrush(Qt::red), QPoint()), 0);
    EXPECT_EQ(image, before);
}

TEST(FloodFill, DiagonalGapsDoNotLeak)
{
    // Pixels touching only at corners separate regions.
    QImage image(3, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // These two black pixels shut in the corner (0, 0). Stepping diagonally to (1, 1) would reach
    // all 7 white pixels instead of 1.
    image.setPixel(1, 0, 0xFF000000u);
    image.setPixel(0, 1, 0xFF000000u);
    EXPECT_EQ(FloodFill(image, QPoint(0, 0), kBlackColour, TFloodMode::Border, QBrush(Qt::red), QPoint()), 1);
    EXPECT_EQ(Rgb(image, 2, 2), 0xFFFFFFu);
}

TEST(FloodFill, HatchBrushLeavesTheGapsAsTheyWere)
{
    QImage image = Boxed();
    FloodFill(image, QPoint(10, 10), kBlackColour, TFloodMode::Border, QBrush(Qt::red, Qt::HorPattern), QPoint());
    int red = 0;
    int white = 0;
    for (int y = 6; y < 14; ++y) {
        for (int x = 6; x < 14; ++x) {
            red += Rgb(image, x, y) == 0xFF0000u;
            white += Rgb(image, x, y) == 0xFFFFFFu;
        }
    }
    // Each inner pixel must be pure red or untouched white; a blended edge would make the sum fall
    // short of 64.
    EXPECT_EQ(red + white, 64);
    EXPECT_GT(red, 0);
    EXPECT_GT(white, red);
}

TEST(FloodFill, AWholeLargePictureWithoutRecursion)
{
    // A serpentine of one-pixel corridors: the longest path a fill can take.
    QImage image(1500, 1500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    for (int x = 1; x < 1500; x += 2) {
        for (int y = 0; y < 1500; ++y)
            image.setPixel(x, y, 0xFF000000u);
        // Opens each wall at one end, bottom and top by turns: x = 1 at row 1499, x = 3 at row 0.
        // The path must run the full height of every corridor.
        image.setPixel(x, (x / 2) % 2 == 0 ? 1499 : 0, 0xFFFFFFFFu);
    }
    const qint64 filled = FloodFill(image, QPoint(0, 0), kBlackColour, TFloodMode::Border, QBrush(Qt::red), QPoint());
    // 750 even columns of 1500 pixels, plus one opening in each of the 750 walls; the last, at
    // (1499, 0), is a dead end but still counts.
    EXPECT_EQ(filled, 750 * 1500 + 750);
    EXPECT_EQ(Rgb(image, 1498, 700), 0xFF0000u);
}

} // namespace
