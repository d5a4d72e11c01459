// IMAGE's placement by img width, img height, loc and copy values: a
// picture centred at a share of the rectangle, or cut and stretched to the
// rectangle's edges with the gap filled by strips next to the cut.
#include "ImageTestSupport.h"

#include "images/ImageFitting.h"
#include "images/PlacedPictures.h"

#include <gtest/gtest.h>

namespace {

// A picture of width x height whose column x has red x and row y green y.
QImage Ramp(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x, y, 0, 255));
    return picture;
}

// The source column a canvas column shows (-1 where it is transparent).
int ColumnAt(const QImage& canvas, int x, int y = 0)
{
    const quint32 p = At(canvas, x, y);
    return PixelAlpha(p) == 0 ? -1 : PixelRed(p);
}

TPlacement Placement(int width, int height, double locX, double locY)
{
    TPlacement p;
    p.Width = width;
    p.Height = height;
    p.LocX = locX;
    p.LocY = locY;
    p.Filter = 0;
    return p;
}

TEST(PlacedPictures, APositionedPictureIsCentredAtItsShare)
{
    const QImage canvas = PlacePicture(Ramp(100, 10), Placement(300, 10, 50, 50));
    ASSERT_EQ(canvas.size(), QSize(300, 10));
    EXPECT_EQ(ColumnAt(canvas, 99), -1);
    EXPECT_EQ(ColumnAt(canvas, 100), 0);
    EXPECT_EQ(ColumnAt(canvas, 199), 99);
    EXPECT_EQ(ColumnAt(canvas, 200), -1);
    // At 0 % the centre is on the left edge: the right half shows.
    const QImage left = PlacePicture(Ramp(100, 10), Placement(300, 10, 0, 50));
    EXPECT_EQ(ColumnAt(left, 0), 50);
    EXPECT_EQ(ColumnAt(left, 49), 99);
    EXPECT_EQ(ColumnAt(left, 50), -1);
}

TEST(PlacedPictures, TheSizeGivenStretchesThePictureFirst)
{
    TPlacement p = Placement(300, 10, 50, 50);
    p.ImgWidth = 200;
    p.ImgHeight = 10;
    const QImage canvas = PlacePicture(Ramp(100, 10), p);
    EXPECT_EQ(ColumnAt(canvas, 49), -1);
    EXPECT_EQ(ColumnAt(canvas, 50), 0);
    EXPECT_EQ(ColumnAt(canvas, 249), 99);
    EXPECT_EQ(ColumnAt(canvas, 250), -1);
    // With a crop, only that part is stretched; without a size it is ignored.
    p.Crop = true;
    p.CropLeft = 50;
    p.CropRight = 100;
    EXPECT_EQ(ColumnAt(PlacePicture(Ramp(100, 10), p), 50), 50);
    p.ImgWidth = 0;
    EXPECT_EQ(ColumnAt(PlacePicture(Ramp(100, 10), p), 100), 0);
}

TEST(PlacedPictures, ASplitPictureFillsItsGapWithStripsNextToTheCut)
{
    // Cut at 50 of a 100-wide picture on 300 columns: the halves at the
    // ends, the 200 columns between filled by 10-column strips repeated
    // from next to the cut, from both sides.
    const QImage canvas = PlacePicture(Ramp(100, 4), Placement(300, 4, -50, 0));
    for (int x = 0; x < 50; ++x)
        ASSERT_EQ(ColumnAt(canvas, x), x) << x;
    for (int x = 250; x < 300; ++x)
        ASSERT_EQ(ColumnAt(canvas, x), x - 200) << x;
    for (int x = 50; x < 150; ++x)
        ASSERT_EQ(ColumnAt(canvas, x), 40 + (x - 50) % 10) << x;
    for (int x = 151; x < 250; ++x)
        ASSERT_EQ(ColumnAt(canvas, x), 50 + (x - 150) % 10) << x;
    // A strip of another width.
    TPlacement wide = Placement(300, 4, -50, 0);
    wide.CopyX = 20;
    const QImage strips = PlacePicture(Ramp(100, 4), wide);
    for (int x = 50; x < 150; ++x)
        ASSERT_EQ(ColumnAt(strips, x), 30 + (x - 50) % 20) << x;
}

TEST(PlacedPictures, NoGapFillAtTheEdgeOrWhenThePictureIsWider)
{
    // Cut at 100 %: the whole picture on the left, the rest stays empty.
    const QImage edge = PlacePicture(Ramp(100, 4), Placement(300, 4, -100, 0));
    EXPECT_EQ(ColumnAt(edge, 99), 99);
    EXPECT_EQ(ColumnAt(edge, 150), -1);
    EXPECT_EQ(ColumnAt(edge, 299), -1);
    // Wider than the canvas: the parts overlap, no fill.
    const QImage wide = PlacePicture(Ramp(100, 4), Placement(60, 4, -50, 0));
    EXPECT_EQ(ColumnAt(wide, 0), 0);
    EXPECT_EQ(ColumnAt(wide, 59), 99);
}

TEST(PlacedPictures, RowsAreCutAndFilledTheSameWay)
{
    QImage picture(4, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgba(y, 0, 0, 255));
    const QImage canvas = PlacePicture(picture, Placement(4, 300, 50, -50));
    EXPECT_EQ(ColumnAt(canvas, 2, 10), 10);
    EXPECT_EQ(ColumnAt(canvas, 2, 60), 40);
    EXPECT_EQ(ColumnAt(canvas, 2, 290), 90);
}

TEST(PlacedPictures, AnEmptyOrHugeRectangleGivesNoPicture)
{
    EXPECT_TRUE(PlacePicture(Ramp(10, 10), Placement(0, 10, 50, 50)).isNull());
    EXPECT_TRUE(PlacePicture(Ramp(10, 10), Placement(70000, 10, 50, 50)).isNull());
}

TEST(ImageFitting, TheCentreOfAPlacementMovesToTheSideNamed)
{
    const struct {
        const char* Flags;
        double LocX, LocY;
    } cases[] = {{"", 50, 50}, {"U", 50, 12.5}, {"S", 50, 87.5}, {"E", 75, 50}, {"W", 25, 50}, {"US", 50, 87.5}};
    for (const auto& c : cases) {
        double x = 0;
        double y = 0;
        // A 100 x 50 picture in a 200 x 200 rectangle.
        PlacementCentre(TImageFlags::Of(QLatin1String(c.Flags)), 100, 50, 200, 200, x, y);
        EXPECT_DOUBLE_EQ(x, c.LocX) << c.Flags;
        EXPECT_DOUBLE_EQ(y, c.LocY) << c.Flags;
    }
}

TEST(ImageFitting, ATurnedPictureGrowsItsRectangle)
{
    // A 100 x 100 picture turned by 90 keeps its box; by 45 its box is 140
    // wide (edges cut towards zero): 20 % more of the width each way.
    EXPECT_EQ(GrowForTurn(TRect{0, 0, 100, 100}, 100, 100, 90), (TRect{0, 0, 100, 100}));
    const TRect grown = GrowForTurn(TRect{0, 0, 200, 100}, 100, 100, 45);
    EXPECT_EQ(grown.Left, -40);
    EXPECT_EQ(grown.Right, 240);
    EXPECT_EQ(grown.Top, -20);
}

} // namespace
