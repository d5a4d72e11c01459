// Fill descriptions: how the text is read, which key colour a part is
// drawn in, and what each painter puts where on small images.
#include "shapes/FillPainters.h"
#include "shapes/FillStyle.h"

#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/TRandom.h"
#include "toolkit/ValueClasses.h"
#include "support/PixelColours.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

TFillReader PlainReader()
{
    return {[](const QString& text) { return HexToColor(text); }, [](const QString& text) {
                bool ok = false;
                const double v = text.toDouble(&ok);
                return ok ? v : 0.0;
            }};
}

QImage Card(int w, int h, QRgb fill)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Each channel of the pixel within tolerance of 0xRRGGBB.
bool Near(const QImage& image, int x, int y, unsigned rgb, int tolerance = 3)
{
    const QColor c = QColor::fromRgb(image.pixel(x, y));
    return std::abs(c.red() - int(rgb >> 16)) <= tolerance && std::abs(c.green() - int((rgb >> 8) & 0xFF)) <= tolerance
        && std::abs(c.blue() - int(rgb & 0xFF)) <= tolerance;
}

constexpr TColor kRedValue = 0x0000FF;  // colour values hold red in the low byte
constexpr TColor kBlueValue = 0xFF0000;

TEST(FillStyle, ReadsTheKindAndItsNumbers)
{
    struct Case {
        const char* text;
        TFillKind kind;
        size_t colours;
        int stripes, smoothing, spread, noise;
        bool paletteOnly;
        std::vector<double> angles;
    };
    const Case cases[] = {
        {"#FF0000#0000FF@90", TFillKind::Gradient, 2, 0, 1, 0, 0, false, {90}},
        {"#FF0000#0000FF@364@45", TFillKind::Gradient, 2, 0, 1, 0, 0, false, {364, 45}},
        {"#FF0000#0000FF", TFillKind::Random, 2, 0, 1, 0, 0, false, {}},
        {"#FF0000#0000FF$0", TFillKind::Random, 2, 0, 0, 0, 0, false, {}},
        {"#FF0000#0000FFççç!", TFillKind::Random, 2, 3, 1, 0, 0, true, {}},
        {"#FF0000#00FF00#0000FF%40$2", TFillKind::Random, 3, 0, 2, 40, 0, false, {}},
        {"#000000#FFFFFF&4$3", TFillKind::Noise, 2, 0, 3, 0, 4, false, {}},
        {"#000000#FFFFFF$2&5", TFillKind::Noise, 2, 0, 2, 0, 5, false, {}},
        // One colour stands for two equal ones.
        {"#FF0000@0", TFillKind::Gradient, 2, 0, 1, 0, 0, false, {0}},
    };
    for (const Case& c : cases) {
        const TFillStyle spec = ReadFillStyle(QString::fromUtf8(c.text), PlainReader());
        EXPECT_EQ(spec.Kind, c.kind) << c.text;
        EXPECT_EQ(spec.Palette.size(), c.colours) << c.text;
        EXPECT_EQ(spec.StripeLevel, c.stripes) << c.text;
        EXPECT_EQ(spec.Smoothing, c.smoothing) << c.text;
        EXPECT_EQ(spec.Spread, c.spread) << c.text;
        EXPECT_EQ(spec.NoiseLevel, c.noise) << c.text;
        EXPECT_EQ(spec.PaletteOnly, c.paletteOnly) << c.text;
        EXPECT_EQ(spec.Angles, c.angles) << c.text;
    }
    const TFillStyle spec = ReadFillStyle(QStringLiteral("#FF0000#0000FF@0"), PlainReader());
    EXPECT_EQ(spec.Palette, (std::vector<TColor>{kRedValue, kBlueValue}));
}

TEST(FillStyle, KeyColoursStepAwayFromTheOutline)
{
    TRandom random(3);
    const TFillReader reader = PlainReader();
    EXPECT_EQ(GradientKeyColor(QStringLiteral("#FFFFFF#000000@0"), QStringLiteral("#FFFFFF"), reader, random),
              QStringLiteral("#FFFFFE"));
    // White minus one lowers red, the low byte.
    EXPECT_EQ(GradientKeyColor(QStringLiteral("#FFFFFF#000000@0"), QStringLiteral("#000000"), reader, random),
              QStringLiteral("#FEFFFF"));
    EXPECT_EQ(GradientKeyColor(QStringLiteral("#000000#FFFFFF"), QStringLiteral("#123456"), reader, random),
              QStringLiteral("#000001"));
    // Plus one carries from red into green.
    EXPECT_EQ(GradientKeyColor(QStringLiteral("#FF0000#FFFFFF"), QStringLiteral("#FF0000"), reader, random),
              QStringLiteral("#000100"));
    // Without a fill text (the outline): a random key colour, never a channel
    // at a multiple of 8 and three different channels.
    for (int i = 0; i < 50; ++i) {
        const TColor key = HexToColor(GradientKeyColor(QString(), QString(), reader, random));
        const int r = ColorRed(key), g = ColorGreen(key), b = ColorBlue(key);
        EXPECT_TRUE(r != g && g != b && r != b);
    }
}

TEST(FillStyle, LinearGradientRunsAcrossTheWidthOrTheHeight)
{
    TRandom random(1);
    const TDeckGradients gradients;
    QImage horizontal = Card(100, 20, 0xFF102030u);
    PaintFillStyle(horizontal, TRect{0, 0, 100, 20}, QStringLiteral("#FF0000#0000FF@0"), gradients, 0x302010, true,
                  PlainReader(), random);
    // The first colour at the right end, the last at the left.
    EXPECT_TRUE(Near(horizontal, 99, 10, 0xFF0000u));
    EXPECT_TRUE(Near(horizontal, 0, 10, 0x0000FFu));
    const QColor middle = QColor::fromRgb(horizontal.pixel(50, 10));
    EXPECT_NEAR(middle.red(), 128, 4);
    EXPECT_NEAR(middle.blue(), 128, 4);
    // Along a column nothing changes.
    EXPECT_EQ(horizontal.pixel(30, 0), horizontal.pixel(30, 19));

    QImage vertical = Card(20, 100, 0xFF102030u);
    PaintFillStyle(vertical, TRect{0, 0, 20, 100}, QStringLiteral("#FF0000#0000FF@90"), gradients, 0x302010, true,
                  PlainReader(), random);
    EXPECT_EQ(vertical.pixel(0, 40), vertical.pixel(19, 40));
    EXPECT_NE(vertical.pixel(10, 0), vertical.pixel(10, 99));
}

TEST(FillStyle, CompressionShortensTheAxis)
{
    TRandom random(1);
    TDeckGradients gradients;
    gradients.GradientCompression = 2;
    QImage image = Card(100, 10, 0xFF102030u);
    PaintFillStyle(image, TRect{0, 0, 100, 10}, QStringLiteral("#FF0000#0000FF@0"), gradients, 0x302010, true,
                  PlainReader(), random);
    // Half the axis: the end colours reach a quarter of the width from the middle.
    EXPECT_EQ(Rgb(image, 80, 5), 0xFF0000u);
    EXPECT_TRUE(Near(image, 20, 5, 0x0000FFu));
    EXPECT_FALSE(Near(image, 60, 5, 0xFF0000u, 40));
    EXPECT_FALSE(Near(image, 60, 5, 0x0000FFu, 40));
}

TEST(FillStyle, OnlyKeyPixelsAreRepainted)
{
    TRandom random(1);
    QImage image = Card(20, 20, 0xFFFFFFFFu);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            image.setPixel(x, y, 0xFF302010u);
    PaintFillStyle(image, TRect{0, 0, 20, 20}, QStringLiteral("#FF0000#0000FF@0"), TDeckGradients(), 0x102030, true,
                  PlainReader(), random);
    EXPECT_EQ(Rgb(image, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 17, 10), 0xFFFFFFu);
    EXPECT_NE(Rgb(image, 10, 10), 0x302010u);
}

TEST(FillStyle, ShapedGradientsTable)
{
    // Radial: black at the centre to white at the corners; conic and star
    // vary with the direction; square and rhombus by their own distance.
    struct Case {
        const char* spec;
        QPoint a, b; // two pixels that must differ
        QPoint c, d; // two pixels that must be equal
    };
    const Case cases[] = {
        {"#000000#FFFFFF@360", {20, 20}, {0, 0}, {10, 20}, {30, 20}},
        {"#000000#FFFFFF@361", {20, 20}, {39, 20}, {20, 10}, {20, 30}},
        {"#000000#FFFFFF@362", {20, 20}, {39, 20}, {30, 30}, {30, 10}},
        {"#000000#FFFFFF@363", {20, 20}, {35, 20}, {25, 25}, {15, 15}},
        {"#000000#FFFFFF@364", {30, 20}, {20, 30}, {30, 20}, {35, 20}},
        {"#000000#FFFFFF@405", {30, 20}, {20, 30}, {20, 20}, {20, 20}},
    };
    for (const Case& c : cases) {
        TRandom random(1);
        QImage image = Card(40, 40, 0xFF102030u);
        PaintFillStyle(image, TRect{0, 0, 40, 40}, QString::fromLatin1(c.spec), TDeckGradients(), 0x302010, true,
                      PlainReader(), random);
        EXPECT_NE(image.pixel(c.a), image.pixel(c.b)) << c.spec;
        EXPECT_EQ(image.pixel(c.c), image.pixel(c.d)) << c.spec;
    }
    TRandom random(1);
    QImage radial = Card(41, 41, 0xFF102030u);
    PaintFillStyle(radial, TRect{0, 0, 41, 41}, QStringLiteral("#000000#FFFFFF@360"), TDeckGradients(), 0x302010, true,
                  PlainReader(), random);
    EXPECT_LT(Rgb(radial, 20, 20) & 0xFF, 8u);
    EXPECT_GT(Rgb(radial, 0, 0) & 0xFF, 245u);
}

TEST(FillStyle, BandsMakeSeveralAxesFromTheCentre)
{
    TRandom random(1);
    TDeckGradients gradients;
    gradients.GradientBands.AddObject(QStringLiteral("#00FF00#FFFF00"), TObjBand(QPoint(0, 0), 90, 1, 0));
    QImage image = Card(40, 40, 0xFF102030u);
    PaintFillStyle(image, TRect{0, 0, 40, 40}, QStringLiteral("#FF0000#0000FF@0"), gradients, 0x302010, true,
                  PlainReader(), random);
    // Each axis runs from its end through the centre: the first colour at
    // the end (the right end for the fill's axis at 0 degrees, the bottom
    // end for the band at 90), the middle of its colours at the centre,
    // where the pixel's direction (270) lies nearest to the first axis.
    EXPECT_TRUE(Near(image, 39, 20, 0xFF0000u, 8));
    EXPECT_TRUE(Near(image, 20, 39, 0x00FF00u, 8));
    EXPECT_EQ(Rgb(image, 20, 20), 0x80007Fu);
}

TEST(FillStyle, RandomColoursComeFromThePalette)
{
    TRandom random(5);
    QImage image = Card(30, 30, 0xFF102030u);
    PaintFillStyle(image, TRect{0, 0, 30, 30}, QStringLiteral("#FF0000#0000FF$0"), TDeckGradients(), 0x302010, true,
                  PlainReader(), random);
    std::set<unsigned> seen;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            seen.insert(Rgb(image, x, y));
    EXPECT_EQ(seen, (std::set<unsigned>{0xFF0000u, 0x0000FFu}));
}

TEST(FillStyle, StripesContinueTheLeftNeighbour)
{
    TRandom random(5);
    QImage image = Card(60, 10, 0xFF102030u);
    PaintFillStyle(image, TRect{0, 0, 60, 10}, QString::fromUtf8("#FF0000#0000FFççççç!$0"), TDeckGradients(), 0x302010,
                  true, PlainReader(), random);
    int changes = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 1; x < 60; ++x)
            changes += image.pixel(x, y) != image.pixel(x - 1, y);
    // About one pixel in 25 starts afresh, and half of those change colour.
    EXPECT_LT(changes, 60);
}

TEST(FillStyle, NoiseOfBlackAndWhiteIsGrey)
{
    TRandom random(2);
    QImage image = Card(32, 32, 0xFF102030u);
    PaintFillStyle(image, TRect{0, 0, 32, 32}, QStringLiteral("#000000#FFFFFF&3$0"), TDeckGradients(), 0x302010, true,
                  PlainReader(), random);
    std::set<unsigned> levels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue());
            levels.insert(unsigned(c.red()));
        }
    }
    EXPECT_GT(levels.size(), 20u);
}

TEST(FillStyle, SameSeedSamePixels)
{
    const auto paint = [](const char* spec) {
        TRandom random(9);
        QImage image = Card(24, 24, 0xFF102030u);
        PaintFillStyle(image, TRect{0, 0, 24, 24}, QString::fromUtf8(spec), TDeckGradients(), 0x302010, true,
                      PlainReader(), random);
        return image;
    };
    for (const char* spec : {"#FF0000#0000FF%50$2", "#000000#FFFFFF&4", "#FF0000#0000FF@0"})
        EXPECT_EQ(paint(spec), paint(spec)) << spec;
}

TEST(FillStyle, GradientMapMakesTransitionsSharp)
{
    TRandom random(1);
    TDeckGradients gradients;
    gradients.GradientMap = QStringLiteral("0");
    QImage image = Card(100, 4, 0xFF102030u);
    PaintFillStyle(image, TRect{0, 0, 100, 4}, QStringLiteral("#FF0000#0000FF@0"), gradients, 0x302010, true,
                  PlainReader(), random);
    for (int x = 0; x < 100; ++x)
        EXPECT_TRUE(Rgb(image, x, 1) == 0xFF0000u || Rgb(image, x, 1) == 0x0000FFu) << x;
}

TEST(FillStyle, HugeCountsAreBounded)
{
    // Smoothing, octaves and stripes far beyond use are cut to their
    // bounds: the pixels are those the bounds themselves give, and those
    // of a count below the bound differ. (The octaves of noise show only
    // on a picture wider than the longest period; an area far beyond the
    // picture paints the picture alone.)
    const QString stripes(2 * kMaxRunLength, QChar(0x00E7));
    const QString boundStripes(kMaxRunLength, QChar(0x00E7));
    const QString bound = QString::number(kMaxSmoothing);
    struct TCase {
        QString Huge;
        QString Bounded;
        QString Below;
        QSize Size;
        TRect Area;
        bool KeyOnly;
    } const cases[] = {
        {"#000000#FFFFFF&999", "#000000#FFFFFF&" + QString::number(kMaxNoiseOctaves),
         "#000000#FFFFFF&" + QString::number(kMaxNoiseOctaves - 1), QSize((1 << kMaxNoiseOctaves) + 8, 2),
         TRect{-1000000, -1000000, 2000000, 2000000}, true},
        {"#000000#FFFFFF%50$1000000", "#000000#FFFFFF%50$" + bound, "#000000#FFFFFF%50$8", QSize(16, 16),
         TRect{0, 0, 16, 16}, false},
        {"#000000#FF0000#FFFFFF" + stripes, "#000000#FF0000#FFFFFF" + boundStripes, "#000000#FF0000#FFFFFF\u00E7",
         QSize(16, 16), TRect{0, 0, 16, 16}, false},
    };
    const auto paint = [](const QString& spec, const TCase& c) {
        TRandom random(1);
        QImage image = Card(c.Size.width(), c.Size.height(), 0xFF302010u);
        PaintFillStyle(image, c.Area, spec, TDeckGradients(), 0x102030, c.KeyOnly, PlainReader(), random);
        return image;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Huge.left(40).toStdString());
        const QImage huge = paint(c.Huge, c);
        EXPECT_EQ(huge, paint(c.Bounded, c));
        EXPECT_NE(huge, paint(c.Below, c));
    }
}

} // namespace
