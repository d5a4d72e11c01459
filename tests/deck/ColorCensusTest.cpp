/*
 * Checks that a colour's brightness is graded as a percentage and that the most frequent colour of
 * an image area is found within a brightness band. The limits of the band are read on that same 0
 * to 100 scale.
 */
#include "deck/ColorCensus.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorCensus, Brightness)
{
    EXPECT_EQ(ColorBrightness(MakeColor(0, 0, 0)), 0);
    EXPECT_EQ(ColorBrightness(MakeColor(255, 10, 10)), 100);
    EXPECT_EQ(ColorBrightness(MakeColor(128, 0, 0)), 50);
    EXPECT_EQ(ColorBrightness(MakeColor(0, 0, 64)), 25);
}

TEST(ColorCensus, MostFrequentWithinTheBand)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));             // 12 white
    picture.setPixel(0, 0, qRgb(10, 10, 10));
    picture.setPixel(1, 0, qRgb(10, 10, 10));
    picture.setPixel(2, 0, qRgb(128, 0, 0));
    picture.setPixel(3, 0, qRgb(128, 0, 0));
    picture.setPixel(0, 1, qRgb(128, 0, 0));

    // The five darker pixels leave 7 white, 3 of red 128 and 2 of grey 10. A band up to 90 drops
    // white at 100, and one up to 10 also drops the red at 50.
    EXPECT_EQ(MostFrequentColor(picture, 0, 0, 4, 3, 0, 100), MakeColor(255, 255, 255));
    EXPECT_EQ(MostFrequentColor(picture, 0, 0, 4, 3, 0, 90), MakeColor(128, 0, 0));
    EXPECT_EQ(MostFrequentColor(picture, 0, 0, 4, 3, 0, 10), MakeColor(10, 10, 10));
    // Equal counts: the colour that reached it first.
    EXPECT_EQ(MostFrequentColor(picture, 0, 0, 4, 1, 0, 90), MakeColor(10, 10, 10));
    // The right and bottom edges are not counted; the area is clipped.
    EXPECT_EQ(MostFrequentColor(picture, 2, 0, 3, 1, 0, 100), MakeColor(128, 0, 0));
    EXPECT_EQ(MostFrequentColor(picture, -5, -5, 1, 1, 0, 100), MakeColor(10, 10, 10));
    // Nothing qualifies: white.
    EXPECT_EQ(MostFrequentColor(picture, 0, 0, 4, 3, 101, 200), MakeColor(255, 255, 255));
    EXPECT_EQ(MostFrequentColor(picture, 3, 3, 1, 1, 0, 100), MakeColor(255, 255, 255));
}

} // namespace
