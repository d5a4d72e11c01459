// COLORCHANGE's colour replacement: the tolerance at its edges in RGB and in
// HSL, the nearest of several sources, the solid and variable destinations,
// the mask and the rounded corners; and the HSL conversion it reads colours
// with.
#include "images/ColorChange.h"
#include "images/ColorMath.h"
#include "images/PngMask.h"
#include "support/PixelColours.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Colour values hold red in the low byte.
constexpr TColor Rgb(int r, int g, int b) { return MakeColor(r, g, b); }

QImage Row(std::initializer_list<QRgb> pixels)
{
    QImage image(int(pixels.size()), 1, QImage::Format_ARGB32_Premultiplied);
    int x = 0;
    for (const QRgb p : pixels)
        image.setPixel(x++, 0, p);
    return image;
}

TColorChange Change(std::vector<TColor> sources, std::vector<TColor> destinations, int level, bool rgb = true)
{
    TColorChange change;
    change.X1 = 0;
    change.Y1 = 0;
    change.X2 = 100;
    change.Y2 = 100;
    change.Level = level;
    change.UseRgb = rgb;
    change.Sources = std::move(sources);
    change.Destinations = std::move(destinations);
    return change;
}


TEST(ColorChange, HslOnItsOwnScale)
{
    const struct {
        TColor colour;
        THsl hsl;
    } cases[] = {{Rgb(255, 0, 0), {0, 255, 128}},     {Rgb(0, 255, 0), {85, 255, 128}},
                 {Rgb(0, 0, 255), {170, 255, 128}},   {Rgb(255, 255, 255), {0, 0, 255}},
                 {Rgb(0, 0, 0), {0, 0, 0}},           {Rgb(128, 64, 32), {14, 153, 80}},
                 {Rgb(10, 200, 100), {105, 231, 105}}, {Rgb(255, 0, 128), {234, 255, 128}}};
    for (const auto& c : cases) {
        EXPECT_EQ(RgbToHsl(c.colour), c.hsl) << std::hex << c.colour;
        // Back within the rounding of the scale.
        const TColor back = HslToRgb(c.hsl);
        EXPECT_LE(std::abs(ColorRed(back) - ColorRed(c.colour)), 2) << std::hex << c.colour;
        EXPECT_LE(std::abs(ColorGreen(back) - ColorGreen(c.colour)), 2) << std::hex << c.colour;
        EXPECT_LE(std::abs(ColorBlue(back) - ColorBlue(c.colour)), 2) << std::hex << c.colour;
    }
    // The hue runs round: 255 is red again.
    EXPECT_EQ(HslToRgb({255, 255, 128}), HslToRgb({0, 255, 128}));
}

TEST(ColorChange, RgbToleranceIsTheLargestChannelDifference)
{
    // Source (16, 32, 48), level 10: 10 off in one channel is replaced, 11
    // is not; the other channels may differ as much.
    QImage image = Row({qRgb(26, 32, 48), qRgb(27, 32, 48), qRgb(6, 42, 38), qRgb(16, 32, 59), qRgb(16, 32, 48)});
    ColorChangeArea(image, Change({Rgb(16, 32, 48)}, {Rgb(0, 0, 255)}, 10));
    const QRgb expected[] = {kOpaqueBlue, qRgb(27, 32, 48), kOpaqueBlue, qRgb(16, 32, 59), kOpaqueBlue};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(image.pixel(x, 0), expected[x]) << x;
    // Level 0: exactly the source.
    QImage exact = Row({qRgb(16, 32, 48), qRgb(16, 32, 49)});
    ColorChangeArea(exact, Change({Rgb(16, 32, 48)}, {Rgb(0, 0, 255)}, 0));
    EXPECT_EQ(exact.pixel(0, 0), kOpaqueBlue);
    EXPECT_EQ(exact.pixel(1, 0), qRgb(16, 32, 49));
}

TEST(ColorChange, HslToleranceRoundsEachDifference)
{
    // Source grey 128 (H 0, S 0, L 128): a lightness 127 away rounds to 0
    // and is within level 0, 128 away rounds to 1.
    const auto change = [](int level) {
        QImage image = Row({qRgb(1, 1, 1), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0)});
        ColorChangeArea(image, Change({Rgb(128, 128, 128)}, {Rgb(0, 0, 255)}, level, false));
        return image;
    };
    const QImage strict = change(0);
    EXPECT_EQ(strict.pixel(0, 0), kOpaqueBlue);
    EXPECT_EQ(strict.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(strict.pixel(2, 0), kOpaqueBlue);
    EXPECT_EQ(strict.pixel(3, 0), qRgb(255, 0, 0)); // saturation 255 away
    // From level 1 every pixel qualifies.
    const QImage loose = change(1);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(loose.pixel(x, 0), kOpaqueBlue) << x;
}

TEST(ColorChange, NearestSourceAndItsDestination)
{
    // Sources black and (32, 32, 32), destinations cycled: blue, green.
    // (16, 16, 16) lies as far from both: the earlier source wins.
    QImage image = Row({qRgb(16, 16, 16), qRgb(20, 20, 20), qRgb(2, 2, 2)});
    ColorChangeArea(image, Change({Rgb(0, 0, 0), Rgb(32, 32, 32), Rgb(64, 64, 64)}, {Rgb(0, 0, 255), Rgb(0, 255, 0)}, 20));
    EXPECT_EQ(image.pixel(0, 0), kOpaqueBlue);
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 0), kOpaqueBlue);
}

TEST(ColorChange, VariableDestinationsKeepTheirOffsets)
{
    QImage rgb = Row({qRgb(138, 138, 138), qRgb(118, 128, 138)});
    TColorChange change = Change({Rgb(128, 128, 128)}, {Rgb(255, 0, 0)}, 10);
    change.Mode = kChangeVariableRgb;
    ColorChangeArea(rgb, change);
    EXPECT_EQ(rgb.pixel(0, 0), qRgb(255, 10, 10));
    EXPECT_EQ(rgb.pixel(1, 0), qRgb(245, 0, 10));
    // In HSL the pixel's lighter grey makes a lighter red.
    QImage hsl = Row({qRgb(138, 138, 138)});
    change.Mode = kChangeVariableHsl;
    ColorChangeArea(hsl, change);
    EXPECT_EQ(hsl.pixel(0, 0), qRgb(255, 21, 21));
}

TEST(ColorChange, MaskMixesAndCornersAndEdgesLimit)
{
    TPngMask mask;
    mask.Alpha = QImage(2, 2, QImage::Format_ARGB32);
    mask.Alpha.fill(qRgba(0, 0, 0, 128));
    QImage image(6, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(0, 0, 0));
    TColorChange change = Change({Rgb(0, 0, 0)}, {Rgb(255, 0, 0)}, 0);
    change.X2 = 5;
    change.Y2 = 5;
    change.Mask = &mask;
    ColorChangeArea(image, change);
    // Source + Trunc(alpha * (destination - source) / 255).
    EXPECT_EQ(image.pixel(2, 2), qRgb(128, 0, 0));
    // The rectangle is half open: column 5 and row 5 stay.
    EXPECT_EQ(image.pixel(5, 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(2, 5), qRgb(0, 0, 0));
    // Rounded corners of radius 2 leave the corner pixel.
    image.fill(qRgb(0, 0, 0));
    change.Mask = nullptr;
    change.CornerRadius = 2;
    ColorChangeArea(image, change);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 0, 0));
}

} // namespace
