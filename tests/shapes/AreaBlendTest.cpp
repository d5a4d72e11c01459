// BACKGROUND's painter: the boundary points of rectangular and circular
// areas, the blend of their colours, the offsets of the test kinds, and the
// areas a frame's special text makes.
#include "shapes/AreaBlend.h"

#include "toolkit/ColorTimeGeometry.h"
#include "support/PixelColours.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

TEST(AreaBlend, GeometricRoutines)
{
    // The line through c and q crosses the side between a and b.
    EXPECT_EQ(CrossPointByDistances(QPoint(0, 5), QPoint(20, 5), QPoint(10, 0), QPoint(10, 10)), QPoint(10, 5));
    // Both ends on the line: no point.
    EXPECT_FALSE(CrossPointByDistances(QPoint(0, 0), QPoint(10, 0), QPoint(2, 0), QPoint(5, 0)));
    EXPECT_EQ(SegmentCrossing(QPoint(0, 5), QPoint(20, 5), QPoint(10, 0), QPoint(10, 10)), QPoint(10, 5));
    // Short of the side, or parallel: none.
    EXPECT_FALSE(SegmentCrossing(QPoint(0, 5), QPoint(8, 5), QPoint(10, 0), QPoint(10, 10)));
    EXPECT_FALSE(SegmentCrossing(QPoint(0, 0), QPoint(0, 10), QPoint(5, 0), QPoint(5, 10)));
    EXPECT_EQ(PointOnCircleToward(QPoint(10, 10), QPoint(30, 10), 5), QPoint(15, 10));
    EXPECT_FALSE(PointOnCircleToward(QPoint(10, 10), QPoint(10, 10), 5));
    EXPECT_EQ(ClampToByte(-3), 0);
    EXPECT_EQ(ClampToByte(254.5), 254);
    EXPECT_EQ(ClampToByte(300), 255);
}

TEST(AreaBlend, OneReadingAreaSpreadsItsEdgeColour)
{
    QImage image = White(40, 40);
    for (int y = 10; y <= 29; ++y)
        for (int x = 10; x <= 29; ++x)
            image.setPixel(x, y, (x == 10 || x == 29 || y == 10 || y == 29) ? 0xFFFF0000u : 0xFF00FF00u);
    BlendAreaColours(image, TRect{0, 0, 40, 40}, TBlendSettings(), {TObjRect(TRect{10, 10, 29, 29}, false, false, 0.02, 0)});
    EXPECT_EQ(Rgb(image, 0, 20), 0xFF0000u);
    EXPECT_EQ(Rgb(image, 39, 39), 0xFF0000u);
    // Inside the reading area nothing changes.
    EXPECT_EQ(Rgb(image, 20, 20), 0x00FF00u);
}

TEST(AreaBlend, OwnColoursBlendByDistanceAndDoNotProtect)
{
    QImage image = White(60, 10);
    const TColor red = MakeColor(255, 0, 0);
    const TColor blue = MakeColor(0, 0, 255);
    const std::vector<TObjRect> areas{TObjRect(TRect{0, 0, 9, 9}, true, false, 0.1, red),
                                      TObjRect(TRect{50, 0, 59, 9}, true, false, 0.1, blue)};
    BlendAreaColours(image, TRect{0, 0, 60, 10}, TBlendSettings(), areas);
    const QColor left = QColor::fromRgb(image.pixel(12, 5));
    const QColor middle = QColor::fromRgb(image.pixel(29, 5));
    const QColor right = QColor::fromRgb(image.pixel(47, 5));
    EXPECT_GT(left.red(), left.blue());
    EXPECT_GT(right.blue(), right.red());
    EXPECT_NEAR(middle.red(), middle.blue(), 40);
    // An area with its own colour is blended like any other pixel.
    EXPECT_NE(Rgb(image, 5, 5), 0xFFFFFFu);
}

TEST(AreaBlend, OffsetsOfTheTestKinds)
{
    // Two own-colour areas at the same distance from the middle column: one
    // pair closer than the distance, k = 1.
    const auto paint = [](int test) {
        QImage image = White(21, 5);
        TBlendSettings settings;
        settings.Distance = 2;
        settings.Red = -100;
        settings.Test = test;
        BlendAreaColours(image, TRect{10, 0, 11, 5}, settings,
                         {TObjRect(TRect{0, 0, 2, 4}, true, false, 0.01, MakeColor(200, 200, 200)),
                          TObjRect(TRect{18, 0, 20, 4}, true, false, 0.01, MakeColor(200, 200, 200))});
        return QColor::fromRgb(image.pixel(10, 2)).red();
    };
    EXPECT_EQ(paint(kBlendNoTest), 200);
    EXPECT_EQ(paint(kBlendOdd), 100);   // k = 1 is odd
    EXPECT_EQ(paint(kBlendEven), 200);
    EXPECT_EQ(paint(kBlendMore), 200);  // 1 is not more than 2 / 2
    EXPECT_EQ(paint(kBlendFewer), 200); // nor fewer
}

TEST(AreaBlend, CircularAreasAndAnEmptyList)
{
    QImage image = White(30, 30);
    BlendAreaColours(image, TRect{0, 0, 30, 30}, TBlendSettings(), {});
    EXPECT_EQ(Rgb(image, 0, 0), 0xFFFFFFu);
    BlendAreaColours(image, TRect{0, 0, 30, 30}, TBlendSettings(),
                     {TObjRect(TRect{10, 10, 20, 20}, true, true, 0.02, MakeColor(0, 0, 255))});
    EXPECT_EQ(Rgb(image, 0, 0), 0x0000FFu);
    // The centre itself yields no point and keeps its colour.
    EXPECT_EQ(Rgb(image, 15, 15), 0xFFFFFFu);
}

TEST(AreaBlend, FarAwayTheNearestColourStays)
{
    // Weights that make every factor vanish: the nearest area's colour.
    QImage image = White(400, 3);
    BlendAreaColours(image, TRect{390, 0, 400, 3}, TBlendSettings(),
                     {TObjRect(TRect{0, 0, 2, 2}, true, false, 100, MakeColor(255, 0, 0)),
                      TObjRect(TRect{100, 0, 102, 2}, true, false, 100, MakeColor(0, 0, 255))});
    EXPECT_EQ(Rgb(image, 395, 1), 0x0000FFu);
}

TEST(AreaBlend, AreasOfASpecialText)
{
    const TColorParser parse = [](const QString& text) { return HexToColor(text); };
    const TRect frame{100, 100, 199, 199};
    const std::vector<TObjRect> plain = BackgroundAreas(frame, QString(), parse);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_FALSE(plain[0].OwnColour);
    EXPECT_DOUBLE_EQ(plain[0].Weight, 0.02);

    const std::vector<TObjRect> weighted = BackgroundAreas(frame, QStringLiteral("@$5"), parse);
    ASSERT_EQ(weighted.size(), 1u);
    EXPECT_TRUE(weighted[0].Circle);
    EXPECT_DOUBLE_EQ(weighted[0].Weight, 0.05);

    const std::vector<TObjRect> areas = BackgroundAreas(frame, QStringLiteral("!#FF0000%10#0000FF%20@"), parse);
    ASSERT_EQ(areas.size(), 2u); // "!": the frame itself is painted too
    EXPECT_TRUE(areas[0].OwnColour);
    EXPECT_FALSE(areas[0].Circle);
    EXPECT_EQ(areas[0].Colour, MakeColor(255, 0, 0));
    EXPECT_EQ((TRect{areas[0].Left, areas[0].Top, areas[0].Right, areas[0].Bottom}), (TRect{90, 90, 209, 209}));
    EXPECT_TRUE(areas[1].Circle);
    EXPECT_EQ(areas[1].Colour, MakeColor(0, 0, 255));
    EXPECT_EQ(areas[1].Left, 80);
    EXPECT_DOUBLE_EQ(areas[1].Weight, 0.02);

    const std::vector<TObjRect> withMain = BackgroundAreas(frame, QStringLiteral("#00FF00$7"), parse);
    ASSERT_EQ(withMain.size(), 2u);
    EXPECT_FALSE(withMain[0].OwnColour);
    EXPECT_DOUBLE_EQ(withMain[1].Weight, 0.07);
    EXPECT_EQ(withMain[1].Left, 100);
}

} // namespace
