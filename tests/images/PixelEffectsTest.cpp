// The pixel effects of COLORCHANGE by their exact rules on small pictures:
// the blur's weights and the rows it never reaches, the noise's allowed
// cells, the pixelation's blocks, the pixel sort against the bubble sort it
// stands for, the Sobel outline and its thickening, posterize with and
// without dither, the twirl's source points, emboss, and the mask and
// rounded corners they share.
#include "images/PixelEffects.h"

#include "images/PngMask.h"
#include "toolkit/TRandom.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QImage Filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Every pixel a colour of its own: red x * 10, green y * 10, blue 7.
QImage Distinct(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 10 % 256, y * 10 % 256, 7));
    return image;
}

TEffectArea Whole(const QImage& image) { return {0, 0, image.width() - 1, image.height() - 1, 0, nullptr}; }

// A mask of one alpha everywhere.
TPngMask UniformMask(int alpha)
{
    TPngMask mask;
    mask.Alpha = QImage(3, 3, QImage::Format_ARGB32);
    mask.Alpha.fill(qRgba(0, 0, 0, alpha));
    return mask;
}

TEST(PixelEffects, BlurAveragesTheNeighbourhoodByTheSchema)
{
    QImage dot = Filled(9, 9, qRgb(0, 0, 0));
    dot.setPixel(4, 4, qRgb(255, 255, 255));
    const struct {
        const char* name;
        QString schema;
        int centre;  // the red of (4, 4) after one pass
        int beside;  // that of (6, 6)
    } cases[] = {
        {"even weights", QString(), 10, 10},
        {"the centre alone", QStringLiteral("0000000000001000000000000"), 255, 0},
        {"all zero: divisor 1, black", QStringLiteral("0000000000000000000000000"), 0, 0},
        {"the centre weighs 5 of 29", QStringLiteral("111111111111511111111111"), 255 * 5 / 29, 255 / 29},
    };
    for (const auto& c : cases) {
        QImage image = dot;
        BlurArea(image, Whole(image), 1, c.schema);
        EXPECT_EQ(qRed(image.pixel(4, 4)), c.centre) << c.name;
        EXPECT_EQ(qRed(image.pixel(6, 6)), c.beside) << c.name;
    }
    // The two outermost rows and columns never change.
    QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            image.setPixel(x, y, qRgb((x * x * 13 + y * 7) % 256, (y * y * 11) % 256, (x * y * 5) % 256));
    const QImage before = image;
    BlurArea(image, Whole(image), 3, QString());
    for (int i = 0; i < 9; ++i) {
        for (const int edge : {0, 1, 7, 8}) {
            EXPECT_EQ(image.pixel(edge, i), before.pixel(edge, i));
            EXPECT_EQ(image.pixel(i, edge), before.pixel(i, edge));
        }
    }
    EXPECT_NE(image.pixel(4, 4), before.pixel(4, 4));
}

TEST(PixelEffects, MaskAndCornersLimitTheEffect)
{
    // Invert through a mask of alpha 128: c + Trunc((255 - 2c) * 128 / 255).
    const TPngMask half = UniformMask(128);
    QImage image = Filled(10, 10, qRgb(10, 200, 255));
    InvertArea(image, {0, 0, 9, 9, 0, &half});
    EXPECT_EQ(image.pixel(5, 5), qRgb(10 + 235 * 128 / 255, 200 - 145 * 128 / 255, 255 - 255 * 128 / 255));
    // Alpha 0 leaves the pixels; a mask without alpha is no mask.
    const TPngMask clear = UniformMask(0);
    image = Filled(10, 10, qRgb(10, 20, 30));
    InvertArea(image, {0, 0, 9, 9, 0, &clear});
    EXPECT_EQ(image.pixel(5, 5), qRgb(10, 20, 30));
    const TPngMask none;
    InvertArea(image, {0, 0, 9, 9, 0, &none});
    EXPECT_EQ(image.pixel(5, 5), qRgb(245, 235, 225));
    // Rounded corners of radius 3: the corner pixels outside the quarter
    // circles stay.
    image = Filled(10, 10, qRgb(0, 0, 0));
    InvertArea(image, {0, 0, 9, 9, 3, nullptr});
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(9, 9), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(5, 0), qRgb(255, 255, 255));
}

// A mask whose alpha differs from pixel to pixel, of the given size, so
// that a mask stretched over an area of that size gives pixel (i, j) of the
// area the alpha MaskAlpha(i, j).
int MaskAlpha(int i, int j) { return (i * 37 + j * 91 + 11) % 256; }
TPngMask VaryingMask(int width, int height)
{
    TPngMask mask;
    mask.Alpha = QImage(width, height, QImage::Format_ARGB32);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            mask.Alpha.setPixel(i, j, qRgba(0, 0, 0, MaskAlpha(i, j)));
    return mask;
}

// Every pixel of its own colour, away from grey, with edges between rows.
QImage Busy(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 29 + y * 7) % 256, (y * 53 + x * x) % 256, ((x + y) * 41) % 256));
    return image;
}

// o + Trunc((n - o) * a / 255) on each channel.
QRgb Mixed(QRgb old, QRgb made, int a)
{
    const auto mix = [a](int o, int n) { return o + (n - o) * a / 255; };
    return qRgb(mix(qRed(old), qRed(made)), mix(qGreen(old), qGreen(made)), mix(qBlue(old), qBlue(made)));
}

// An effect run on a picture over an area, with the same random numbers on
// every run.
using TEffectRun = std::function<void(QImage&, const TEffectArea&)>;

TEST(PixelEffects, EveryMaskedEffectMovesEachPixelByItsMaskAlpha)
{
    // Areas of a 24 x 20 picture; the mask is stretched over the area each
    // effect names (pixelation: X1..X2 - 2, Y1..Y2 - 2; emboss: the area
    // kept one pixel off the picture's edge), and made exactly that size.
    const TEffectArea inner{3, 2, 20, 17, 0, nullptr};
    const TEffectArea whole{0, 0, 23, 19, 0, nullptr};
    const struct {
        const char* Name;
        TEffectArea Area;
        TEffectRun Run;
        QRect MaskArea; // in picture pixels
    } cases[] = {
        {"blur", inner, [](QImage& p, const TEffectArea& a) { BlurArea(p, a, 1, QString()); }, QRect(3, 2, 18, 16)},
        {"blur with a schema", inner,
         [](QImage& p, const TEffectArea& a) { BlurArea(p, a, 1, QStringLiteral("1020304050607080901234567")); },
         QRect(3, 2, 18, 16)},
        {"invert", inner, [](QImage& p, const TEffectArea& a) { InvertArea(p, a); }, QRect(3, 2, 18, 16)},
        {"noise", inner,
         [](QImage& p, const TEffectArea& a) {
             TRandom random(5);
             NoiseArea(p, a, 1, 0, QString(), random);
         },
         QRect(3, 2, 18, 16)},
        {"pixelation", inner, [](QImage& p, const TEffectArea& a) { PixelateArea(p, a, 4); }, QRect(3, 2, 16, 14)},
        {"Sobel outline", inner,
         [](QImage& p, const TEffectArea& a) { SobelContourArea(p, a, 200, 0, QStringLiteral("#FF8000"), QString()); },
         QRect(3, 2, 18, 16)},
        {"posterize", inner, [](QImage& p, const TEffectArea& a) { PosterizeArea(p, a, 3, false); },
         QRect(3, 2, 18, 16)},
        {"posterize with dither", inner, [](QImage& p, const TEffectArea& a) { PosterizeArea(p, a, 3, true); },
         QRect(3, 2, 18, 16)},
        {"emboss", inner, [](QImage& p, const TEffectArea& a) { EmbossArea(p, a, 2, 4); }, QRect(3, 2, 18, 16)},
        {"emboss at the picture's edge", whole, [](QImage& p, const TEffectArea& a) { EmbossArea(p, a, 2, 4); },
         QRect(1, 1, 22, 18)},
    };
    for (const auto& c : cases) {
        const QImage before = Busy(24, 20);
        QImage plain = before;
        c.Run(plain, c.Area);
        ASSERT_NE(plain, before) << c.Name;
        const TPngMask mask = VaryingMask(c.MaskArea.width(), c.MaskArea.height());
        QImage masked = before;
        TEffectArea withMask = c.Area;
        withMask.Mask = &mask;
        c.Run(masked, withMask);
        int between = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 24; ++x) {
                const QRgb o = before.pixel(x, y);
                const QRgb n = plain.pixel(x, y);
                if (n == o) {
                    ASSERT_EQ(masked.pixel(x, y), o) << c.Name << " at " << x << "," << y;
                    continue;
                }
                ASSERT_TRUE(c.MaskArea.contains(x, y)) << c.Name << " changed " << x << "," << y;
                const int a = MaskAlpha(x - c.MaskArea.left(), y - c.MaskArea.top());
                ASSERT_EQ(masked.pixel(x, y), Mixed(o, n, a)) << c.Name << " at " << x << "," << y << " alpha " << a;
                between += masked.pixel(x, y) != o && masked.pixel(x, y) != n ? 1 : 0;
            }
        }
        EXPECT_GT(between, 10) << c.Name;
    }
}

// The rounded corner of radius r leaves (x, y) out: it lies beyond a corner
// centre on both axes, farther than r from it.
bool OutsideCorners(int x, int y, const TEffectArea& a)
{
    const int r = a.CornerRadius;
    const int beyond[4][2] = {{a.X1 + r - x, a.Y1 + r - y}, {x - (a.X2 - r), a.Y1 + r - y},
                              {a.X1 + r - x, y - (a.Y2 - r)}, {x - (a.X2 - r), y - (a.Y2 - r)}};
    for (const auto& b : beyond)
        if (b[0] > 0 && b[1] > 0 && b[0] * b[0] + b[1] * b[1] > r * r)
            return true;
    return false;
}

TEST(PixelEffects, RoundedCornersLeaveThePixelsOutsideThem)
{
    const TEffectArea square{3, 2, 20, 17, 0, nullptr};
    const struct {
        const char* Name;
        TEffectRun Run;
    } cases[] = {
        {"blur", [](QImage& p, const TEffectArea& a) { BlurArea(p, a, 1, QString()); }},
        {"invert", [](QImage& p, const TEffectArea& a) { InvertArea(p, a); }},
        {"pixelation", [](QImage& p, const TEffectArea& a) { PixelateArea(p, a, 3); }},
    };
    for (const int radius : {4, 7}) {
        TEffectArea rounded = square;
        rounded.CornerRadius = radius;
        for (const auto& c : cases) {
            const QImage before = Busy(24, 20);
            QImage plain = before;
            c.Run(plain, square);
            QImage cornered = before;
            c.Run(cornered, rounded);
            int left = 0;
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 24; ++x) {
                    const bool out = OutsideCorners(x, y, rounded);
                    left += out && plain.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
                    ASSERT_EQ(cornered.pixel(x, y), out ? before.pixel(x, y) : plain.pixel(x, y))
                        << c.Name << " radius " << radius << " at " << x << "," << y;
                }
            }
            EXPECT_GT(left, 4) << c.Name << " radius " << radius;
        }
    }
    // Noise draws only for the pixels it changes: the corners stay, the
    // rest takes its colour noise.
    TEffectArea rounded = square;
    rounded.CornerRadius = 5;
    const QImage before = Filled(24, 20, qRgb(100, 100, 100));
    QImage noisy = before;
    TRandom random(8);
    NoiseArea(noisy, rounded, 1, 40, QStringLiteral("0000000000001000000000000"), random);
    int changed = 0;
    int inside = 0;
    for (int y = 2; y <= 17; ++y) {
        for (int x = 3; x <= 20; ++x) {
            if (OutsideCorners(x, y, rounded)) {
                ASSERT_EQ(noisy.pixel(x, y), before.pixel(x, y)) << x << "," << y;
                continue;
            }
            ++inside;
            changed += noisy.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, inside * 9 / 10);
}

TEST(PixelEffects, NoiseDrawsOnlyAllowedCells)
{
    // Only the centre cell allowed: without colour noise nothing changes.
    QImage image = Distinct(12, 12);
    const QImage before = image;
    TRandom random(4);
    NoiseArea(image, Whole(image), 2, 0, QStringLiteral("0000000000001000000000000"), random);
    EXPECT_EQ(image, before);
    // Every pixel takes a colour from within two of it; the same seed
    // repeats the noise.
    const auto noisy = [&](quint32 seed) {
        QImage picture = Distinct(12, 12);
        TRandom generator(seed);
        NoiseArea(picture, Whole(picture), 1, 0, QString(), generator);
        return picture;
    };
    const QImage once = noisy(9);
    EXPECT_EQ(noisy(9), once);
    EXPECT_NE(once, before);
    for (int y = 2; y < 10; ++y) {
        for (int x = 2; x < 10; ++x) {
            const int fromX = qRed(once.pixel(x, y)) / 10;
            const int fromY = qGreen(once.pixel(x, y)) / 10;
            EXPECT_LE(std::abs(fromX - x), 2);
            EXPECT_LE(std::abs(fromY - y), 2);
        }
    }
    // Colour noise n moves each channel by Random(n) - n div 2.
    QImage grey = Filled(8, 8, qRgb(100, 100, 100));
    NoiseArea(grey, Whole(grey), 1, 20, QStringLiteral("0000000000001000000000000"), random);
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) {
            const int r = qRed(grey.pixel(x, y));
            EXPECT_TRUE(r >= 90 && r <= 109) << r;
        }
    }
}

TEST(PixelEffects, PixelationAveragesBlocks)
{
    // The area is X1..X2 - 2, Y1..Y2 - 2: columns and rows 0..3 of a 6 x 6
    // rectangle; blocks of 2 take their rounded mean.
    QImage image = Distinct(6, 6);
    PixelateArea(image, Whole(image), 2);
    EXPECT_EQ(qRed(image.pixel(0, 0)), 5);   // (0 + 10 + 0 + 10) / 4
    EXPECT_EQ(qGreen(image.pixel(1, 1)), 5);
    EXPECT_EQ(qRed(image.pixel(3, 2)), 25);  // (20 + 30) / 2
    EXPECT_EQ(qRed(image.pixel(4, 0)), 40);  // beyond the area
    // Block size 1 leaves the pixels, and so does a rectangle narrower
    // than three pixels.
    for (const auto& [area, block] : {std::pair{TEffectArea{0, 0, 5, 5}, 1}, std::pair{TEffectArea{0, 0, 1, 5}, 2}}) {
        QImage picture = Distinct(6, 6);
        PixelateArea(picture, area, block);
        EXPECT_EQ(picture, Distinct(6, 6));
    }
}

// The pixel sort as a bubble sort over the row, pair by pair.
void BubbleSortRow(std::vector<QRgb>& row, int x1, int x2, double minimum, double maximum, bool descending)
{
    const auto brightness = [](QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) * 100.0 / 255; };
    const int width = int(row.size());
    for (int pass = 0; pass <= width - 2; ++pass) {
        for (int i = 0; i <= width - pass - 2; ++i) {
            if (i < x1 || i > x2)
                continue;
            const double a = brightness(row[size_t(i)]);
            const double b = brightness(row[size_t(i + 1)]);
            if (a < minimum || a > maximum || b < minimum || b > maximum)
                continue;
            if (descending ? a < b : a > b)
                std::swap(row[size_t(i)], row[size_t(i + 1)]);
        }
    }
}

TEST(PixelEffects, PixelSortIsTheBubbleSortItStandsFor)
{
    TRandom random(21);
    for (int trial = 0; trial < 300; ++trial) {
        const int width = 1 + random.Below(40);
        QImage image(width, 1, QImage::Format_ARGB32_Premultiplied);
        std::vector<QRgb> row;
        for (int x = 0; x < width; ++x) {
            // Few distinct brightnesses, so that equal ones meet.
            const int level = random.Below(6) * 50;
            const QRgb p = qRgb(level, random.Below(level + 1), x);
            image.setPixel(x, 0, p);
            row.push_back(p);
        }
        const int x1 = random.Below(width + 4) - 2;
        const int x2 = random.Below(width + 4) - 2;
        const double minimum = random.Below(60);
        const double maximum = minimum + random.Below(80);
        const bool descending = random.Below(2) == 1;
        BubbleSortRow(row, x1, x2, minimum, maximum, descending);
        PixelSortArea(image, x1, 0, x2, 0, minimum, maximum, descending);
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(image.pixel(x, 0), row[size_t(x)]) << "trial " << trial << " at " << x;
    }
}

TEST(PixelEffects, SobelOutlinesEdges)
{
    QImage square = Filled(10, 10, qRgb(255, 255, 255));
    for (int y = 3; y <= 6; ++y)
        for (int x = 3; x <= 6; ++x)
            square.setPixel(x, y, qRgb(0, 0, 0));
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    QImage outlined = square;
    SobelContourArea(outlined, Whole(outlined), 0, 0, QStringLiteral("#FF0000"), QString());
    EXPECT_EQ(outlined.pixel(2, 4), red);  // white beside the square
    EXPECT_EQ(outlined.pixel(3, 4), red);  // the square's own edge
    EXPECT_EQ(outlined.pixel(4, 4), qRgb(0, 0, 0)); // inside, no gradient
    EXPECT_EQ(outlined.pixel(8, 8), qRgb(255, 255, 255));
    EXPECT_EQ(outlined.pixel(1, 4), qRgb(255, 255, 255));
    // One thickening pass grows the outline by a pixel.
    QImage thick = square;
    SobelContourArea(thick, Whole(thick), 0, 1, QStringLiteral("#FF0000"), QString());
    EXPECT_EQ(thick.pixel(1, 4), red);
    EXPECT_EQ(thick.pixel(4, 4), red);
    // Only a background: the edges keep their colours, the rest takes it.
    QImage ground = square;
    SobelContourArea(ground, Whole(ground), 0, 0, QString(), QStringLiteral("#0000FF"));
    EXPECT_EQ(ground.pixel(2, 4), qRgb(255, 255, 255));
    EXPECT_EQ(ground.pixel(4, 4), blue);
    EXPECT_EQ(ground.pixel(8, 8), blue);
    EXPECT_EQ(ground.pixel(0, 0), qRgb(255, 255, 255)); // the outermost ring is not reached
    // A threshold above every gradient finds no edge.
    QImage calm = square;
    SobelContourArea(calm, Whole(calm), 4 * 1020, 0, QStringLiteral("#FF0000"), QString());
    EXPECT_EQ(calm, square);
}

TEST(PixelEffects, PosterizeQuantisesEachChannel)
{
    const struct {
        int levels;
        int in;
        int out;
    } cases[] = {{2, 127, 0}, {2, 128, 255}, {0, 128, 255}, {1, 127, 0}, {3, 63, 0}, {3, 64, 128}, {3, 191, 128},
                 {3, 192, 255}, {5, 100, 128}};
    for (const auto& c : cases) {
        QImage image = Filled(3, 3, qRgb(c.in, c.in, c.in));
        PosterizeArea(image, Whole(image), c.levels, false);
        EXPECT_EQ(qRed(image.pixel(1, 1)), c.out) << c.levels << " levels of " << c.in;
    }
    // With dither the error moves on: 100 -> 0 (7/16 of 100 to the right),
    // 143.75 -> 144 -> 255, then 100 - 48.5625 -> 51 -> 0.
    QImage row = Filled(3, 1, qRgb(100, 100, 100));
    PosterizeArea(row, Whole(row), 2, true);
    EXPECT_EQ(qRed(row.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(row.pixel(1, 0)), 255);
    EXPECT_EQ(qRed(row.pixel(2, 0)), 0);
    // The error store starts at 0 on every call.
    QImage again = Filled(3, 1, qRgb(100, 100, 100));
    PosterizeArea(again, Whole(again), 2, true);
    EXPECT_EQ(again, row);
}

TEST(PixelEffects, TwirlTakesColoursFromTurnedPoints)
{
    const struct {
        int x, y;
        double level, level2;
        bool given;
        int fromX, fromY;
    } cases[] = {{15, 10, 1, 0, false, 14, 13}, {10, 4, 1, 3, true, 13, 15}, {3, 10, 1, 3, true, 17, 9},
                 {10, 10, 1, 0, false, 10, 10}};
    for (const auto& c : cases) {
        QImage image = Distinct(21, 21);
        TwirlArea(image, 0, 0, 20, 20, c.level, c.level2, c.given);
        EXPECT_EQ(image.pixel(c.x, c.y), Distinct(21, 21).pixel(c.fromX, c.fromY)) << c.x << "," << c.y;
    }
    // Level 0 without level 2 leaves the pixels; so does a small rectangle.
    QImage image = Distinct(21, 21);
    TwirlArea(image, 0, 0, 20, 20, 0, 0, false);
    TwirlArea(image, 2, 2, 5, 20, 1, 0, false);
    EXPECT_EQ(image, Distinct(21, 21));
}

TEST(PixelEffects, EmbossComparesWithTheNeighbour)
{
    QImage step = Filled(10, 6, qRgb(0, 0, 0));
    for (int y = 0; y < 6; ++y)
        for (int x = 5; x < 10; ++x)
            step.setPixel(x, y, qRgb(255, 255, 255));
    QImage image = step;
    EmbossArea(image, Whole(image), 1, 3); // east
    EXPECT_EQ(image.pixel(4, 2), qRgb(0, 0, 0));       // 0 - 255 + 128, clamped
    EXPECT_EQ(image.pixel(5, 2), qRgb(128, 128, 128)); // 255 - 255 + 128
    EXPECT_EQ(image.pixel(0, 2), qRgb(0, 0, 0));       // the outermost column stays
    image = step;
    EmbossArea(image, Whole(image), 1, 7); // west
    EXPECT_EQ(image.pixel(5, 2), qRgb(255, 255, 255));
    // Intensity 0 turns the rectangle grey.
    image = Distinct(8, 8);
    EmbossArea(image, Whole(image), 0, 1);
    EXPECT_EQ(image.pixel(3, 3), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(0, 3), Distinct(8, 8).pixel(0, 3));
}

} // namespace
