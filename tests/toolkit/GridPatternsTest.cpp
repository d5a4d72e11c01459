#include "toolkit/GridPatterns.h"

#include "toolkit/TRandom.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(GridPatterns, RectsIntersect)
{
    struct Case {
        TRect a, b;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true},  // sharing an edge
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false},
        {{0, 0, 10, 10}, {0, 11, 10, 20}, false},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},     // inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectsIntersect(c.a, c.b), c.hit);
        EXPECT_EQ(RectsIntersect(c.b, c.a), c.hit);
    }
}

TEST(GridPatterns, PointInFrameRect)
{
    const QString rect = QStringLiteral("1.5,2,3,4");
    EXPECT_TRUE(PointInFrameRect(QPointF(1.5, 2), rect));
    EXPECT_TRUE(PointInFrameRect(QPointF(4.5, 6), rect));
    EXPECT_FALSE(PointInFrameRect(QPointF(4.51, 6), rect));
    EXPECT_FALSE(PointInFrameRect(QPointF(1, 3), rect));
}

TEST(GridPatterns, PixelToHex)
{
    for (bool pointy : {false, true})
        for (double size : {1.0, 7.5, 40.0})
            EXPECT_EQ(PixelToHex(QPointF(0, 0), pointy, size), (THexCube{0, 0, 0}));
    const double root3 = std::sqrt(3.0);
    // Flat-top hexagons of size 10: the neighbour to the lower right.
    EXPECT_EQ(PixelToHex(QPointF(15, 5 * root3), false, 10), (THexCube{1, -1, 0}));
    // Pointy-top: the neighbour to the right and the one below right.
    EXPECT_EQ(PixelToHex(QPointF(10 * root3, 0), true, 10), (THexCube{1, -1, 0}));
    EXPECT_EQ(PixelToHex(QPointF(5 * root3, 15), true, 10), (THexCube{0, -1, 1}));
    // The cube constraint holds near a corner too.
    const THexCube c = PixelToHex(QPointF(9.9, 0.1), false, 10);
    EXPECT_EQ(c.Q + c.S + c.R, 0);
    EXPECT_EQ(PixelToHex(QPointF(3, 3), false, 0), (THexCube{0, 0, 0}));
}

TEST(GridPatterns, RandomPermutation)
{
    TRandom rng(5);
    std::vector<int> p = RandomPermutation(50, rng);
    std::vector<int> sorted = p;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(sorted[size_t(i)], i);
    EXPECT_NE(p, sorted);
    EXPECT_TRUE(RandomPermutation(0, rng).empty());
}

TEST(GridPatterns, LargestRegion)
{
    EXPECT_EQ(LargestRegion(QStringLiteral("110011"), 3, 2, QLatin1Char('1')), 4);
    EXPECT_EQ(LargestRegion(QStringLiteral("110011"), 3, 2, QLatin1Char('0')), 1);
    EXPECT_EQ(LargestRegion(QStringLiteral("110011"), 3, 2, QLatin1Char('7')), 0);
    // Diagonal neighbours do not connect.
    EXPECT_EQ(LargestRegion(QStringLiteral("1001"), 2, 2, QLatin1Char('1')), 1);
    // A grid far larger than a recursive fill could take.
    const int side = 1000;
    EXPECT_EQ(LargestRegion(QString(side * side, QLatin1Char('x')), side, side, QLatin1Char('x')),
              side * side);
    // A winding region: every other row full, joined at alternating ends.
    QString snake;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            snake += (y % 2 == 0 || (y % 4 == 1 ? x == 8 : x == 0)) ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_EQ(LargestRegion(snake, 9, 9, QLatin1Char('1')), 5 * 9 + 4);
}

TEST(GridPatterns, IsKnownVariant)
{
    struct Case {
        const char* known;
        const char* pattern;
        int w, h;
        bool rot, vm, hm, diag, hs, vs;
        bool expected;
    };
    const Case cases[] = {
        {"0001", "1000", 2, 2, false, false, false, false, false, false, false},
        {"0001", "1000", 2, 2, true, false, false, false, false, false, true},   // 180 degrees
        {"0010", "1000", 2, 2, true, false, false, false, false, false, true},   // 90 degrees on a square
        {"1000", "1000", 2, 2, false, false, false, false, false, false, true},  // itself
        // 2 x 3 (two wide, three high): the rows reversed, each row reversed.
        {"000111", "110100", 2, 3, false, true, false, false, false, false, true},
        {"011110", "101101", 2, 3, false, false, true, false, false, false, true},
        // A non-square grid is never compared with its 90-degree rotation:
        // 110000 (2 x 3) turned by 90 degrees reads 001001 as 3 x 2 cells.
        {"001001", "110000", 2, 3, true, false, false, false, false, false, false},
        // Diagonal mirrors on a square grid only.
        {"100110000", "110010000", 3, 3, false, false, false, true, false, false, true},
        // Shifts: non-empty cells move right (down) with the empty ones wrapping.
        {"011000", "110000", 3, 2, false, false, false, false, true, false, true},
        {"011000", "110000", 3, 2, false, false, false, false, false, true, false},
        {"000110", "110000", 3, 2, false, false, false, false, false, true, true},
        // A shift that would push a cell out of its row is not made.
        {"101000", "110000", 3, 2, false, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        TStringListD list;
        list.Add(QString::fromLatin1(c.known));
        EXPECT_EQ(IsKnownVariant(list, QString::fromLatin1(c.pattern), c.w, c.h, c.rot, c.vm, c.hm,
                                 c.diag, c.hs, c.vs),
                  c.expected)
            << c.known << " / " << c.pattern;
    }
}

TEST(GridPatterns, IsKnownVariantPadsShortPatterns)
{
    TStringListD list;
    list.Add(QStringLiteral("1   "));
    EXPECT_TRUE(IsKnownVariant(list, QStringLiteral("1"), 2, 2, false, false, false, false, false, false));
}

} // namespace
