// The canvas services of the text directives: turned text, clip paths with
// tiled pictures and the colour at an anchor.
#include "text/CanvasFont.h"
#include "text/RotatedText.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Tests that place or draw text share this one font, so two drawings can differ only by their
// text, box, angle or format.
TTextMetrics Metrics()
{
    TCanvasFont font;
    font.Name = QStringLiteral("Liberation Sans");
    font.Size = 15;
    return TTextMetrics(CanvasQFont(font, true));
}

// Bounding box of the dark pixels, with Right and Bottom one past the last of them. It starts
// inverted, so an image without ink gives a Right of -1, below its Left. Reading red alone is
// enough for black text on white, and the limit of 128 leaves out faint smoothed edges.
TRect Ink(const QImage& image)
{
    TRect r{image.width(), image.height(), -1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) < 128) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

QImage Drawn(const QString& text, const TRect& box, double angle, TTextFormat format)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    DrawRotatedText(painter, Metrics(), text, box, angle, format);
    return image;
}

TEST(CanvasServices, TurnedTextIsCentredOnItsBox)
{
    // The box's centre is (100, 100), which is also the centre of the 200 x 200 image.
    const TRect box{50, 80, 150, 120};
    const QString text = QStringLiteral("Sideways");
    const TRect flat = Ink(Drawn(text, box, 0, TextFormat::Center | TextFormat::SingleLine | TextFormat::VCenter));
    const TRect turned = Ink(Drawn(text, box, 90, TextFormat::Center | TextFormat::SingleLine | TextFormat::VCenter));
    // A quarter turn swaps width and height; two pixels are allowed for rasterising.
    EXPECT_NEAR(turned.Height(), flat.Width(), 2);
    EXPECT_NEAR(turned.Width(), flat.Height(), 2);
    // Left + Right is twice the centre's x, so 200 within 4 puts the ink's centre within 2 pixels
    // of 100.
    EXPECT_NEAR(turned.Left + turned.Right, 200, 4);
    EXPECT_NEAR(turned.Top + turned.Bottom, 200, 4);
    // Clockwise: the first letter is at the top, the upright "I" lying across.
    const QImage image = Drawn(QStringLiteral("I...."), box, 90, 0);
    const TRect ink = Ink(image);
    const auto across = [&image, &ink](int y) {
        int count = 0;
        for (int x = ink.Left; x < ink.Right; ++x)
            count += qRed(image.pixel(x, y)) < 128;
        return count;
    };
    // The top row runs along the stem of the "I" and the bottom row crosses only the last dot; a
    // turn the other way would swap the two counts. Bottom is exclusive, hence the - 1.
    EXPECT_GT(across(ink.Top), 8);
    EXPECT_LT(across(ink.Bottom - 1), 5);
}

TEST(CanvasServices, TurnedTextKeepsItsLines)
{
    // A lone CR and a lone LF each end a line. The same call at angle 0 clips to its rectangle,
    // while turned text does not.
    const TRotatedText placed = PlaceRotatedText(Metrics(), QStringLiteral("one\rtwo\nthree"), TRect{0, 0, 100, 100},
                                                 30, 0);
    ASSERT_EQ(placed.Block.Lines.size(), 3u);
    EXPECT_FALSE(placed.Block.Clip);
    EXPECT_EQ(PlaceRotatedText(Metrics(), QStringLiteral("one"), TRect{0, 0, 100, 100}, 0, 0).Block.Clip, true);
}

TEST(CanvasServices, TextOutsideTheRectangleIsClippedUnlessNoClip)
{
    const TRect box{10, 10, 40, 40};
    const QString text = QStringLiteral("A rather long line");
    EXPECT_LE(Ink(Drawn(text, box, 0, TextFormat::SingleLine)).Right, 40);
    EXPECT_GT(Ink(Drawn(text, box, 0, TextFormat::SingleLine | TextFormat::NoClip)).Right, 60);
}

TEST(CanvasServices, PictureTiledThroughTheLetters)
{
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::red);
    // One blue pixel marks the top-left corner of each copy of the tile.
    tile.setPixel(0, 0, qRgb(0, 0, 255));
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterPath path;
        path.addRect(0, 0, 100, 60);
        // This path covers the whole image, so the rectangle alone bounds the tiles.
        TileClipPath(painter, path, tile, TRect{10, 10, 30, 30});
        QPainterPath letters = RotatedTextPath(Metrics(), QStringLiteral("W"), TRect{50, 0, 100, 60}, 0,
                                               TextFormat::Center | TextFormat::SingleLine | TextFormat::VCenter);
        TileClipPath(painter, letters, tile, TRect{50, 0, 100, 60});
        // A null picture must paint nothing: its rectangle is the whole image, so any paint would
        // spoil the white pixels checked below.
        TileClipPath(painter, path, QImage(), TRect{0, 0, 100, 60});
    }
    // The tiles start at the rectangle's corner and fill it whole.
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFFu, 0x0000FFu);
    // The second copy starts 4 pixels on, at 10 + 4 = 14.
    EXPECT_EQ(image.pixel(14, 14) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(image.pixel(11, 10) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(image.pixel(29, 29) & 0xFFFFFFu, 0xFF0000u);
    // The rectangle's right and bottom are exclusive: 29 is still painted, 30 is not.
    EXPECT_EQ(image.pixel(30, 30) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(9, 10) & 0xFFFFFFu, 0xFFFFFFu);
    // Through the letter only.
    int red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 50; x < 100; ++x)
            red += (image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    // Enough pixels for a letter, yet under half of the 50 x 60 rectangle, so the path and not the
    // rectangle shaped the paint.
    EXPECT_GT(red, 40);
    EXPECT_LT(red, 50 * 60 / 2);
    EXPECT_EQ(image.pixel(52, 2) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(CanvasServices, PictureLargerThanTheRectangleIsDrawnOnceClipped)
{
    QImage big(50, 50, QImage::Format_RGB32);
    big.fill(Qt::green);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterPath path;
        path.addRect(0, 0, 100, 100);
        TileClipPath(painter, path, big, TRect{10, 10, 30, 30});
    }
    int green = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            green += (image.pixel(x, y) & 0xFFFFFFu) == 0x00FF00u;
    // All 2500 pixels of the picture appear, not the 400 of the 20 x 20 rectangle: only the path
    // clips it, and here the path cuts nothing off.
    EXPECT_EQ(green, 50 * 50);
}

TEST(CanvasServices, AnchorColours)
{
    QImage image(10, 10, QImage::Format_RGB32);
    // Each sampled pixel has a red value of its own, so the result tells which pixel was read. Red
    // is the low byte of a TColor, so qRgb(10, 0, 0) is expected as plain 10.
    image.fill(qRgb(1, 1, 1));
    image.setPixel(0, 0, qRgb(10, 0, 0));
    image.setPixel(9, 0, qRgb(20, 0, 0));
    image.setPixel(0, 9, qRgb(30, 0, 0));
    image.setPixel(9, 9, qRgb(40, 0, 0));
    image.setPixel(5, 5, qRgb(50, 0, 0));
    const std::vector<TColor> list{0x123456};
    // Anchor 0 takes the list's first colour, or white from an empty list. Anchors 1 to 4 read the
    // corners in the order top left, top right, bottom left, bottom right, and 5 the middle, 0 +
    // 10 / 2 = 5. Anchor 6 yields pixel (0, 0) even for a rectangle starting at (3, 3). A
    // rectangle at (5, 5) of size 10 has its last corner at (14, 14), outside the 10 x 10 image.
    const struct {
        int X, Y, W, H;
        TColor Excluded;
        int Anchor;
        std::vector<TColor> Colours;
        TColor Expected;
    } cases[] = {
        {0, 0, 10, 10, 0, 0, list, 0x123456},
        {0, 0, 10, 10, 0, 0, {}, 0xFFFFFF},
        {0, 0, 10, 10, 0, 1, list, 10},
        {0, 0, 10, 10, 0, 2, list, 20},
        {0, 0, 10, 10, 0, 3, list, 30},
        {0, 0, 10, 10, 0, 4, list, 40},
        {0, 0, 10, 10, 0, 5, list, 50},
        {3, 3, 4, 4, 0, 6, list, 10},
        // The excluded colour gives grey, even where the pixel (0, 0) differs.
        {0, 0, 10, 10, 20, 2, list, 0x808080},
        // Outside the picture: the pixel (0, 0), unless that is the excluded one.
        {5, 5, 10, 10, 0, 4, list, 10},
        {5, 5, 10, 10, 10, 4, list, 0x808080},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleAnchorColor(image, c.X, c.Y, c.W, c.H, c.Excluded, c.Anchor, c.Colours), c.Expected)
            << c.Anchor << " " << c.X;
}

} // namespace
