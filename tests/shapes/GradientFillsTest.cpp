// The gradient, noise and random-colour fills by their exact rules, on
// small pictures: where a value falls among the segments, what each map
// letter does, the value of each axis blend and of each shaped kind at a
// pixel, the noise field's shaping and octaves, and the random colours'
// spread and runs.
#include "shapes/FillPainters.h"

#include "toolkit/TRandom.h"
#include "support/PixelColours.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

QImage Blank(int w, int h, QRgb fill = 0xFF808080u)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

int Red(const QImage& image, int x, int y) { return qRed(image.pixel(x, y)); }

TEST(GradientFills, ValuesFallIntoTheirSegments)
{
    // Three colours, two segments: v times 2, then 256 off while above 256.
    TGradientData data({kBlack, kWhite, kBlack}, QString());
    ASSERT_EQ(data.SegmentCount, 2);
    const struct {
        double v;
        int segment;
        double position;
    } cases[] = {{0, 0, 0}, {100, 0, 200}, {128, 0, 256}, {129, 1, 2}, {255, 1, 254}, {300, 1, 254}, {-4, 0, 0}};
    for (const auto& c : cases) {
        int j = -1;
        double position = -1;
        data.Place(c.v, j, position);
        EXPECT_EQ(j, c.segment) << c.v;
        EXPECT_EQ(position, c.position) << c.v;
    }
    // One colour makes one flat segment.
    TGradientData single;
    single.Parse(QStringLiteral("#336699"), QString());
    ASSERT_EQ(single.SegmentCount, 1);
    EXPECT_EQ(single.StartR[0], 0x33);
    EXPECT_EQ(single.EndB[0], 0x99);
    EXPECT_EQ(single.DeltaG[0], 0);
    // A pair that is not hexadecimal counts as 0.
    TGradientData odd;
    odd.Parse(QStringLiteral("#ZZ8000#FFFFFF"), QString());
    EXPECT_EQ(odd.StartR[0], 0);
    EXPECT_EQ(odd.StartG[0], 0x80);
}

TEST(GradientFills, MapLettersSetTheLevels)
{
    TGradientData data({kBlack, kWhite, kBlack, kWhite}, QString());
    const struct {
        const char* map;
        int levels[3];
    } cases[] = {{"", {-1, -1, -1}},  {"Z", {-1, -1, -1}}, {"0", {0, 0, 0}},
                 {"5K", {50, 200, 50}}, {"A1x", {100, 10, -1}}};
    for (const auto& c : cases) {
        data.SetMap(QString::fromLatin1(c.map));
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(data.Level(j), c.levels[j]) << c.map << " segment " << j;
    }
    // Level 0: the start colour below the middle of the segment, the end
    // colour from it on, whatever the random value.
    data.SetMap(QStringLiteral("0"));
    for (const double r : {0.0, 0.5, 0.99}) {
        EXPECT_EQ(data.RedAt(0, r, 127.9), 0);
        EXPECT_EQ(data.RedAt(0, r, 128), 255);
    }
    // Level 200 (K): the step lies anywhere within +-256 of the middle.
    data.SetMap(QStringLiteral("K"));
    EXPECT_EQ(data.RedAt(0, 0.0, 0), 255);   // (0 - 100) * 2.56 + 128 = -128
    EXPECT_EQ(data.RedAt(0, 0.99, 255), 0);  // (198 - 100) * 2.56 + 128 > 255
    // Smooth: start + delta * v / 256, a real.
    data.SetMap(QString());
    EXPECT_DOUBLE_EQ(data.RedAt(0, 0, 128), 127.5);
}

TEST(GradientFills, OneAxisRunsFromTheFirstPointToTheSecond)
{
    QImage image = Blank(11, 1);
    TFillTarget target(image, TRect{0, 0, 11, 1}, 0, false);
    TRandom random(1);
    FillGradientLinear(target, {QPoint(0, 0), QPoint(10, 0)}, {QPoint()}, {TGradientData({kBlack, kWhite}, {})},
                       {0}, 0, random);
    // v = 255 x / 10, then 255 v / 256 rounded: the end colour is never
    // quite reached.
    const int expected[] = {0, 25, 51, 76, 102, 127, 152, 178, 203, 229, 254};
    for (int x = 0; x < 11; ++x)
        EXPECT_EQ(Red(image, x, 0), expected[x]) << x;
    // Points that coincide paint nothing.
    QImage untouched = Blank(5, 5);
    TFillTarget none(untouched, TRect{0, 0, 5, 5}, 0, false);
    FillGradientLinear(none, {QPoint(2, 2), QPoint(2, 2)}, {QPoint()}, {TGradientData({kBlack, kWhite}, {})}, {0},
                       0, random);
    EXPECT_EQ(untouched, Blank(5, 5));
}

TEST(GradientFills, SeveralAxesBlendByType)
{
    // Centre (10, 10), axis 0 ending at (20, 10) (angle 0), axis 1 at
    // (10, 20) (angle 90). At (15, 12), 21.8 degrees from the centre, axis 0
    // is the nearer: its value 63.75 (red 63.50), axis 1's 102 (101.60).
    const std::vector<QPoint> points = {QPoint(10, 10), QPoint(20, 10), QPoint(10, 20)};
    const std::vector<QPoint> origins = {QPoint(0, 0), QPoint(30, 12)};
    const std::vector<TGradientData> gradients = {TGradientData({kBlack, kWhite}, {}),
                                                  TGradientData({kBlack, kWhite}, {})};
    const struct {
        int type;
        int red;
    } cases[] = {{0, 64}, {1, 102}, {2, 85}, {3, 85}, {4, 80}, {5, 0x80}};
    for (const auto& c : cases) {
        QImage image = Blank(30, 30);
        TFillTarget target(image, TRect{0, 0, 30, 30}, 0, false);
        TRandom random(1);
        FillGradientLinear(target, points, origins, gradients, {0, 90}, c.type, random);
        EXPECT_EQ(Red(image, 15, 12), c.red) << "type " << c.type;
    }
    // A pixel at every origin (type 4, all distances 0) takes the root mean
    // square of the axes.
    QImage image = Blank(30, 30);
    TFillTarget target(image, TRect{0, 0, 30, 30}, 0, false);
    TRandom random(1);
    FillGradientLinear(target, points, {QPoint(15, 12), QPoint(15, 12)}, gradients, {0, 90}, 4, random);
    EXPECT_EQ(Red(image, 15, 12), 85);
}

TEST(GradientFills, ShapedKindsAtAPixel)
{
    // Area 21 x 11: centre (10, 5), scale 255 / |(10, 5)|, aspect (1, 21/11);
    // the pixel (13, 7) lies (3, 2) from the centre.
    const struct {
        int kind;
        double rotation;
        int red;
    } cases[] = {{0, 0, 82}, {1, 0, 110}, {2, 0, 87}, {3, 0, 155}, {4, 0, 24}, {5, 0, 87}, {1, 90, 138}};
    for (const auto& c : cases) {
        QImage image = Blank(21, 11);
        TFillTarget target(image, TRect{0, 0, 21, 11}, 0, false);
        TShapedFill shape;
        shape.Kind = c.kind;
        shape.Points = 5;
        shape.Rotation = c.rotation;
        TRandom random(1);
        FillGradientShaped(target, TGradientData({kBlack, kWhite}, {}), shape, random);
        EXPECT_EQ(Red(image, 13, 7), c.red) << "kind " << c.kind << " turned " << c.rotation;
    }
    // The conic value at the four main directions: 0, 64, 128, 192 of 256.
    QImage conic = Blank(21, 21);
    TFillTarget target(conic, TRect{0, 0, 21, 21}, 0, false);
    TShapedFill shape;
    shape.Kind = 4;
    TRandom random(1);
    FillGradientShaped(target, TGradientData({kBlack, kWhite}, {}), shape, random);
    EXPECT_EQ(Red(conic, 15, 10), 0);
    EXPECT_EQ(Red(conic, 10, 15), 64);  // 255 * 64 / 256 = 63.75
    EXPECT_EQ(Red(conic, 5, 10), 128);  // 127.5, halves to even
    EXPECT_EQ(Red(conic, 10, 5), 191);  // 191.25
    // A centre of its own (the P type) moves the shape, not its scale.
    QImage moved = Blank(21, 11);
    TFillTarget movedTarget(moved, TRect{0, 0, 21, 11}, 0, false);
    TShapedFill radial;
    radial.UseCentre = true;
    radial.Centre = QPoint(16, 9);
    FillGradientShaped(movedTarget, TGradientData({kBlack, kWhite}, {}), radial, random);
    EXPECT_EQ(Red(moved, 16, 9), 0);
    EXPECT_EQ(Red(moved, 19, 7), 82); // (3, -2) from the centre: as (3, 2) above
}

TEST(GradientFills, OnlyKeyPixelsChangeAndTheRectangleIsClipped)
{
    QImage image = Blank(10, 10, 0xFFFFFFFFu);
    for (int y = 2; y < 8; ++y)
        image.setPixel(5, y, 0xFF302010u); // key colour 0x102030
    TFillTarget target(image, TRect{-5, -5, 8, 8}, 0x102030, true);
    TRandom random(3);
    FillGradientShaped(target, TGradientData({kBlack, kBlack}, {}), TShapedFill(), random);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const QRgb expected = x == 5 && y >= 2 && y < 8 ? 0xFF000000u : 0xFFFFFFFFu;
            EXPECT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(GradientFills, NoiseValuesAreShapedByTheCompression)
{
    const struct {
        double r;
        double compression;
        double value;
    } cases[] = {{0.25, 0, 0.25},     {0.25, 1, 0.25},      {0.25, 2, 0.0625},    {0.75, 2, 0.9375},
                 {0.25, -2, 0.5 * std::sqrt(0.5)}, {0.75, -2, 1 - 0.5 * std::sqrt(0.5)}, {0.4, -1, 0.4},
                 {0.75, 3, 1 - 0.015625}};
    for (const auto& c : cases)
        EXPECT_NEAR(ShapeNoiseValue(c.r, c.compression), c.value, 1e-12) << c.r << " " << c.compression;
    // Compression 1 draws the same plain field as compression 0.
    TRandom a(5);
    TRandom b(5);
    EXPECT_EQ(MakeNoise(7, 3, 0, a).Values, MakeNoise(7, 3, 1, b).Values);
}

TEST(GradientFills, OctavesBlendSamplesAndWeighTheCoarserMore)
{
    TNoiseField field;
    field.Width = 4;
    field.Height = 1;
    field.Values = {0.0, 0.4, 0.8, 0.2};
    // Octave 0 is the field itself; octave 1 samples every second cell and
    // blends halfway, wrapping at the edge.
    EXPECT_EQ(SmoothNoise(field, 0).Values, field.Values);
    const std::vector<double> second = {0.0, 0.4, 0.8, 0.4};
    EXPECT_EQ(SmoothNoise(field, 1).Values, second);
    // Two octaves: (0.25 octave 0 + 0.5 octave 1) / 0.75.
    const TNoiseField sum = PerlinNoise(field, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(sum.Values[size_t(i)], (0.25 * field.Values[size_t(i)] + 0.5 * second[size_t(i)]) / 0.75, 1e-12);
}

TEST(GradientFills, NoiseIsGreyForBlackAndWhiteAndRepeatsWithItsSeed)
{
    const auto paint = [](std::vector<TColor> colours, int seed) {
        QImage image = Blank(24, 16);
        TFillTarget target(image, TRect{0, 0, 24, 16}, 0, false);
        TRandom random{quint32(seed)};
        FillNoise(target, colours, 3, 0, 1.5, random);
        return image;
    };
    const QImage grey = paint({kWhite, kBlack}, 4);
    std::set<int> levels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const QRgb p = grey.pixel(x, y);
            EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
            levels.insert(qRed(p));
        }
    }
    EXPECT_GT(levels.size(), 10u);
    EXPECT_EQ(paint({kWhite, kBlack}, 4), grey);
    EXPECT_NE(paint({kWhite, kBlack}, 5), grey);
    // Along colours, every channel lies between its neighbours' colours.
    const QImage coloured = paint({0x0000FF, 0x00FF00}, 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            EXPECT_EQ(qBlue(coloured.pixel(x, y)), 0);
}

TEST(GradientFills, RunsCopyTheLeftNeighbourNineTimesInTen)
{
    QImage image = Blank(200, 50);
    TFillTarget target(image, TRect{0, 0, 200, 50}, 0, false);
    TRandom random(11);
    FillRandomColors(target, {kBlack, kWhite}, false, 0, 0, 2, random);
    int same = 0;
    int pairs = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 1; x < 200; ++x) {
            same += image.pixel(x, y) == image.pixel(x - 1, y);
            ++pairs;
        }
    }
    // A copy nine times in ten, and a fresh colour equals the left one
    // half of the other times: 0.95 of the pairs.
    const double share = double(same) / pairs;
    EXPECT_GT(share, 0.93);
    EXPECT_LT(share, 0.97);
}

TEST(GradientFills, SpreadMovesAlongTheLargestChange)
{
    // From (50, 50, 50) to (30, 50, 60): red changes most, downwards; blue
    // follows by half as much upwards; green stays.
    const TColor from = MakeColor(50, 50, 50);
    const TColor to = MakeColor(30, 50, 60);
    QImage image = Blank(40, 40);
    TFillTarget target(image, TRect{0, 0, 40, 40}, 0, false);
    TRandom random(2);
    FillRandomColors(target, {from, to}, false, 100, 0, 0, random);
    std::set<int> steps;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QRgb p = image.pixel(x, y);
            const int s = 50 - qRed(p);
            ASSERT_TRUE(s >= 0 && s < 20) << qRed(p);
            EXPECT_EQ(qGreen(p), 50);
            EXPECT_EQ(qBlue(p), 50 + int(std::nearbyint(10.0 * s / 20)));
            steps.insert(s);
        }
    }
    EXPECT_EQ(steps.size(), 20u);
    // On a tie blue wins over red: the step runs along blue, red follows.
    QImage tie = Blank(20, 20);
    TFillTarget tieTarget(tie, TRect{0, 0, 20, 20}, 0, false);
    FillRandomColors(tieTarget, {MakeColor(0, 0, 0), MakeColor(20, 0, 20)}, false, 50, 0, 0, random);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const QRgb p = tie.pixel(x, y);
            // Half the spread: the step is Round(50 s / 100) of s < 20.
            EXPECT_LE(qBlue(p), 10);
            EXPECT_EQ(qRed(p), qBlue(p));
        }
    }
}

TEST(GradientFills, RandomColoursRepeatWithTheSeed)
{
    const auto paint = [](int seed) {
        QImage image = Blank(30, 20);
        TFillTarget target(image, TRect{0, 0, 30, 20}, 0, false);
        TRandom random{quint32(seed)};
        FillRandomColors(target, {0x0000FF, 0x00FF00, 0xFF0000}, true, 40, 1, 3, random);
        return image;
    };
    EXPECT_EQ(paint(8), paint(8));
    EXPECT_NE(paint(8), paint(9));
}

} // namespace
