// The small bitmap helpers.
#include "ImageTestSupport.h"

#include "deck/TDeck.h"
#include "images/BitmapHelpers.h"
#include "images/DeckPictureOptions.h"
#include "images/PngBridge.h"
#include "support/PixelColours.h"
#include "support/ScriptKey.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {


// Checks colour order and a PNG round trip through a real file, from encoder to reader. Colour
// values hold red in the low byte while QImage pixels hold it above green and blue, so
// MakeColor(1, 2, 3) must read back as 0xFF010203 and not 0xFF030201.
TEST(BitmapHelpers, SolidBitmapAndPngWithoutAlpha)
{
    const QImage solid = CreateSolidBitmap(MakeColor(1, 2, 3), 3, 2);
    EXPECT_EQ(solid.size(), QSize(3, 2));
    EXPECT_EQ(solid.pixel(2, 1), 0xFF010203u);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The two pixels carry alpha 0x00 and 0x80, so a reader that premultiplied or blended by alpha
    // would change their colours and fail the checks below.
    file.write(Bitmap32ToPngObject(RowPicture({0x00102030, 0x80405060}), false, true, 0, 9, 0));
    // Closing flushes the buffered bytes to disk; the reader opens the file by its path and could
    // otherwise find it incomplete.
    file.close();
    QImage bitmap;
    PngFileToBitmap(bitmap, path);
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmap.pixel(0, 0), 0xFF102030u); // colours kept, alpha dropped
    EXPECT_EQ(bitmap.pixel(1, 0), 0xFF405060u);
    // The bitmap still holds the picture read before, so this shows that a failed read empties the
    // target instead of leaving the old picture in it.
    PngFileToBitmap(bitmap, dir.filePath(QStringLiteral("missing.png")));
    EXPECT_EQ(bitmap.size(), QSize(0, 0));
}

TEST(BitmapHelpers, TintRect)
{
    QImage picture = FilledPicture(4, 2, 0xFF64C8FE);
    // The last argument is the share of the picture that stays: with a black tint, 30 % of (100,
    // 200, 254) gives 30, 60 and 76.2. The height of 5 reaches past the 2 rows of the picture,
    // which must not cause a write outside it.
    TintRect(picture, 1, 0, 1, 5, MakeColor(0, 0, 0), 30); // one column, rows beyond skipped
    EXPECT_EQ(picture.pixel(0, 0), 0xFF64C8FEu);
    EXPECT_EQ(picture.pixel(1, 0), qRgb(30, 60, 76)); // 76.2 -> 76
    EXPECT_EQ(picture.pixel(1, 1), qRgb(30, 60, 76));
    EXPECT_EQ(picture.pixel(2, 1), 0xFF64C8FEu);
}

TEST(BitmapHelpers, ShadeColor)
{
    // The first argument is a percentage. Negative values move each channel towards 0, so -50
    // turns 16, 32, 48 into 8, 16, 24; positive values move it towards 255 by that share of the
    // remaining distance. The alpha byte is carried over, as the 0x7F in the last case shows.
    EXPECT_EQ(ShadeColor(0, 0xFF102030), 0xFF102030u);
    EXPECT_EQ(ShadeColor(-50, 0xFF102030), 0xFF081018u);
    EXPECT_EQ(ShadeColor(50, 0xFF102030), qRgb(136, 144, 152)); // 16 + 119.5 -> 16 + 120 (even)
    EXPECT_EQ(ShadeColor(100, 0x7F000000), 0x7FFFFFFFu);
}

TEST(BitmapHelpers, BevelArea)
{
    // A raised 5 x 5 button of grey 100, depth 1, without fading.
    QImage picture = FilledPicture(5, 5, qRgb(100, 100, 100));
    // The four percentages go to the top, left, right and bottom sides in that order. Halves round
    // to even, so 46.5 adds 46 at the top while 77.5 adds 78 at the left.
    BevelArea(picture, 0, 0, 5, 5, 1, 30, 50, -50, -30, false);
    const auto grey = [&picture](int x, int y) { return qRed(picture.pixel(x, y)); };
    EXPECT_EQ(grey(2, 2), 100);                  // the middle untouched
    EXPECT_EQ(grey(2, 0), 146); // top: 100 + 30 % of 155 (46.5, to even)
    EXPECT_EQ(grey(0, 2), 178); // left: 100 + 50 % of 155 (77.5)
    EXPECT_EQ(grey(4, 2), 50);  // right: -50 %
    EXPECT_EQ(grey(2, 4), 70);  // bottom: -30 %
    // The top-left corner is shaded by the left and then the top side: 178 + 30 % of 77.
    EXPECT_EQ(grey(0, 0), 201);
}

TEST(BitmapHelpers, Smoothing)
{
    QImage picture = FilledPicture(5, 5, qRgb(0, 0, 0), QImage::Format_RGB32);
    picture.setPixel(2, 2, qRgb(200, 100, 40));
    // Averages must come from the unsmoothed pixels. The centre's neighbours all start black, so
    // it becomes 0; had (2, 1) already been overwritten with 50, the centre would pick up a
    // quarter of that. Each direct neighbour of the centre gets a quarter of (200, 100, 40).
    SmoothBitmap(picture);
    EXPECT_EQ(picture.pixel(2, 2), qRgb(0, 0, 0));   // the average of its four neighbours
    EXPECT_EQ(picture.pixel(2, 1), qRgb(50, 25, 10));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 0, 0));
    // Only where the reference has the key colour.
    QImage keyed = FilledPicture(5, 5, qRgb(0, 0, 0), QImage::Format_RGB32);
    keyed.setPixel(2, 2, qRgb(200, 100, 40));
    QImage reference = FilledPicture(5, 5, qRgb(9, 9, 9), QImage::Format_RGB32);
    reference.setPixel(2, 1, qRgb(1, 2, 3));
    // The reference picture selects the pixels and the keyed picture supplies the colours. Pixel
    // (1, 2) also touches the bright centre and would become (50, 25, 10), but its reference pixel
    // is not the key colour, so it stays black.
    SmoothAreaKeyed(keyed, reference, 0, 0, 4, 4, MakeColor(1, 2, 3));
    EXPECT_EQ(keyed.pixel(2, 1), qRgb(50, 25, 10));
    EXPECT_EQ(keyed.pixel(1, 2), qRgb(0, 0, 0));
    EXPECT_EQ(keyed.pixel(2, 2), qRgb(200, 100, 40));
    // Pictures of other formats are left alone.
    QImage indexed = FilledPicture(5, 5, qRgb(0, 0, 0)).convertToFormat(QImage::Format_Indexed8);
    // QImage shares its data between copies until one is written to, so a change to the indexed
    // picture would detach it and leave this copy as the old state.
    const QImage before = indexed;
    SmoothBitmap(indexed);
    EXPECT_EQ(indexed, before);
}

TEST(BitmapHelpers, RecolorNonKeyPixels)
{
    QImage picture = RowPicture({kOpaqueWhite, 0xFF102030, kOpaqueWhite, 0xFF405060}, QImage::Format_RGB32);
    // White is the key here and is kept; other pixels inside the area take the new colour. The
    // right bound is exclusive: x1 = 3 leaves column 3 alone although its colour is not the key.
    RecolorNonKeyPixels(picture, 0, 0, 3, 1, MakeColor(255, 255, 255), MakeColor(1, 2, 3));
    EXPECT_EQ(picture.pixel(0, 0), kOpaqueWhite);
    EXPECT_EQ(picture.pixel(1, 0), 0xFF010203u);
    EXPECT_EQ(picture.pixel(3, 0), 0xFF405060u); // beyond x1
}

TEST(BitmapHelpers, RoundedCorners)
{
    EXPECT_TRUE(OutsideRoundedRect(0, 0, 0, 0, 100, 50, 10));  // the exact corner point
    EXPECT_FALSE(OutsideRoundedRect(10, 10, 0, 0, 100, 50, 10)); // the corner circle's centre
    EXPECT_FALSE(OutsideRoundedRect(50, 0, 0, 0, 100, 50, 10));
    EXPECT_TRUE(OutsideRoundedRect(100, 50, 0, 0, 100, 50, 10));
    // The offsets are measured from the corner circle's centre. (-3, -4) lies at distance 5, so
    // radius 5 still counts as inside and radius 4 does not. In the last case x points away from
    // the corner, so the point is not cut off even though it lies beyond radius 1.
    EXPECT_FALSE(OutsideCorner(-3, -4, 5));
    EXPECT_TRUE(OutsideCorner(-3, -4, 4));
    EXPECT_FALSE(OutsideCorner(3, -4, 1));
}

TEST(BitmapHelpers, MeasureRun)
{
    QImage picture = FilledPicture(6, 4, kOpaqueWhite, QImage::Format_RGB32);
    picture.setPixel(4, 1, qRgb(0, 0, 0));
    struct Case {
        int X, Y, Direction, Expected;
    };
    // Directions 1 to 4 are up, right, down and left; 7 is unknown and gives 0. A run stopped by a
    // different pixel counts the steps up to and including that pixel: from (0, 1) rightwards, the
    // black pixel at x = 4 gives 4 + 1 = 5. At the border, right and down count the start pixel,
    // so x = 5 of 6 gives 1, while left and up give the plain distance to 0, so x = 3 gives 3.
    const Case cases[] = {
        {5, 0, 2, 1},  // rightwards from the last column: the bitmap ends there
        {3, 1, 2, 2},  // the right neighbour differs
        {0, 1, 2, 5},
        {5, 1, 4, 2},
        {3, 1, 4, 3},  // to the left edge
        {4, 0, 3, 2},
        {4, 3, 1, 3},
        {2, 2, 1, 2},
        {2, 2, 3, 2},
        {2, 2, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeasureRun(picture, c.X, c.Y, c.Direction), c.Expected) << c.X << "," << c.Y << " " << c.Direction;
}

TEST(BitmapHelpers, SizeExceedsAndCompression)
{
    const QSizeF box(100, 50);
    EXPECT_TRUE(SizeExceeds({120, 10}, box, {0, 0}, false));
    EXPECT_TRUE(SizeExceeds({90, 60}, box, {0, 0}, false));
    EXPECT_FALSE(SizeExceeds({120, 10}, box, {120, 0}, false)); // same width as before: the height decides
    EXPECT_FALSE(SizeExceeds({120, 10}, box, {120, 0}, true));
    EXPECT_TRUE(SizeExceeds({120, 10}, box, {110, 0}, true));
    // Levels 0 to 3 pass through; the larger values tried here fall back to 2 rather than being
    // clamped to 3.
    for (const auto& [in, out] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {9, 2}})
        EXPECT_EQ(CompressionLevelOf(quint8(in)), out);
}

TEST(BitmapHelpers, PieByAngles)
{
    // A quarter from 12 to 3 o'clock, filled black on white.
    QImage picture = FilledPicture(41, 41, kOpaqueWhite, QImage::Format_RGB32);
    {
        // The inner block destroys the painter, so none is active on the picture when its pixels
        // are read.
        QPainter painter(&picture);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Angles are in degrees clockwise from 12 o'clock, unlike Qt's own pies, which count
        // sixteenths of a degree counterclockwise from 3 o'clock. The circle is centred near (20,
        // 20), and the checks probe one point in each quarter.
        PieByAngles(painter, 0, 0, 40, 40, 0, 90);
    }
    EXPECT_EQ(picture.pixel(30, 10), 0xFF000000u); // upper right
    EXPECT_EQ(picture.pixel(10, 10), kOpaqueWhite);
    EXPECT_EQ(picture.pixel(30, 30), kOpaqueWhite);
    EXPECT_EQ(picture.pixel(10, 30), kOpaqueWhite);
}

TEST(BitmapHelpers, ImageToTempBmp)
{
    QImage source(10, 10, QImage::Format_RGB32);
    source.fill(qRgb(10, 20, 30));
    TPictureOptions options;
    const QString flat = ImageToTempBmp(source, {0, 0, 10, 10}, options, 360, 0.5, MakeColor(255, 255, 255), false,
                                        false, true, QStringLiteral("t"));
    // The path is needed to load the result, so an empty one ends the test here.
    ASSERT_FALSE(flat.isEmpty());
    const QImage saved(flat);
    EXPECT_EQ(saved.size(), QSize(20, 20)); // Round(10 * 1.004 / 0.5)
    EXPECT_EQ(saved.pixel(10, 10), qRgb(10, 20, 30));
    QFile::remove(flat);
    // Turning by 45 degrees leaves the corners of the enlarged picture uncovered. White is passed
    // as a colour, yet the corner must show the source's own colour. The file stays on disk until
    // the test removes it.
    const QString turned = ImageToTempBmp(source, {0, 0, 10, 10}, options, 45, 1, MakeColor(255, 255, 255), false,
                                          false, true, QStringLiteral("t"));
    ASSERT_FALSE(turned.isEmpty());
    const QImage saved45(turned);
    EXPECT_EQ(saved45.pixel(0, 0), qRgb(10, 20, 30)); // the source's top-left colour is the background
    QFile::remove(turned);
}

TEST(DeckPictureOptions, RecordDefaults)
{
    TDrawParams draw;
    draw.StartAlpha = 17;
    draw.Distance = 361;
    draw.Rotation = 33; // GRADIENTS copies stay
    // This resets part of the record: StartAlpha and Distance get their defaults while Rotation
    // keeps the 33 set above, so callers cannot rely on it for a full reset.
    InitDrawParamsZero(draw);
    EXPECT_EQ(draw.StartAlpha, 0);
    EXPECT_EQ(draw.Distance, 9999.0);
    EXPECT_EQ(draw.Rotation, 33.0);
    TPlaceParams place;
    place.X3 = 5;
    place.TransformFlag = true;
    InitPlaceParams(place);
    EXPECT_FALSE(place.MovesCorners());
    EXPECT_FALSE(place.TransformFlag);
    EXPECT_EQ(place.LightLevel, -100.0);
}

TEST(DeckPictureOptions, FilledFromTheDeck)
{
    TDeck deck;
    deck.Run.ImageResampler = 5;
    deck.Run.ImageBlendMode = 7;
    deck.Run.ImageFilterMask = QStringLiteral("mask.png");
    deck.Run.ColorTint = QStringLiteral("#FF8080");
    deck.Run.ChromaKeyMode = 0;
    deck.Run.ChromaKeyColors = {MakeColor(1, 2, 3), MakeColor(4, 5, 6)};
    deck.Run.ChromaKeyLevels = {7};
    deck.EditScript(TestKey()).Oversample = 2;
    TPictureOptions options = PictureOptionsOf(deck.Run);
    EXPECT_EQ(options.Style().ImageResampler, 5);
    EXPECT_EQ(options.Style().ImageBlendMode, 7);
    EXPECT_EQ(options.Style().ImageFilterMask, QStringLiteral("mask.png"));
    EXPECT_EQ(options.Style().ColorTint, QStringLiteral("#FF8080"));
    EXPECT_EQ(options.Style().ChromaKeyMode, 0);
    EXPECT_EQ(options.Style().ChromaKeyColors.size(), 2u);
    EXPECT_EQ(options.Style().ChromaKeyLevels, std::vector<int>{7});
    EXPECT_DOUBLE_EQ(options.TileScale, 2);
    EXPECT_FALSE(options.UsePlace);
    // Compares addresses: the options refer to the run's own Random member, so the deck has to
    // outlive them.
    EXPECT_EQ(options.Random, &deck.Run.Random);
    // X1 at 10 moves a corner out of place, which is enough to switch UsePlace on when the options
    // are taken again.
    deck.Run.SetTransform(false, 0, -100, 10, 0, 100, 0, 100, 100, 0, 100);
    options = PictureOptionsOf(deck.Run);
    EXPECT_TRUE(options.UsePlace);
    EXPECT_DOUBLE_EQ(options.Place.X1, 10);
}

// The options point at the run's style: a later style line reaches them, and
// a drawing that keys differently changes its own copy, never the run.
TEST(DeckPictureOptions, SeeTheRunsStyleAndEditACopyOfTheirOwn)
{
    TDeck deck;
    TPictureOptions options = PictureOptionsOf(deck.Run);
    deck.Run.ImageBlendMode = 3;
    deck.Run.ChromaKeyColors = {MakeColor(9, 9, 9)};
    EXPECT_EQ(options.Style().ImageBlendMode, 3);
    EXPECT_EQ(options.Style().ChromaKeyColors, std::vector<TColor>{MakeColor(9, 9, 9)});

    TPictureOptions keyed = options;
    // The first EditStyle call starts the private copy from the run's current values, so blend
    // mode 3 is still there afterwards. The second call goes on with the same copy; starting
    // afresh would lose the key mode set here.
    keyed.EditStyle().ChromaKeyMode = kKeyModeNone;
    keyed.EditStyle().ChromaKeyColors = {MakeColor(1, 1, 1)};
    EXPECT_EQ(keyed.Style().ChromaKeyMode, kKeyModeNone);
    EXPECT_EQ(keyed.Style().ImageBlendMode, 3);
    EXPECT_EQ(deck.Run.ChromaKeyMode, kKeyTopLeft);
    EXPECT_EQ(deck.Run.ChromaKeyColors, std::vector<TColor>{MakeColor(9, 9, 9)});
    EXPECT_EQ(options.Style().ChromaKeyMode, kKeyTopLeft);
    // A copy of the edited options keeps the edit apart from both.
    TPictureOptions again = keyed;
    again.EditStyle().ImageBlendMode = 5;
    EXPECT_EQ(keyed.Style().ImageBlendMode, 3);
    EXPECT_EQ(again.Style().ChromaKeyMode, kKeyModeNone);

    // Without a run: the defaults.
    const TPictureOptions plain;
    EXPECT_EQ(plain.Style().ImageResampler, kFilterLinear);
    EXPECT_EQ(plain.Style().ChromaKeyMode, kKeyModeTopLeft);
    EXPECT_EQ(plain.Style().ChromaKeyColors, std::vector<TColor>{kWhite});
}

} // namespace
