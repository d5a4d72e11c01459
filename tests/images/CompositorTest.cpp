// The compositor's pipeline: keying, alpha levels and gradients, masks,
// COLOR, mirror, skew, corner transform, stretching, tiling and clipping.
#include "ImageTestSupport.h"

#include "images/AlphaGradients.h"
#include "images/BlendModes.h"
#include "images/ColorAdjust.h"
#include "images/ImageCompositor.h"
#include "images/PixelTransforms.h"
#include "images/PngBridge.h"
#include "images/PngMask.h"
#include "images/StretchFilters.h"
#include "toolkit/TRandom.h"
#include "support/PixelColours.h"

#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

namespace {


// Draws small pictures whose result can be worked out by hand and compares the canvas pixel by
// pixel, mostly through one colour channel. A test usually takes a TImageDraw from SameSize,
// changes the one setting it is about, puts the style into TPictureOptions and calls DrawImageEx,
// which returns an error text that is empty on success. Some tests call a single stage, such as
// keying, a gradient or a mask, directly on a picture and read its alpha. The later tests compare
// two ways to the same pixels: clipped and whole, tiled at once and one by one, on one thread and
// on several.
TImageDraw SameSize(const QImage& source)
{
    TImageDraw draw;
    draw.SrcRect = {0, 0, source.width(), source.height()};
    draw.DestRect = draw.SrcRect;
    return draw;
}

// White drawn onto black: the red channel of the canvas is the weight w.
QImage WhiteOverBlack(int width, int height, const TImageDraw& draw, const TPictureOptions& options = {})
{
    // The canvas reaches from 0 to the destination's right and bottom, so a destination starting
    // at (0, 0) covers it completely.
    QImage canvas = FilledPicture(draw.DestRect.Right, draw.DestRect.Bottom, kOpaqueBlack);
    const QImage source = FilledPicture(width, height, kOpaqueWhite);
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning a QImage cannot do.
    EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
    return canvas;
}

// ---- Alpha ----

TEST(Compositor, LinearGradientAcrossARow)
{
    // 5 x 1, angle 0: P1 = (4, 0) faded, P2 = (2, 0) solid; v = 255 (4 - x) / 2.
    QImage picture = FilledPicture(5, 1, kOpaqueWhite);
    TImageDraw draw = SameSize(picture);
    draw.Draw.Distance = 0;
    // Column 3 gives 255 * 1 / 2 = 127.5, rounded to 128. Columns 0 and 1 would exceed 255 and are
    // held there, so the picture is solid up to P2.
    EXPECT_EQ(RedRow(WhiteOverBlack(5, 1, draw)), (std::vector<int>{255, 255, 255, 128, 0}));
    // 180 degrees: P1 = (2, 0) faded, P2 = (4, 0) solid.
    draw.Draw.Distance = 180;
    EXPECT_EQ(RedRow(WhiteOverBlack(5, 1, draw)), (std::vector<int>{0, 0, 0, 128, 255}));
    // 10000 degrees is 280: both points land on (2, 0), so nothing fades.
    draw.Draw.Distance = 10000;
    const std::vector<int> tall = RedRow(WhiteOverBlack(5, 1, draw));
    // Asks only that the five pixels are equal; the level itself is left open.
    EXPECT_EQ(std::count(tall.begin(), tall.end(), tall[0]), 5);
}

TEST(Compositor, LinearGradientLevelsAndFlags)
{
    struct Case {
        int Alpha, End, Percent;
        bool Invert, Mirror, MirrorInvert;
        std::vector<int> Expected;
    };
    // Points (0, 0) faded and (4, 0) solid on a 5 x 1 picture: v = 255 x / 4.
    const Case cases[] = {
        {255, 0, 100, false, false, false, {0, 64, 128, 191, 255}},
        {200, 0, 100, false, false, false, {0, 50, 100, 150, 200}},
        {200, 100, 100, false, false, false, {100, 125, 150, 175, 200}}, // the faded end at level 100
        {255, 0, 100, true, false, false, {255, 191, 128, 64, 0}},
        {255, 0, 100, false, true, false, {0, 128, 255, 128, 0}},        // mirrored about the middle
        {255, 0, 100, false, false, true, {255, 128, 0, 128, 255}},
        {255, 0, 50, false, false, false, {0, 0, 128, 255, 255}},        // half as long, about the middle
    };
    // With levels 200 and 100, column 1 gives 100 + (200 - 100) * 1 / 4 = 125. At 50 percent the
    // ramp runs from column 1 to column 3, so column 2 is at 127.5, rounded to 128, and the
    // columns outside are held at the end levels.
    for (const Case& c : cases) {
        QImage picture = FilledPicture(5, 1, kOpaqueWhite);
        AlphaGradientLinear(picture, QPoint(0, 0), QPoint(4, 0), c.Alpha, c.End, c.Percent, c.Invert, c.Mirror,
                            c.MirrorInvert);
        EXPECT_EQ(AlphaRow(picture), c.Expected) << c.Alpha << " " << c.End << " " << c.Percent;
    }
    // Keyed pixels (alpha 0) stay clear; equal points change nothing.
    QImage keyed = RowPicture({kOpaqueWhite, kTransparentWhite, kOpaqueWhite});
    // The ramp would give the middle pixel 128; because it is keyed it stays at 0, so a gradient
    // cannot bring back what keying took away.
    AlphaGradientLinear(keyed, QPoint(0, 0), QPoint(2, 0), 255, 0, 100, false, false, false);
    EXPECT_EQ(AlphaRow(keyed), (std::vector<int>{0, 0, 255}));
    QImage same = FilledPicture(3, 1, kOpaqueWhite);
    // Two equal points give the ramp no direction and no length. The picture is left alone
    // altogether: even the level 10 is not applied.
    AlphaGradientLinear(same, QPoint(1, 0), QPoint(1, 0), 10, 0, 100, false, false, false);
    EXPECT_EQ(AlphaRow(same), (std::vector<int>{255, 255, 255}));
}

TEST(Compositor, ZeroLevelWithAGradientDrawsNothing)
{
    QImage picture = FilledPicture(5, 1, kOpaqueWhite);
    TImageDraw draw = SameSize(picture);
    draw.Draw.Distance = 0;
    draw.Draw.StartAlpha = 0;
    draw.Draw.EndAlpha = 120;
    // A start level of 0 stops the drawing as a whole; the end level of 120 does not show at
    // either end of the ramp.
    EXPECT_EQ(RedRow(WhiteOverBlack(5, 1, draw)), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(Compositor, ShapedGradients)
{
    // 3 x 3, centre (2, 2), r0 = sqrt 2: radial v = 255 d / sqrt 2.
    TDrawParams draw;
    draw.StartAlpha = 255;
    // Distance does two jobs: in the linear tests it is an angle in degrees, while 360, 362, 364
    // and 405 here select a shape.
    draw.Distance = 360;
    QImage radial = FilledPicture(3, 3, kOpaqueWhite);
    ApplyDrawAlpha(radial, draw, nullptr);
    EXPECT_EQ(PixelAlpha(At(radial, 2, 2)), 255);
    // One pixel from the centre, v = 255 / sqrt 2 = 180.3, rounded to 180. The corner (0, 0) is
    // twice r0 away, and its v is held at 255, which leaves alpha 0.
    EXPECT_EQ(PixelAlpha(At(radial, 1, 2)), 255 - 180);
    EXPECT_EQ(PixelAlpha(At(radial, 0, 0)), 0);
    EXPECT_EQ(PixelAlpha(At(radial, 1, 1)), 0); // v = 255 exactly

    // Conic: the angle from the centre, 0 to the right, 90 below.
    draw.Distance = 364;
    QImage conic = FilledPicture(3, 3, kOpaqueWhite);
    ApplyDrawAlpha(conic, draw, nullptr);
    // Both values fit a full turn of 256 levels: 256 * 270 / 360 = 192 and 256 * 180 / 360 = 128.
    EXPECT_EQ(PixelAlpha(At(conic, 2, 1)), 255 - 192); // above: 270 degrees, v = 192
    EXPECT_EQ(PixelAlpha(At(conic, 1, 2)), 255 - 128); // left: 180 degrees, v = 128

    // Rectangular on a wide picture: the aspect factor widens it.
    draw.Distance = 362;
    draw.CenterX = 0;
    draw.CenterY = 0;
    QImage rect = FilledPicture(4, 2, kOpaqueWhite);
    ApplyDrawAlpha(rect, draw, nullptr);
    // centre (0, 0), r0 = sqrt 20, ky = 2: (0, 1) gives v = 2 * 255 / sqrt 20.
    EXPECT_EQ(PixelAlpha(At(rect, 0, 1)), 255 - 114);
    // Along the row there is no factor: 255 / sqrt 20 = 57.02. One step down counts twice that,
    // 114.04, because the picture is twice as wide as it is high.
    EXPECT_EQ(PixelAlpha(At(rect, 1, 0)), 255 - 57);

    // A star of 5 points is solid at its centre.
    draw.Distance = 405;
    draw.CenterX = 0.5;
    draw.CenterY = 0.5;
    draw.Factor = 1;
    QImage star = FilledPicture(5, 5, kOpaqueWhite);
    ApplyDrawAlpha(star, draw, nullptr);
    EXPECT_EQ(PixelAlpha(At(star, 2, 2)), 255); // centre (Round 2.5 = 2)
    // Only the direction is checked here: the corner is fainter than the centre, by whatever
    // amount the star's shape gives.
    EXPECT_LT(PixelAlpha(At(star, 0, 0)), 255);
}

TEST(Compositor, ScatterDrawsFromTheGivenGenerator)
{
    TDrawParams draw;
    draw.Distance = 364;
    draw.Scatter = 40;
    QImage a = FilledPicture(8, 8, kOpaqueWhite);
    QImage b = FilledPicture(8, 8, kOpaqueWhite);
    // Two generators with the same seed rather than one used twice: the first call would move a
    // shared generator on, and the second picture would then get other numbers.
    TRandom first(7);
    TRandom second(7);
    ApplyDrawAlpha(a, draw, &first);
    ApplyDrawAlpha(b, draw, &second);
    EXPECT_EQ(a, b);
    TRandom other(8);
    QImage c = FilledPicture(8, 8, kOpaqueWhite);
    ApplyDrawAlpha(c, draw, &other);
    // Guards against scatter being ignored, in which case the comparison of a and b would hold as
    // well.
    EXPECT_NE(a, c);
}

// ---- Keying ----

TEST(Compositor, KeyModes)
{
    // These are pixels, with red above green and blue, while the Colours in the table are TColor
    // values with red lowest: there 0x0000FF means red and 0xFF0000 blue.
    const quint32 red = 0xFFFF0000;
    const quint32 nearRed = 0xFFFA0000;
    const quint32 blue = 0xFF0000FF;
    const quint32 green = 0xFF00FF00;
    struct Case {
        int Mode;
        std::vector<TColor> Colours;
        std::vector<int> Tolerances;
        std::vector<int> Alphas; // of red, near red, blue, green
    };
    // The tolerances are summed and the sum applies to every listed colour. In the row with {0, 1}
    // the sum of 1 is below near red's distance of about 2, so near red stays; the single 3 two
    // lines up catches it.
    const Case cases[] = {
        {kKeyModeTopLeft, {}, {0}, {0, 255, 255, 255}},
        {kKeyModeTopLeft, {}, {5}, {0, 0, 255, 255}},        // Lab distance of near red about 2
        {kKeyModeTopRight, {}, {}, {255, 255, 255, 0}},
        {kKeyModeCenter, {}, {0}, {255, 255, 0, 255}},        // (4 div 2, 0) is blue
        {kKeyModeList, {0x00FF00, 0xFF0000}, {0, 0}, {255, 255, 0, 0}},  // blue and green as colour values
        {kKeyModeList, {0x0000FF}, {3}, {0, 0, 255, 255}},
        {kKeyModeList, {0x0000FF, 0xFF0000}, {0, 1}, {0, 255, 0, 255}}, // the tolerances add up to 1
        {134, {0x0000FF}, {0}, {0, 255, 255, 255}},            // low 7 bits 6: the list
    };
    for (const Case& c : cases) {
        QImage picture = RowPicture({red, nearRed, blue, green});
        ApplyKeyTransparency(picture, c.Mode, c.Colours, c.Tolerances);
        EXPECT_EQ(AlphaRow(picture), c.Alphas) << "mode " << c.Mode;
        for (int x = 0; x < 4; ++x) {
            if (PixelAlpha(At(picture, x, 0)) == 0) {
                // A keyed pixel is replaced as a whole, colour as well as alpha, so the key colour
                // cannot bleed into its neighbours when the picture is filtered later.
                EXPECT_EQ(At(picture, x, 0), kTransparentWhite);
            }
        }
    }
}

TEST(Compositor, TransparentDrawingLeavesKeyedPixels)
{
    const QImage source = RowPicture({kOpaqueWhite, 0xFF102030, kOpaqueWhite});
    QImage canvas = FilledPicture(3, 1, 0xFF808080);
    TImageDraw draw = SameSize(source);
    draw.Transparent = true;
    TPictureOptions options; // top-left key
    EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
    // The first pixel supplies the key, white, which also matches the third; both leave the grey
    // 0x80 of the canvas showing.
    EXPECT_EQ(RedRow(canvas), (std::vector<int>{0x80, 0x10, 0x80}));
    // Mode NULL keys nothing even when transparent.
    canvas = FilledPicture(3, 1, 0xFF808080);
    options.EditStyle().ChromaKeyMode = kKeyModeNone;
    EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
    EXPECT_EQ(RedRow(canvas), (std::vector<int>{0xFF, 0x10, 0xFF}));
    // Without the transparent switch the key list is not used.
    canvas = FilledPicture(3, 1, 0xFF808080);
    options.EditStyle().ChromaKeyMode = kKeyModeTopLeft;
    // The key mode is back at top-left, so what keeps the white pixels now can only be the switch.
    draw.Transparent = false;
    EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
    EXPECT_EQ(RedRow(canvas), (std::vector<int>{0xFF, 0x10, 0xFF}));
}

TEST(Compositor, KeyColorOfBitmap)
{
    const QImage picture = RowPicture({0xFF010203, 0xFF040506, 0xFF070809}, QImage::Format_RGB32);
    EXPECT_EQ(KeyColorOfBitmap(picture, kKeyModeTopLeft, {}), MakeColor(1, 2, 3));
    EXPECT_EQ(KeyColorOfBitmap(picture, kKeyModeTopRight, {}), MakeColor(7, 8, 9));
    // The centre column is 3 div 2 = 1, the second pixel.
    EXPECT_EQ(KeyColorOfBitmap(picture, kKeyModeCenter, {}), MakeColor(4, 5, 6));
    // The listed colour does not occur in the picture, which shows that list mode takes it from
    // the list without looking at the pixels.
    EXPECT_EQ(KeyColorOfBitmap(picture, kKeyModeList, {MakeColor(9, 9, 9)}), MakeColor(9, 9, 9));
    EXPECT_EQ(KeyColorOfBitmap(picture, kKeyModeNone, {}), MakeColor(255, 255, 255));
}

// ---- Masks ----

class MaskTest : public ::testing::Test {
protected:
    // Saves the mask as a PNG and returns its path. The counter gives each mask a path of its own,
    // so a mask read earlier in the test cannot be mistaken for this one. The file is closed, and
    // so fully written, when the QFile goes out of scope, before the caller can use the path.
    QString WriteMask(const QImage& mask, bool withAlpha)
    {
        const QString path = m_dir.filePath(QStringLiteral("mask%1.png").arg(m_count++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bitmap32ToPngObject(mask, false, withAlpha, 0, 6, 0));
        return path;
    }

    // Deleted with its contents when the fixture goes; GoogleTest builds a new fixture for each
    // test, so no mask outlives its test.
    QTemporaryDir m_dir;
    int m_count = 0;
};

TEST_F(MaskTest, MaskAlphaScaledOntoThePicture)
{
    // A 2 x 1 mask on a 4 x 1 picture: columns 0, 0, 1, 1.
    const QString mask = WriteMask(RowPicture({0x40FFFFFF, 0xC0FFFFFF}), true);
    QImage picture = FilledPicture(4, 1, kOpaqueWhite);
    ASSERT_TRUE(ApplyPngMask(picture, mask, false));
    EXPECT_EQ(AlphaRow(picture), (std::vector<int>{0x40, 0x40, 0xC0, 0xC0}));
    // Keeping the lower of the two alphas.
    QImage graded = RowPicture({0x10FFFFFF, 0xFFFFFFFF, 0x20FFFFFF, 0xFFFFFFFF});
    // The lower alpha wins pixel by pixel: 0x10 against 0x40 stays 0x10, and 0xFF against 0x40
    // becomes 0x40.
    ASSERT_TRUE(ApplyPngMask(graded, mask, true));
    EXPECT_EQ(AlphaRow(graded), (std::vector<int>{0x10, 0x40, 0x20, 0xC0}));
    // Without keep-lower, keyed pixels take the mask's alpha too.
    QImage keyed = RowPicture({kTransparentWhite, kOpaqueWhite});
    // The clear pixel becomes visible again at 0x40. With true it would stay clear, so a caller
    // that has keyed the picture beforehand has to pass true to keep the keying.
    ASSERT_TRUE(ApplyPngMask(keyed, mask, false));
    EXPECT_EQ(AlphaRow(keyed), (std::vector<int>{0x40, 0xC0}));
    // 3 * 2 / 4 = 1.5 rounds to 2, one past the last column of a mask two pixels wide. Column 3
    // above nevertheless takes 0xC0, the value of mask column 1, so the lookup has to be held to
    // the last column.
    EXPECT_EQ(ScaleCoord(3, 4, 2), 2);
}

TEST_F(MaskTest, MaskWithoutAlphaChangesNothing)
{
    // The mask is black on purpose: were its colour read as a level, both pixels would come out
    // clear. A mask without alpha still counts as applied, so the call returns true.
    const QString mask = WriteMask(RowPicture({0xFF000000, 0xFF000000}), false);
    QImage picture = RowPicture({0x33FFFFFF, kOpaqueWhite});
    ASSERT_TRUE(ApplyPngMask(picture, mask, false));
    EXPECT_EQ(AlphaRow(picture), (std::vector<int>{0x33, 0xFF}));
}

TEST_F(MaskTest, MaskedDrawingAndUnreadableMask)
{
    const QString mask = WriteMask(RowPicture({0x00FFFFFF, 0x80FFFFFF, 0xFFFFFFFF}), true);
    const QImage source = FilledPicture(3, 1, kOpaqueWhite);
    QImage canvas = FilledPicture(3, 1, kOpaqueBlack);
    TPictureOptions options;
    options.EditStyle().ImageFilterMask = mask;
    EXPECT_TRUE(DrawImageEx(canvas, source, SameSize(source), options).isEmpty());
    // White at alpha 0x80 over black gives 128, so the red channel repeats the mask's alpha.
    EXPECT_EQ(RedRow(canvas), (std::vector<int>{0, 128, 255}));

    options.EditStyle().ImageFilterMask = m_dir.filePath(QStringLiteral("missing.png"));
    canvas = FilledPicture(3, 1, kOpaqueBlack);
    const QString error = DrawImageEx(canvas, source, SameSize(source), options);
    EXPECT_TRUE(error.contains(QStringLiteral("missing.png"))) << error.toStdString();
    // The mask is not optional: when it cannot be read, nothing is drawn, rather than the picture
    // without its mask, and the error text names the file.
    EXPECT_EQ(RedRow(canvas), (std::vector<int>{0, 0, 0}));
}

TEST_F(MaskTest, ChangedMaskFileIsReadAgain)
{
    const QString path = m_dir.filePath(QStringLiteral("changing.png"));
    // Stored without compression, so that the size on disk follows the
    // width: two writes may fall within one tick of the file system's clock.
    const auto write = [&path](quint32 pixel, int width) {
        QFile file(path);
        // A failed ASSERT here leaves only the lambda, not the test; the lambda returns nothing,
        // which is what lets ASSERT be used in it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Bitmap32ToPngObject(FilledPicture(width, 1, pixel), false, true, 0, 0, 0));
    };
    write(0x20FFFFFF, 3);
    const qint64 firstSize = QFileInfo(path).size();
    // One pixel is enough: the mask has the same alpha throughout, so its width affects the size
    // of the file but not the result.
    QImage first = FilledPicture(1, 1, kOpaqueWhite);
    ASSERT_TRUE(ApplyPngMask(first, path, false));
    write(0x90FFFFFF, 40); // another size on disk: read again
    // Secures the premise of the test: with equal sizes, only the time stamp could tell the two
    // files apart, and the test might then pass or fail by chance.
    ASSERT_NE(QFileInfo(path).size(), firstSize);
    QImage second = FilledPicture(1, 1, kOpaqueWhite);
    ASSERT_TRUE(ApplyPngMask(second, path, false));
    EXPECT_EQ(PixelAlpha(At(first, 0, 0)), 0x20);
    EXPECT_EQ(PixelAlpha(At(second, 0, 0)), 0x90);
}

// ---- COLOR ----

TEST(Compositor, ColorAdjust)
{
    struct Case {
        QString Tint, BriConSat;
        quint32 Pixel;
        std::array<int, 3> Expected;
    };
    // 0x80 is neutral in both texts. Tint is a factor: FF gives 100 * 255 / 128 = 199. Brightness
    // is added: A0 is 160 - 128 = 32. Contrast spreads around 128: 100 becomes 128 - 28 * 255 /
    // 128 = 72, and 50 falls below 0 and is held there. In the last row the blue pair is just 8,
    // so 150 * 8 / 128 = 9.
    const Case cases[] = {
        {QString(), QString(), 0xFF643296, {100, 50, 150}},
        {QStringLiteral("#808080"), QStringLiteral("#808080"), 0xFF643296, {100, 50, 150}},
        {QStringLiteral("#FF8080"), QString(), 0xFF643296, {199, 50, 150}},          // gain 255
        {QString(), QStringLiteral("#A08080"), 0xFF643296, {132, 82, 182}},          // brightness + 32
        {QString(), QStringLiteral("#80FF80"), 0xFF643296, {72, 0, 172}},            // contrast 255
        {QString(), QStringLiteral("#8080C0"), 0xFFC86432, {255, 75, 0}},            // saturation + 64
        {QString(), QStringLiteral("#808040"), 0xFFC86432, {163, 112, 87}},          // saturation - 64
        {QStringLiteral("&80808"), QString(), 0xFF643296, {100, 50, 9}},            // a one-digit last pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tint.toStdString() + " " + c.BriConSat.toStdString());
        const QImage source = RowPicture({c.Pixel});
        QImage canvas = FilledPicture(1, 1, kOpaqueBlack);
        TPictureOptions options;
        options.EditStyle().ColorTint = c.Tint;
        options.EditStyle().ColorBriConSat = c.BriConSat;
        EXPECT_TRUE(DrawImageEx(canvas, source, SameSize(source), options).isEmpty());
        EXPECT_EQ(RgbAt(canvas, 0, 0), c.Expected);
    }
}

TEST(Compositor, BadColorTextIsAnErrorAndDrawsNothing)
{
    // Three ways to be unreadable: digits that are not hexadecimal, too few digits, and a space
    // among them. The source is white, so even one pixel drawn before the error would show on the
    // black canvas.
    for (const QString& tint : {QStringLiteral("#GG0000"), QStringLiteral("#12"), QStringLiteral("#12 456")}) {
        const QImage source = RowPicture({kOpaqueWhite});
        QImage canvas = FilledPicture(1, 1, kOpaqueBlack);
        TPictureOptions options;
        options.EditStyle().ColorTint = tint;
        const QString error = DrawImageEx(canvas, source, SameSize(source), options);
        EXPECT_TRUE(error.contains(tint)) << error.toStdString();
        EXPECT_EQ(At(canvas, 0, 0), kOpaqueBlack);
    }
}

// ---- Geometry ----

TEST(Compositor, MirrorAndStretch)
{
    const QImage source = RowPicture({0xFF000000, 0xFFC80000});
    struct Case {
        int Filter;
        bool Flip;
        std::vector<int> Expected;
    };
    // Destination centres fall at source positions -0.25, 0.25, 0.75 and 1.25, the outer two held
    // to the edge pixels. Linear gives 200 * 0.25 = 50; cosine weighs the same place by (1 - cos
    // 45 degrees) / 2 = 0.146, which gives 29.
    const Case cases[] = {
        {kFilterLinear, false, {0, 50, 150, 200}},
        {kFilterLinear, true, {200, 150, 50, 0}},
        {kFilterNearest, false, {0, 0, 200, 200}},
        {kFilterCosine, false, {0, 29, 171, 200}},
    };
    for (const Case& c : cases) {
        QImage canvas = FilledPicture(4, 1, kOpaqueBlack);
        TImageDraw draw = SameSize(source);
        draw.DestRect = {0, 0, 4, 1};
        draw.FlipH = c.Flip;
        TPictureOptions options;
        options.EditStyle().ImageResampler = quint8(c.Filter);
        EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
        EXPECT_EQ(RedRow(canvas), c.Expected) << "filter " << c.Filter;
    }
    // DRAFT shrinking averages the covered pixels.
    const QImage wide = RowPicture({0xFF000000, 0xFF640000, 0xFFC80000, 0xFFFF0000});
    QImage canvas = FilledPicture(2, 1, kOpaqueBlack);
    TImageDraw draw = SameSize(wide);
    draw.DestRect = {0, 0, 2, 1};
    TPictureOptions options;
    options.EditStyle().ImageResampler = kFilterDraft;
    EXPECT_TRUE(DrawImageEx(canvas, wide, draw, options).isEmpty());
    // The pairs average to (0 + 100) / 2 = 50 and (200 + 255) / 2 = 227.5, rounded to 228.
    EXPECT_EQ(RedRow(canvas), (std::vector<int>{50, 228}));
}

TEST(Compositor, EveryFilterKeepsAPlainColourPlain)
{
    const QImage source = FilledPicture(7, 5, 0xFF3C78B4);
    for (int filter = kFilterNearest; filter <= kFilterMitchell; ++filter) {
        // The sizes shrink, keep and enlarge the picture, and the last one shrinks the width while
        // enlarging the height. A plain colour survives only if the weights for each pixel add up
        // to one, also at the edges where part of a filter's reach lies outside.
        for (const QSize size : {QSize(3, 2), QSize(7, 5), QSize(19, 11), QSize(2, 13)}) {
            QImage canvas = FilledPicture(size.width(), size.height(), kOpaqueBlack);
            TImageDraw draw = SameSize(source);
            draw.DestRect = {0, 0, size.width(), size.height()};
            TPictureOptions options;
            options.EditStyle().ImageResampler = quint8(filter);
            EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(At(canvas, x, y), 0xFF3C78B4u) << "filter " << filter << " at " << x << "," << y;
        }
    }
}

// Random pictures, with and without alpha, stretched by every filter to
// random sizes from areas reaching past their edges, whole and through a
// window: the pixels of all of them, as one fingerprint, are the ones the
// stretch has always made. A change of the arithmetic's order or rounding
// (wider loops, another instruction set) shows here as another fingerprint.
TEST(Compositor, StretchedPixelsKeepTheirFingerprint)
{
    quint32 seed = 7;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        // Each call moves the state on: adding, removing or reordering a draw changes all later
        // pictures and with them the fingerprint.
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    quint64 fingerprint = 0xcbf29ce484222325ull;
    const auto take = [&fingerprint](const void* data, qsizetype size) {
        for (qsizetype i = 0; i < size; ++i) {
            // Xor first, then multiply: each byte's effect depends on its position, so the same
            // bytes in another order give another number.
            fingerprint ^= static_cast<const quint8*>(data)[i];
            fingerprint *= 0x100000001b3ull;
        }
    };
    for (int filter = 0; filter < 8; ++filter) {
        for (int c = 0; c < 24; ++c) {
            const int w = 3 + int(next() % 60);
            const int h = 3 + int(next() % 60);
            QImage source(w, h, (c & 1) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    source.setPixel(x, y, (c & 2) ? next() : (next() & 0xFF0F0F0F));
            const int dw = 1 + int(next() % 120);
            const int dh = 1 + int(next() % 120);
            // From -1 to 1, so the area may start outside the picture. With sides of at least 3
            // and an end at most one short of the edge, it is never less than one pixel wide or
            // high.
            const int left = int(next() % 3) - 1;
            const int top = int(next() % 3) - 1;
            const TRect area{left, top, w - int(next() % 2), h - int(next() % 2)};
            const QImage whole = StretchedArea(source, area, dw, dh, filter, (c & 1) != 0);
            take(whole.constBits(), whole.sizeInBytes());
            // One draw after another, in the order the fingerprint was
            // made with (a call's arguments have no order of their own).
            const int windowHeight = 1 + int(next() % dh);
            const int windowWidth = 1 + int(next() % dw);
            const int windowTop = int(next() % dh);
            const int windowLeft = int(next() % dw);
            // The window starts inside the destination and is at least one pixel each way, so
            // cutting it to the destination never leaves it empty.
            const QRect window = QRect(windowLeft, windowTop, windowWidth, windowHeight) & QRect(0, 0, dw, dh);
            // The flag has the opposite sense of StretchedArea's last argument: true here for the
            // pictures without alpha, false there.
            TStretchRows rows(source, QRect(area.Left, area.Top, area.Width(), area.Height()), (c & 1) == 0, dw, dh,
                              filter, window);
            for (int y = window.top(); y <= window.bottom(); ++y)
                take(rows.Row(y), qsizetype(window.width()) * 4);
        }
    }
    // One number stands for all filters and sizes, so a mismatch does not say which of them
    // changed; shortening the loops and comparing with a build known to be good narrows it down.
    EXPECT_EQ(fingerprint, 0x33d2e4b3fb09664aull);
}

TEST(Compositor, SkewShiftsRows)
{
    // (x, y) -> (x + y, y): row y moves y pixels right; what falls off is lost.
    QImage source(4, 3, QImage::Format_RGB32);
    // The red value tells where a pixel came from: tens for the column, hundreds for the row. 120
    // is column 1 of row 1.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(10 + 10 * x + 100 * y, 0, 0));
    QImage canvas = FilledPicture(4, 3, kOpaqueBlack);
    TImageDraw draw = SameSize(source);
    draw.SkewX = 1;
    TPictureOptions options;
    // Nearest copies pixels without mixing them, so the values can be compared exactly after the
    // shift.
    options.EditStyle().ImageResampler = kFilterNearest;
    EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
    EXPECT_EQ(RedRow(canvas, 0), (std::vector<int>{10, 20, 30, 40}));
    // Column 0 has no source pixel after the shift and keeps the canvas's black; 140, the row's
    // last pixel, has moved out of the destination.
    EXPECT_EQ(RedRow(canvas, 1), (std::vector<int>{0, 110, 120, 130}));
    EXPECT_EQ(RedRow(canvas, 2), (std::vector<int>{0, 0, 210, 220}));
}

TEST(Compositor, CornerTransform)
{
    QImage source(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(10 + 10 * x + 100 * y, 0, 0));
    TImageDraw draw = SameSize(source);
    TPictureOptions options;
    options.UsePlace = true; // the default corners: the picture as it is
    for (const int filter : {kFilterNearest, kFilterLinear, kFilterLanczos}) {
        QImage canvas = FilledPicture(4, 2, kOpaqueBlack);
        options.EditStyle().ImageResampler = quint8(filter);
        EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
        // QImage's comparison also looks at the format, so the source is converted to the canvas's
        // first.
        EXPECT_EQ(canvas, source.convertToFormat(QImage::Format_ARGB32)) << "filter " << filter;
    }
    // Squeezed into the left half: every second column, the right half untouched.
    options.EditStyle().ImageResampler = kFilterNearest;
    // The corners are percentages of the destination: 50 puts both right-hand corners in the
    // middle. The centre of column 0 then lies at source position 0.5 * 2 = 1, which is the pixel
    // 20, and that of column 1 at 3, the pixel 40.
    options.Place.X2 = 50;
    options.Place.X3 = 50;
    QImage canvas = FilledPicture(4, 2, 0xFF050000);
    EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
    EXPECT_EQ(RedRow(canvas, 0), (std::vector<int>{20, 40, 5, 5}));
    EXPECT_EQ(RedRow(canvas, 1), (std::vector<int>{120, 140, 5, 5}));
}

TEST(Compositor, LightGradient)
{
    QImage picture = FilledPicture(4, 1, kOpaqueWhite);
    LightGradient(picture, 0, -100, 50, 50);
    // The strength grows with the column by quarters: 255 * (1 - 1 / 4) = 191.25 gives 191, and
    // column 2 gives 127.5, rounded to 128.
    EXPECT_EQ(RedRow(picture), (std::vector<int>{255, 191, 128, 64}));
    QImage up = FilledPicture(4, 1, 0xFF808080);
    LightGradient(up, 180, 100, 50, 50);
    // At 180 degrees the strong end is on the left. The values fit a factor of 1 + share: 128 *
    // 1.75 = 224, while the first column would reach 256 and is held at 255.
    EXPECT_EQ(RedRow(up), (std::vector<int>{255, 224, 192, 160}));
    QImage clear = RowPicture({kTransparentWhite, kOpaqueWhite});
    LightGradient(clear, 0, -100, 50, 50);
    // A clear pixel is skipped, so it stays equal to the value keying writes.
    EXPECT_EQ(At(clear, 0, 0), kTransparentWhite);
}

// ---- Tiling and clipping ----

// A 100 x 100 source whose red channel is its column number.
QImage ColumnPicture()
{
    QImage source(100, 100, QImage::Format_RGB32);
    // Green holds the row number, so tests can check the vertical placing as well; both stay below
    // 256 and identify the pixel.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            source.setPixel(x, y, qRgb(x, y, 0));
    return source;
}

TEST(Compositor, TilesAndTheLastColumnShare)
{
    const QImage source = ColumnPicture();
    QImage canvas = FilledPicture(250, 100, kOpaqueBlack);
    TImageDraw draw = SameSize(source);
    draw.DestRect = {0, 0, 250, 100};
    draw.Tile = true;
    draw.TileWidth = 100;
    draw.TileHeight = 100;
    TPictureOptions options;
    options.EditStyle().ImageResampler = kFilterNearest;
    EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
    EXPECT_EQ(PixelRed(At(canvas, 99, 0)), 99);
    EXPECT_EQ(PixelRed(At(canvas, 100, 0)), 0);
    EXPECT_EQ(PixelRed(At(canvas, 199, 7)), 99);
    // 200..250 takes Round(51 * 100 / 100) = 51 source columns onto 50.
    EXPECT_EQ(PixelRed(At(canvas, 200, 0)), 0);
    EXPECT_EQ(PixelRed(At(canvas, 248, 0)), 49);
    // Copied one to one, column 249 would show 49. With 51 columns squeezed onto 50 it reads
    // position 49.5 * 51 / 50 = 50.49, column 50.
    EXPECT_EQ(PixelRed(At(canvas, 249, 0)), 50);
}

TEST(Compositor, TileSizeFromTheScale)
{
    const QImage source = ColumnPicture();
    QImage canvas = FilledPicture(300, 60, kOpaqueBlack);
    TImageDraw draw = SameSize(source);
    draw.DestRect = {0, 0, 300, 60};
    draw.Tile = true;
    TPictureOptions options;
    options.EditStyle().ImageResampler = kFilterNearest;
    options.TileScale = 0.5; // tiles of 50 x 50 when the line gives none
    // The source is taller than the destination: without a tile size, stretched.
    EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
    // Stretched over the full width, column 299 reads source position 299.5 / 3 = 99.8, column 99.
    // The tile scale plays no part.
    EXPECT_EQ(PixelRed(At(canvas, 299, 0)), 99);
    // Smaller both ways: tiles of Round(100 * 0.5) = 50.
    draw.DestRect = {0, 0, 300, 160};
    QImage tiled = FilledPicture(300, 160, kOpaqueBlack);
    EXPECT_TRUE(DrawImageEx(tiled, source, draw, options).isEmpty());
    EXPECT_EQ(PixelRed(At(tiled, 49, 0)), 99);  // 100 columns onto 50: every second one
    EXPECT_EQ(PixelRed(At(tiled, 50, 0)), 1);
    EXPECT_EQ(PixelRed(At(tiled, 299, 0)), 99);
    // The last row, 150..160, takes Round(11 * 100 / 50) = 22 source rows.
    EXPECT_EQ(PixelGreen(At(tiled, 0, 150)), 1);
    // The row's centre lies 9.5 pixels into the last tile: 9.5 * 22 / 10 = 20.9, source row 20.
    // The first one gives 0.5 * 2.2 = 1.1, row 1.
    EXPECT_EQ(PixelGreen(At(tiled, 0, 159)), 20);
}

TEST(Compositor, TilesStretchedOnceMatchTilesDrawnOneByOne)
{
    QImage source(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            source.setPixel(x, y, qRgb(x * 36, y * 60, 255 - x * y * 9));
    TImageDraw draw = SameSize(source);
    draw.Tile = true;
    draw.TileWidth = 10;
    draw.TileHeight = 10;
    draw.DestRect = {0, 0, 57, 43};
    TPictureOptions options;
    options.EditStyle().ImageResampler = kFilterMitchell;
    // Many tiles in view: each size stretched once; nine pixels in view: tile by tile.
    QImage large = FilledPicture(60, 60, kOpaqueBlack);
    EXPECT_TRUE(DrawImageEx(large, source, draw, options).isEmpty());
    // The three places cover the corner of the first tile, the seam at column 50 where the
    // narrower last tiles begin, and the inside of a tile.
    for (const QPoint at : {QPoint(0, 0), QPoint(48, 34), QPoint(25, 17)}) {
        QImage small = FilledPicture(3, 3, kOpaqueBlack);
        TImageDraw moved = draw;
        // Moves the whole destination so that the chosen point lands on (0, 0) of the small
        // canvas. Its size stays 57 x 43, which keeps the tiles and their shares the same.
        moved.DestRect = {-at.x(), -at.y(), 57 - at.x(), 43 - at.y()};
        EXPECT_TRUE(DrawImageEx(small, source, moved, options).isEmpty());
        EXPECT_EQ(small, large.copy(at.x(), at.y(), 3, 3)) << at.x() << "," << at.y();
    }
}

TEST(Compositor, ClippedDrawingMatchesTheWholeDrawing)
{
    QImage source(9, 7, QImage::Format_RGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            source.setPixel(x, y, qRgb(x * 28, y * 36, (x * y) % 256));
    TImageDraw draw = SameSize(source);
    draw.Draw.Distance = 45;
    TPictureOptions options;
    options.EditStyle().ImageResampler = kFilterMitchell;
    options.EditStyle().ImageBlendMode = kBlendScreen;
    // The whole picture on a large canvas, and the same destination moved
    // half off a small one.
    QImage large = FilledPicture(60, 60, 0xFF204060);
    // Both destinations are 23 x 17; the second loses its right and lower parts to the canvas
    // edge. The 15 x 15 pixels left agree only if the stretch and the 45-degree gradient are laid
    // out over the whole destination and not over its visible part.
    draw.DestRect = {20, 20, 43, 37};
    EXPECT_TRUE(DrawImageEx(large, source, draw, options).isEmpty());
    QImage small = FilledPicture(30, 30, 0xFF204060);
    draw.DestRect = {15, 15, 38, 32};
    EXPECT_TRUE(DrawImageEx(small, source, draw, options).isEmpty());
    EXPECT_EQ(small.copy(15, 15, 15, 15), large.copy(20, 20, 15, 15));
    // A destination wholly outside or empty changes nothing.
    const QImage before = small;
    draw.DestRect = {40, 40, 50, 50};
    EXPECT_TRUE(DrawImageEx(small, source, draw, options).isEmpty());
    draw.DestRect = {5, 5, 5, 9};
    EXPECT_TRUE(DrawImageEx(small, source, draw, options).isEmpty());
    // A destination off the canvas and one of zero width both count as success: there is nothing
    // to draw, and the error text stays empty.
    EXPECT_EQ(small, before);
}

TEST(Compositor, SourceAreaBeyondThePictureIsOpaqueBlack)
{
    const QImage source = FilledPicture(2, 1, kOpaqueWhite);
    QImage canvas = FilledPicture(4, 1, 0xFF404040);
    TImageDraw draw;
    draw.SrcRect = {0, 0, 4, 1};
    draw.DestRect = {0, 0, 4, 1};
    EXPECT_TRUE(DrawImageEx(canvas, source, draw, TPictureOptions()).isEmpty());
    // Columns 2 and 3 come out as 0 and not the canvas's 0x40: the area outside the picture is
    // drawn, not skipped.
    EXPECT_EQ(RedRow(canvas), (std::vector<int>{255, 255, 0, 0}));
}

TEST(Compositor, DrawImage32KeepsPartialTransparency)
{
    const QImage source = RowPicture({0x00FFFFFF, 0x80FFFFFF, 0xFFFFFFFF});
    QImage canvas = FilledPicture(3, 1, kOpaqueBlack);
    TImageDraw draw = SameSize(source);
    draw.Draw.StartAlpha = 128; // combined with the picture's own alpha
    EXPECT_TRUE(DrawImage32(canvas, source, draw, TPictureOptions()).isEmpty());
    // The two alphas multiply: 0x80 at level 128 gives 128 * 128 / 255 = 64.
    EXPECT_EQ(RedRow(canvas), (std::vector<int>{0, 64, 128}));
    // DrawImageEx of the same picture draws every pixel at the level.
    canvas = FilledPicture(3, 1, kOpaqueBlack);
    EXPECT_TRUE(DrawImageEx(canvas, source, draw, TPictureOptions()).isEmpty());
    // Here the picture's own alpha plays no part: even the first pixel, with alpha 0, is drawn
    // white at level 128.
    EXPECT_EQ(RedRow(canvas), (std::vector<int>{128, 128, 128}));
}

TEST(Compositor, PictureDrawnOntoItself)
{
    // Columns 0..3 shifted one to the right: read before anything is written.
    QImage canvas = RowPicture({0xFF0A0000, 0xFF140000, 0xFF1E0000, 0xFF280000});
    TImageDraw draw;
    draw.SrcRect = {0, 0, 3, 1};
    draw.DestRect = {1, 0, 4, 1};
    EXPECT_TRUE(DrawImageEx(canvas, canvas, draw, TPictureOptions()).isEmpty());
    // Copying from left to right in place would read pixels already overwritten and smear 10 over
    // the whole row.
    EXPECT_EQ(RedRow(canvas), (std::vector<int>{10, 10, 20, 30}));
}

TEST(Compositor, OtherCanvasFormatsAreDrawnOn)
{
    QImage canvas = FilledPicture(2, 1, 0xFF000000).convertToFormat(QImage::Format_RGB888);
    const QImage source = RowPicture({0xFF112233, 0xFF445566});
    EXPECT_TRUE(DrawImageEx(canvas, source, SameSize(source), TPictureOptions()).isEmpty());
    // The canvas keeps its own format, so a caller holding an RGB888 picture does not get it back
    // as another kind.
    EXPECT_EQ(canvas.format(), QImage::Format_RGB888);
    EXPECT_EQ(canvas.pixel(1, 0), 0xFF445566u);
}

} // namespace

namespace {

// The same drawings on several threads at once give the pixels of one thread.
TEST(Compositor, SamePixelsOnParallelThreads)
{
    QImage source(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            source.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x * y * 7) % 256));
    const auto drawAll = [&source] {
        QImage canvas = FilledPicture(120, 90, 0xFF336699);
        // The sixteen drawings overlap on one canvas, so a wrong pixel in an early one usually
        // carries through to the final comparison. The last destination ends at (115, 80), still
        // inside the canvas.
        for (int blend = 0; blend < 16; ++blend) {
            TImageDraw draw;
            draw.SrcRect = {0, 0, 64, 48};
            draw.DestRect = {blend * 3, blend * 2, blend * 3 + 70, blend * 2 + 50};
            draw.Transparent = true;
            draw.Draw.Distance = blend % 2 ? 361 : 30;
            draw.Draw.Scatter = 10;
            TPictureOptions options;
            options.EditStyle().ImageBlendMode = quint8(blend);
            options.EditStyle().ImageResampler = quint8(blend % 7);
            options.EditStyle().ChromaKeyMode = kKeyModeList;
            options.EditStyle().ChromaKeyColors = {MakeColor(200, 100, 50), MakeColor(10, 240, 30)};
            options.EditStyle().ChromaKeyLevels = {25};
            // A new generator for each drawing, local to the thread: one shared between threads
            // would hand out its numbers in the order the threads happen to run, and the scatter
            // would differ.
            TRandom random(42);
            options.Random = &random;
            EXPECT_TRUE(DrawImageEx(canvas, source, draw, options).isEmpty());
        }
        return canvas;
    };
    const QImage expected = drawAll();
    // Sized before the threads start: each holds a reference to its element, which would dangle if
    // the vector grew.
    std::vector<QImage> results(6);
    std::vector<std::thread> threads;
    for (QImage& result : results)
        threads.emplace_back([&result, &drawAll] { result = drawAll(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const QImage& result : results)
        EXPECT_EQ(result, expected);
}

} // namespace

namespace {

// A picture stretched once and then laid at its size gives the pixels of
// the stretch the compositor makes itself, for every filter, level, blend
// and both kinds of source; requests that change the source before the
// stretch are told apart.
TEST(StretchOnce, TheStretchedPictureDrawsTheSamePixels)
{
    QImage source(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x * y) % 256, (x * 13 + y * 5) % 256));
    QImage card(90, 70, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            card.setPixel(x, y, qRgb(255 - x, y * 3, 128));
    const TRect from{3, 2, 33, 21};
    const TRect to{5, 6, 85, 60};
    for (int filter = 0; filter <= kFilterMitchell; ++filter) {
        for (int blend : {0, 1, 7}) {
            for (int level : {255, 100}) {
                for (bool keepAlpha : {false, true}) {
                    TImageDraw draw;
                    draw.SrcRect = from;
                    draw.DestRect = to;
                    draw.Draw.StartAlpha = level;
                    TPictureOptions options;
                    options.EditStyle().ImageResampler = quint8(filter);
                    options.EditStyle().ImageBlendMode = quint8(blend);
                    // Confirms first that the request counts as plain; the comparison below is
                    // only promised for such requests.
                    ASSERT_TRUE(StretchesPlainly(source, draw, options));
                    QImage direct = card.copy();
                    QImage once = card.copy();
                    const auto drawOn = [&](QImage& canvas, const QImage& picture, const TImageDraw& d) {
                        // The kind of drawing and the last argument of StretchedArea below follow
                        // the same flag: DrawImage32 needs a stretch that kept the alpha,
                        // DrawImageEx one that did not.
                        return keepAlpha ? DrawImage32(canvas, picture, d, options) : DrawImageEx(canvas, picture, d, options);
                    };
                    ASSERT_TRUE(drawOn(direct, source, draw).isEmpty());
                    TImageDraw laid = draw;
                    // The stretched picture is already 80 x 54, the size of the destination, so
                    // this second drawing lays it down pixel for pixel without another stretch.
                    // Level and blend mode are applied only now.
                    laid.SrcRect = TRect{0, 0, to.Width(), to.Height()};
                    ASSERT_TRUE(drawOn(once, StretchedArea(source, from, to.Width(), to.Height(), filter, keepAlpha), laid)
                                    .isEmpty());
                    ASSERT_EQ(direct, once) << filter << " " << blend << " " << level << " " << keepAlpha;
                }
            }
        }
    }
    TImageDraw draw;
    draw.SrcRect = from;
    draw.DestRect = to;
    TPictureOptions options;
    // From here one obstacle at a time: each is taken back before the next is set, so a refusal
    // can only come from the one under test.
    draw.FlipH = true;
    EXPECT_FALSE(StretchesPlainly(source, draw, options));
    draw.FlipH = false;
    draw.Transparent = true;
    EXPECT_FALSE(StretchesPlainly(source, draw, options));
    draw.Transparent = false;
    draw.Tile = true;
    EXPECT_FALSE(StretchesPlainly(source, draw, options));
    draw.Tile = false;
    options.EditStyle().ImageFilterMask = QStringLiteral("mask.png");
    EXPECT_FALSE(StretchesPlainly(source, draw, options));
    options.EditStyle().ImageFilterMask.clear();
    // 40 columns of a picture 37 wide: the area reaches past the edge, so the request is no longer
    // a plain stretch.
    draw.SrcRect = TRect{0, 0, 40, 23};
    EXPECT_FALSE(StretchesPlainly(source, draw, options));
}

} // namespace
