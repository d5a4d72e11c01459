// Colour conversions, Lab distance and its shared cache, colour rules,
// grey conversions and colour measures of an area.
#include "ImageTestSupport.h"

#include "images/ColorMath.h"
#include "images/ColorStatistics.h"
#include "platform/LabColors.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

namespace {

// Pins colour arithmetic to numbers worked out by hand, so that a change of rounding, channel
// order or clamping shows as a failed comparison. The tests hand constants or tiny pictures to
// free functions and share no data of their own, so their order does not matter. The cached Lab
// conversion is held against the direct one, first on one thread and then on eight. Several
// expected values sit exactly on a half, where rounding to the even integer differs from rounding
// up.
TEST(ColorMath, RgbToHsb)
{
    struct Case {
        TColor Colour;
        double Hue, Saturation, Brightness;
    };
    const Case cases[] = {
        {MakeColor(128, 128, 128), 0, 0, 128 * 100.0 / 255},
        {MakeColor(255, 0, 0), 0, 100, 100},
        {MakeColor(0, 0, 255), 240, 100, 100},
        {MakeColor(0, 255, 0), 120, 100, 100},
        {MakeColor(255, 0, 128), 360 - 128 * 60.0 / 255, 100, 100}, // negative, raised by 360
        {MakeColor(0, 0, 0), 0, 0, 0},
    };
    for (const Case& c : cases) {
        const THsb hsb = RGBToHSB(c.Colour);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, which lets the table give
        // expected values as expressions such as 128 * 100.0 / 255.
        EXPECT_DOUBLE_EQ(hsb.Hue, c.Hue) << std::hex << c.Colour;
        EXPECT_DOUBLE_EQ(hsb.Saturation, c.Saturation);
        EXPECT_DOUBLE_EQ(hsb.Brightness, c.Brightness);
    }
    EXPECT_EQ(ColorHue(MakeColor(0, 0, 255)), 240);
    EXPECT_EQ(ColorSaturation(MakeColor(255, 128, 128)), 50); // 127 * 100 / 255 = 49.8
}

TEST(ColorMath, HsbToRgb)
{
    EXPECT_EQ(HSBToRGB({0, 0, 50}), (TRgbTriple{128, 128, 128}));  // Round(127.5)
    EXPECT_EQ(HSBToRGB({0, 100, 100}), (TRgbTriple{255, 0, 0}));
    EXPECT_EQ(HSBToRGB({240, 100, 100}), (TRgbTriple{0, 0, 255}));
    EXPECT_EQ(HSBToRGB({360, 100, 100}), (TRgbTriple{255, 0, 255})); // i = 6: the last case
    // Saturation 50 puts the lowest channel at 127.5, rounded to 128; hue 30 is halfway up to 255,
    // so green is 191.25, rounded to 191.
    EXPECT_EQ(HSBToRGB({30, 50, 100}), (TRgbTriple{255, 191, 128}));
    // The way back recovers these colours exactly because THsb holds fractions; whole-number hue
    // or saturation would lose single steps.
    for (const TColor c : {MakeColor(12, 200, 99), MakeColor(250, 3, 77), MakeColor(40, 40, 41)}) {
        const TRgbTriple back = HSBToRGB(RGBToHSB(c));
        EXPECT_EQ(RGBTripleToColor(back), c);
    }
    // A TColor keeps red in its lowest byte, so 0x102030 has red 0x30 and blue 0x10, the reverse
    // of a QImage pixel.
    EXPECT_EQ(ColorToRGBTriple(0xFF102030), (TRgbTriple{0x30, 0x20, 0x10})); // high byte ignored
}

TEST(ColorMath, LabValuesAndDistance)
{
    const TLab white = RgbToLab(255, 255, 255);
    // The four-digit matrix leaves white a hundredth off neutral.
    EXPECT_NEAR(white.L, 100, 0.02);
    EXPECT_NEAR(white.A, 0, 0.02);
    EXPECT_NEAR(white.B, 0, 0.02);
    const TLab red = RgbToLab(255, 0, 0);
    EXPECT_NEAR(red.L, 53.24, 0.01);
    EXPECT_NEAR(red.A, 80.09, 0.05);
    EXPECT_NEAR(red.B, 67.20, 0.05);
    EXPECT_EQ(RgbToLab(0, 0, 0), (TLab{0, 0, 0}));
    // Halfway distances round to the even integer.
    EXPECT_EQ(ColorTripleDistance({0, 0, 0}, {2.5f, 0, 0}), 2);
    EXPECT_EQ(ColorTripleDistance({0, 0, 0}, {3.5f, 0, 0}), 4);
    // The differences are 3, 4 and 0, so the distance is sqrt(9 + 16) = 5.
    EXPECT_EQ(ColorTripleDistance({1, 2, 3}, {4, 6, 3}), 5);
    EXPECT_EQ(ColorTripleDistance(RgbToLab(0, 0, 0), white), 100);
}

TEST(ColorMath, LabCacheGivesTheComputedValues)
{
    EXPECT_EQ(CachedRgbToLab(255, 255, 255), RgbToLab(255, 255, 255));
    EXPECT_EQ(CachedRgbToLab(255, 255, 255), RgbToLab(255, 255, 255)); // the second time from the cache
    // Threads asking for the same colours at once all get the computed values.
    std::vector<std::thread> threads;
    // One counter per thread: no two threads write the same element, so the counting needs no
    // lock.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 20000; ++i) {
                // The three channels repeat after 256 steps, so a thread asks for its 256 colours
                // about 78 times and most of its calls can be met from the cache.
                const int r = (i * 7 + t) % 256;
                const int g = (i * 13) % 256;
                const int b = (i * 31) % 256;
                if (!(CachedRgbToLab(quint8(r), quint8(g), quint8(b)) == RgbToLab(r, g, b)))
                    ++wrong[size_t(t)];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::accumulate(wrong.begin(), wrong.end(), 0), 0);
}

TEST(ColorMath, ColorRules)
{
    struct Case {
        QString Text;
        bool Set; // ParseColorSet rather than ParseColorDelta
        QString Colour;
        std::array<int, 3> Values;
    };
    const Case cases[] = {
        {QStringLiteral("#102030+10-5"), false, QStringLiteral("#102030"), {10, -5, 0}},
        {QStringLiteral("#FF0000"), false, QStringLiteral("#FF0000"), {0, 0, 0}},
        {QStringLiteral("#FF00007+1+2+3+4"), false, QStringLiteral("#FF0000"), {1, 2, 3}}, // before the sign, a fourth: ignored
        {QStringLiteral("#FF0000-12x+3"), false, QStringLiteral("#FF0000"), {12, 3, 0}},  // unreadable: its digits, unsigned
        {QStringLiteral("#FF0000-x"), false, QStringLiteral("#FF0000"), {0, 0, 0}},
        {QStringLiteral("#12"), false, QStringLiteral("#12"), {0, 0, 0}},
        {QStringLiteral("#102030=10==50"), true, QStringLiteral("#102030"), {10, -1, 50}},
        {QStringLiteral("#102030=10"), true, QStringLiteral("#102030"), {10, -1, -1}},
        {QStringLiteral("#102030"), true, QStringLiteral("#102030"), {-1, -1, -1}},
        {QStringLiteral("#102030=7a=1=2=3"), true, QStringLiteral("#102030"), {7, 1, 2}},
    };
    for (const Case& c : cases) {
        // The two parsers differ in what a missing value becomes: 0 for a delta, meaning no
        // change, and -1 for a set, since 0 is itself a value that can be set.
        const TColorRule rule = c.Set ? ParseColorSet(c.Text) : ParseColorDelta(c.Text);
        EXPECT_EQ(rule.Color, c.Colour) << c.Text.toStdString();
        EXPECT_EQ(rule.Values, c.Values) << c.Text.toStdString();
    }
}

TEST(ColorMath, SteppedRounding)
{
    EXPECT_EQ(TruncToStep(17, 5), 15);
    // The remainder is dropped towards zero, so -17 gives -15 and not -20.
    EXPECT_EQ(TruncToStep(-17, 5), -15);
    EXPECT_EQ(TruncToStep(17, 0), 0);
    EXPECT_DOUBLE_EQ(RoundToStep(false, 12.5, 5), 10);  // Round(2.5) = 2
    EXPECT_DOUBLE_EQ(RoundToStep(false, 17.5, 5), 20);
    EXPECT_DOUBLE_EQ(RoundToStep(false, 2, 5), 0);
    // 2 / 5 rounds to 0 steps; with the flag true the result is one whole step instead.
    EXPECT_DOUBLE_EQ(RoundToStep(true, 2, 5), 5);
    EXPECT_EQ(PercentOf255(128), 50);
    EXPECT_EQ(PercentOf255(255), 100);
}

TEST(ColorMath, GreyConversions)
{
    QImage picture = RowPicture({0xFF64C832, 0x80FF0000});
    GrayscaleBitmap(picture);
    // 0.3 * 100 + 0.59 * 200 + 0.11 * 50 = 153.5 -> 154; red alone 76.5 -> 76.
    EXPECT_EQ(At(picture, 0, 0), 0xFF9A9A9Au);
    EXPECT_EQ(At(picture, 1, 0), 0x804C4C4Cu);
    QImage picture32 = RowPicture({0xFF64C832, 0x80FF0000});
    // The integer weights 61, 174 and 21 add up to 256 and the division truncates, so this result
    // differs from GrayscaleBitmap's: 163 against 154 for the same pixel.
    GrayscaleBitmap32(picture32);
    // (61 * 100 + 174 * 200 + 21 * 50) div 256 = 163; (61 * 255) div 256 = 60.
    EXPECT_EQ(At(picture32, 0, 0), 0xFFA3A3A3u);
    EXPECT_EQ(At(picture32, 1, 0), 0x803C3C3Cu);
}

TEST(ColorMath, ShareAndBoundsByLabDistance)
{
    QImage picture = FilledPicture(4, 3, 0xFFFFFFFF, QImage::Format_RGB32);
    picture.setPixel(1, 1, qRgb(250, 0, 0)); // near red
    picture.setPixel(2, 1, qRgb(255, 0, 0));
    const TColor red = MakeColor(255, 0, 0);
    EXPECT_DOUBLE_EQ(ColorShareInRect(picture, {0, 0, 4, 3}, red, 0), 1.0 / 12);
    EXPECT_DOUBLE_EQ(ColorShareInRect(picture, {0, 0, 4, 3}, red, 5), 2.0 / 12);
    // Clipping leaves columns 0 to 2 of row 1: one white pixel and two reds. The share is taken of
    // these three pixels, not of the rectangle asked for.
    EXPECT_DOUBLE_EQ(ColorShareInRect(picture, {-10, 1, 3, 2}, red, 5), 2.0 / 3); // clipped
    EXPECT_DOUBLE_EQ(ColorShareInRect(picture, {5, 5, 9, 9}, red, 5), 0.0);

    const TColor white = MakeColor(255, 255, 255);
    // Right and bottom of the result name the last differing pixel, 2 and 1, while those of the
    // searched area lie one past its end.
    EXPECT_EQ(ContentBoundsLab(picture, 0, 0, 4, 3, 0, white), (TRect{1, 1, 2, 1}));
    EXPECT_EQ(ContentBoundsLab(picture, 2, 0, 4, 3, 0, white), (TRect{2, 1, 2, 1}));
    // Nothing differs: the rectangle stays inverted.
    EXPECT_EQ(ContentBoundsLab(picture, 0, 0, 4, 1, 0, white), (TRect{4, 1, 0, 0}));
}

} // namespace
