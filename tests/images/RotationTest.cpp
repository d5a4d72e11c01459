// Turning pictures and the geometry of turned rectangles.
#include "ImageTestSupport.h"

#include "images/BitmapRotation.h"
#include "images/ImageGeometry.h"
#include "images/RotatedRects.h"

#include <gtest/gtest.h>

namespace {

// A w x h picture whose pixel (x, y) holds x in red and y in green.
QImage Numbered(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb(x, y, 7));
    return picture;
}

QPoint Origin(const QImage& picture, int x, int y)
{
    const quint32 p = At(picture, x, y);
    return {PixelRed(p), PixelGreen(p)};
}

TEST(Rotation, QuarterAngles)
{
    struct Case {
        double Angle;
        bool Quarter;
    };
    for (const Case c : {Case{0, true}, Case{90, true}, Case{-90, true}, Case{450, true}, Case{-720, true},
                         Case{90.5, false}, Case{45, false}, Case{30, false}})
        EXPECT_EQ(IsQuarterAngle(c.Angle), c.Quarter) << c.Angle;
}

TEST(Rotation, FastQuarterTurnsAreExact)
{
    const QImage src = Numbered(30, 20);
    struct Case {
        double Angle;
        QPoint (*Source)(int x, int y); // the source pixel that dst pixel (x, y) shows
        QSize Size;
    };
    const Case cases[] = {
        {90, [](int x, int y) { return QPoint(y, 19 - x); }, {20, 30}},
        {450, [](int x, int y) { return QPoint(y, 19 - x); }, {20, 30}},
        {-90, [](int x, int y) { return QPoint(29 - y, x); }, {20, 30}},
        {270, [](int x, int y) { return QPoint(29 - y, x); }, {20, 30}},
        {180, [](int x, int y) { return QPoint(29 - x, 19 - y); }, {30, 20}},
    };
    for (const Case& c : cases) {
        QImage dst(30, 20, QImage::Format_RGB32); // 180 keeps dst's size
        dst.fill(0xFF000000);
        RotateBitmap(src, dst, false, true, c.Angle);
        ASSERT_EQ(dst.size(), c.Size) << c.Angle;
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x)
                ASSERT_EQ(Origin(dst, x, y), c.Source(x, y)) << c.Angle << " at " << x << "," << y;
    }
}

TEST(Rotation, FastTurnSizesDstSlowTurnKeepsIt)
{
    const QImage src = Numbered(30, 20);
    QImage fast(7, 7, QImage::Format_RGB32);
    RotateQuarterTurns(src, fast, 90, true);
    EXPECT_EQ(fast.size(), QSize(20, 30));
    // The slow turn stretches src onto dst's turned size first: 40 x 60 from 30 x 20.
    QImage slow(40, 60, QImage::Format_RGB32);
    RotateQuarterTurns(src, slow, 90, false);
    EXPECT_EQ(slow.size(), QSize(40, 60));
    EXPECT_EQ(Origin(slow, 39, 0), QPoint(0, 0));  // the top-left corner went to the top-right
    EXPECT_EQ(Origin(slow, 0, 59), QPoint(29, 19));
    // 0 stretches src onto the whole of dst.
    QImage same(60, 40, QImage::Format_RGB32);
    RotateQuarterTurns(src, same, 0, true);
    EXPECT_EQ(same.size(), QSize(60, 40));
    EXPECT_EQ(Origin(same, 59, 39), QPoint(29, 19));
    EXPECT_EQ(Origin(same, 1, 1), QPoint(0, 0));
}

TEST(Rotation, AnyAngleKeepsTheCentreAndTheBackground)
{
    // A white square in a grey frame turned by 45 into a larger destination
    // whose top-left pixel gives the background.
    QImage src(21, 21, QImage::Format_RGB32);
    src.fill(0xFF808080);
    for (int y = 5; y < 16; ++y)
        for (int x = 5; x < 16; ++x)
            src.setPixel(x, y, 0xFFFFFFFF);
    QImage dst(41, 31, QImage::Format_RGB32);
    dst.fill(0xFF0000FF);
    RotateBitmap(src, dst, false, true, 45);
    EXPECT_EQ(dst.size(), QSize(41, 31));
    EXPECT_EQ(At(dst, 20, 15), 0xFFFFFFFFu); // the centre stays white
    EXPECT_EQ(At(dst, 0, 0), 0xFF0000FFu);   // corners: dst's background
    EXPECT_EQ(At(dst, 40, 30), 0xFF0000FFu);
    // The source's background instead.
    QImage dst2(41, 31, QImage::Format_RGB32);
    dst2.fill(0xFF0000FF);
    RotateBitmapSourceBack(src, dst2, false, true, 45);
    EXPECT_EQ(At(dst2, 0, 0), 0xFF808080u);
    // Turned clockwise: a mark right of the centre goes below it.
    QImage marked(21, 21, QImage::Format_RGB32);
    marked.fill(0xFFFFFFFF);
    for (int x = 14; x < 20; ++x)
        marked.setPixel(x, 10, 0xFF000000);
    QImage turned(21, 21, QImage::Format_RGB32);
    turned.fill(0xFFFFFFFF);
    RotateBitmap(marked, turned, false, true, 89.5);
    EXPECT_LT(PixelRed(At(turned, 10, 17)), 128);
    EXPECT_EQ(At(turned, 17, 10), 0xFFFFFFFFu);
}

TEST(Rotation, ThirtyTwoBitTurns)
{
    QImage src(30, 20, QImage::Format_ARGB32);
    src.fill(0xFF20C040);
    QImage dst;
    RotateBitmap32Copy(src, dst, 90);
    EXPECT_EQ(dst.size(), QSize(20, 30));
    EXPECT_EQ(At(dst, 10, 15), 0xFF20C040u);
    RotateBitmap32Copy(src, dst, 45);
    EXPECT_EQ(dst.size(), QSize(35, 35)); // Round(50 / sqrt 2 * 2 / 2 ...) = 35.36 -> 35
    EXPECT_EQ(At(dst, 0, 0), 0u);          // outside the picture: transparent
    EXPECT_EQ(At(dst, 17, 17), 0xFF20C040u);
    // Not enlarged, keeping an outer colour.
    QImage kept = src;
    RotateBitmap32(kept, false, true, 45, 0xFF112233);
    EXPECT_EQ(kept.size(), QSize(30, 20));
    EXPECT_EQ(At(kept, 0, 0), 0xFF112233u);
}

TEST(Rotation, Rotate180InPlace)
{
    QImage picture = Numbered(3, 2);
    RotateBitmap180(picture);
    EXPECT_EQ(Origin(picture, 0, 0), QPoint(2, 1));
    EXPECT_EQ(Origin(picture, 2, 1), QPoint(0, 0));
}

TEST(RotatedRects, Bounds)
{
    struct Case {
        TRect Rect;
        double Angle;
        TRect Expected;
    };
    const Case cases[] = {
        {{0, 0, 100, 50}, 0, {0, 0, 100, 50}},
        {{0, 0, 100, 50}, 90, {25, -24, 75, 75}}, // -25 + 1e-9 truncates towards zero
        {{10, 20, 110, 70}, 180, {10, 20, 110, 70}},
        {{0, 0, 100, 100}, 45, {-20, -20, 120, 120}}, // half diagonal 70.71
        {{0, 0, 0, 0}, 30, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotatedRectBounds(c.Rect, c.Angle), c.Expected) << c.Angle;
    EXPECT_EQ(ShiftRect({1, 2, 3, 4}, 10, -1), (TRect{11, 1, 13, 3}));
}

TEST(RotatedRects, Fitting)
{
    EXPECT_EQ(FitRotatedRect({0, 0, 100, 100}, {0, 0, 100, 50}, 0), (TRect{0, 25, 100, 75}));
    // At 90 the box is 50 x 99 (its top truncated towards zero).
    EXPECT_EQ(FitRotatedRect({0, 0, 100, 100}, {0, 0, 100, 50}, 90), (TRect{24, 0, 75, 100}));
    // An odd spare length: the extra pixel comes off the far side.
    EXPECT_EQ(FitRotatedRect({0, 0, 101, 50}, {0, 0, 100, 100}, 0), (TRect{25, 0, 75, 50}));
    EXPECT_EQ(FitRotatedRect({0, 0, 100, 0}, {0, 0, 10, 10}, 0), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(FitRotatedRect({0, 0, 100, 100}, {0, 0, 10, 0}, 0), (TRect{0, 0, 0, 0}));

    // 300 x 150 pixels at 300 dpi shown at 150 dpi: 150 x 75 about the target's centre.
    EXPECT_EQ(FitRotatedRectAtDpi({0, 0, 100, 100}, {0, 0, 300, 150}, 300, false, false, false, false, 150, 0),
              (TRect{-25, 12, 125, 88}));
    // Aligned to the target's left and bottom edges.
    EXPECT_EQ(FitRotatedRectAtDpi({0, 0, 100, 100}, {0, 0, 300, 150}, 300, true, true, false, false, 150, 0),
              (TRect{0, 24, 150, 100}));
    EXPECT_EQ(FitRotatedRectAtDpi({0, 0, 100, 100}, {0, 0, 300, 150}, 300, false, false, true, true, 150, 0),
              (TRect{-50, 0, 100, 76}));
}

TEST(ImageGeometry, PointsAndAngles)
{
    EXPECT_EQ(RotatePoint(QPoint(1, 0), DegreesToRadians(90)), QPoint(0, -1));
    EXPECT_EQ(RotatePoint(QPoint(10, 0), DegreesToRadians(45)), QPoint(7, -7));
    EXPECT_DOUBLE_EQ(PointAngle(0, 0, 5, 0), 0);
    EXPECT_DOUBLE_EQ(PointAngle(0, 0, 0, 5), 90);
    EXPECT_DOUBLE_EQ(PointAngle(0, 0, 0, -5), 270);
    EXPECT_DOUBLE_EQ(PointAngle(3, 3, 3, 3), 270);
    EXPECT_DOUBLE_EQ(PointAngle(0, 0, -5, 0), 180);
    EXPECT_NEAR(PointAngle(0, 0, 5, -5), 315, 1e-9);
}

} // namespace
