// The shape directives through the real validation and build, probed pixel
// by pixel on a card of 200 x 200 pixels (2 cm at 100 pixels per cm, so a
// position of 0.5 is pixel 50). Exact where the pixels are fixed (boxes,
// CORRECTION, thin outlines); a probe away from curves and thick pens
// where they are not.
#include "ShapeCardSupport.h"

#include "engine/TCardContext.h"
#include "shapes/FrameAreas.h"
#include "support/PixelColours.h"

#include <QColor>
#include <QDir>
#include <QFile>

#include <set>

namespace {


using ShapeCards::TProbe;

// Runs short scripts of shape directives through validation and build, then compares single
// pixels, sets of colours or whole cards with what the directives should leave. A case names its
// script and lists probes of x, y and colour; Check draws the script and hands the probes on,
// while other tests call Draw and read Card, Pixel or deck.Run themselves. Card and deck.Run show
// the latest build, so whatever is to be compared across builds has to be kept before the next
// Draw.
struct TShapeCase {
    const char* Name;
    const char* Lines;
    std::vector<TProbe> Probes;
};

class ShapeBuild : public ShapeCards::ShapeCardBuild {
protected:
    // Random key colours and digits repeat from build to build.
    ShapeBuild() { settings.Main.RandomSeed = 42; }

    // The size is asserted before any probe, so a card of the wrong size is reported once instead
    // of as a row of wrong pixels. A failed ASSERT leaves only this function, and the table that
    // called it goes on with its next case.
    void Check(const TShapeCase& c)
    {
        Draw(QString::fromUtf8(c.Lines));
        ASSERT_EQ(Card(1).size(), QSize(200, 200)) << c.Name;
        ExpectProbes(Card(1), QString::fromUtf8(c.Name), c.Probes);
    }
    // A blue 4 x 4 picture with one yellow pixel, saved as tile.png in the deck's folder.
    void SaveTile(int yellowX, int yellowY)
    {
        // The picture has to be saved before the Draw whose BRUSH line names it. PNG is lossless,
        // so the two colours come back exactly and can be compared as such.
        QImage tile(4, 4, QImage::Format_RGB32);
        tile.fill(QColor(0, 0, 255));
        tile.setPixel(yellowX, yellowY, qRgb(255, 255, 0));
        ASSERT_TRUE(tile.save(folder.filePath(QStringLiteral("tile.png"))));
    }
    // The distinct colours of a row or a column of card 1.
    std::set<unsigned> Colours(int x0, int y0, int x1, int y1) const
    {
        // The card is fetched once: the store unpacks it on every fetch.
        const QImage card = Card(1);
        // Both ends of each range are included, and the mask drops alpha so that the values
        // compare with the plain RGB constants.
        std::set<unsigned> seen;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                seen.insert(card.pixel(x, y) & 0xFFFFFFu);
        return seen;
    }
};

TEST_F(ShapeBuild, BoxShapesTable)
{
    // A box at 0.5 with a size of 1 runs from pixel 50 to 150, and CORRECTION decides whether 150
    // itself is painted. A thickness of 0.05 is 5 pixels: centred on the edge at 50 it covers 48
    // to 52, under EDGE INSIDE 50 to 54. PIE angles count clockwise from north, so 90 to 0 passes
    // through south and west. Many probes come in pairs on either side of an edge, which catches a
    // shift of one pixel.
    const TShapeCase cases[] = {
        {"rectangle covers its far edges with CORRECTION",
         "RECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00",
         {{50, 50, kRed}, {150, 150, kRed}, {150, 100, kRed}, {100, 150, kRed}, {51, 51, kGreen}, {149, 149, kGreen},
          {49, 100, kWhite}, {151, 100, kWhite}, {100, 151, kWhite}, {100, 49, kWhite}}},
        {"CORRECTION OFF ends one pixel before the far edges",
         "CORRECTION=1,OFF\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00",
         {{50, 50, kRed}, {149, 100, kRed}, {100, 149, kRed}, {150, 100, kWhite}, {100, 150, kWhite}, {148, 148, kGreen}}},
        {"a thickness of 0 draws one pixel",
         "RECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00,0",
         {{50, 100, kRed}, {51, 100, kGreen}, {49, 100, kWhite}}},
        {"a thick outline is centred on the box's edge",
         "RECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00,0.05",
         {{48, 100, kRed}, {52, 100, kRed}, {47, 100, kWhite}, {53, 100, kGreen}, {152, 100, kRed}, {153, 100, kWhite}}},
        {"an EMPTY inside in any case stays unpainted",
         "RECTANGLE=1,0.5,0.5,1,1,#FF0000,empty",
         {{50, 100, kRed}, {100, 100, kWhite}}},
        {"a present but empty inside is EMPTY",
         "RECTANGLE=1,0.5,0.5,1,1,#FF0000,",
         {{50, 100, kRed}, {100, 100, kWhite}}},
        {"an absent inside takes the outline colour",
         "RECTANGLE=1,0.5,0.5,1,1,#0000FF",
         {{50, 100, kBlue}, {100, 100, kBlue}}},
        {"an empty outline is black",
         "RECTANGLE=1,0.5,0.5,1,1,,#00FF00",
         {{50, 100, kBlack}, {100, 100, kGreen}}},
        {"a card outside the range draws nothing",
         "RECTANGLE=2,0.5,0.5,1,1,#FF0000,#00FF00",
         {{50, 50, kWhite}, {100, 100, kWhite}}},
        {"the frame placeholder size draws nothing",
         "RECTANGLE=1,0.5,0.5,\" 000 \",1,#FF0000,#00FF00",
         {{50, 50, kWhite}, {100, 100, kWhite}}},
        // The third starts at 160 and crosses the card's edge; the next row
        // starts after it.
        {"empty positions continue to the right of the last element",
         "RECTANGLE=1,0,0,0.8,0.5,#FF0000\nRECTANGLE=1,,,,,#0000FF\nRECTANGLE=1,,,,,#00FF00\nRECTANGLE=1,,,,,#000000",
         {{40, 25, kRed}, {120, 25, kBlue}, {180, 25, kGreen}, {40, 75, kBlack}, {120, 75, kWhite}}},
        {"ellipse in the same box",
         "ELLIPSE=1,0.5,0.5,1,1,#FF0000,#00FF00",
         {{50, 100, kRed}, {150, 100, kRed}, {100, 50, kRed}, {100, 150, kRed}, {100, 100, kGreen}, {53, 53, kWhite},
          {147, 147, kWhite}}},
        {"circle of the smaller side centred along the larger",
         "CIRCLE=1,0,0.5,2,1,#FF0000,#00FF00",
         {{50, 100, kRed}, {150, 100, kRed}, {100, 100, kGreen}, {20, 100, kWhite}, {180, 100, kWhite}}},
        {"rhombus through the middles of the sides",
         "RHOMBUS=1,0.5,0.5,1,1,#FF0000,#00FF00",
         {{100, 50, kRed}, {150, 100, kRed}, {100, 150, kRed}, {50, 100, kRed}, {100, 100, kGreen}, {55, 55, kWhite},
          {145, 145, kWhite}}},
        {"rounded rectangle cuts its corners",
         "ROUNDRECT=1,0.5,0.5,1,1,#FF0000,#00FF00",
         {{50, 50, kWhite}, {100, 50, kRed}, {50, 100, kRed}, {150, 100, kRed}, {100, 100, kGreen}, {149, 149, kWhite}}},
        {"pie from north to east is the upper right quarter",
         "PIE=1,0.5,0.5,1,1,0,90,#FF0000,#00FF00",
         {{125, 75, kGreen}, {75, 75, kWhite}, {125, 125, kWhite}, {75, 125, kWhite}}},
        {"pie from east to north is three quarters",
         "PIE=1,0.5,0.5,1,1,90,0,#FF0000,#00FF00",
         {{125, 75, kWhite}, {75, 75, kGreen}, {125, 125, kGreen}, {75, 125, kGreen}}},
        {"EDGE NULL leaves shapes without outline, filled to their far edges",
         "EDGE=1,NULL\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00",
         {{50, 50, kGreen}, {150, 150, kGreen}, {151, 100, kWhite}, {49, 100, kWhite}}},
        {"EDGE SOLID brings the outline back",
         "EDGE=1,NULL\nEDGE=1,SOLID\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00",
         {{50, 50, kRed}, {100, 100, kGreen}}},
        {"EDGE INSIDE keeps a thick outline inside the box",
         "EDGE=1,INSIDE\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00,0.05",
         {{49, 100, kWhite}, {50, 100, kRed}, {54, 100, kRed}, {55, 100, kGreen}, {150, 100, kRed}, {151, 100, kWhite}}},
    };
    // Each case is a build of its own, so CORRECTION or EDGE set in one must not reach the next;
    // later cases that expect red at 150 rely on this.
    for (const TShapeCase& c : cases)
        Check(c);
}

TEST_F(ShapeBuild, HugeBoxesDrawAsLargeOnes)
{
    // Positions and sizes of 10^8 cm (pixels far past the integers) draw
    // what a box a little larger than the card draws: the card covered by
    // the inside, or, far off the card, nothing at all.
    const char* const shapes[] = {"RECTANGLE", "ELLIPSE", "ROUNDRECT", "CIRCLE", "RHOMBUS"};
    // At 100 pixels per cm, 10^8 cm is 10^10 pixels, beyond the 2147483647 of a 32-bit int. Each
    // Large box is small enough for integers but still covers or misses the card in the same way:
    // -10 with a size of 24 spans pixels -1000 to 1400, around a card of 0 to 200.
    const struct {
        const char* Name;
        const char* Huge;  // x, y, width, height
        const char* Large; // the same seen on the card
    } boxes[] = {
        {"around the card", "-100000000,-100000000,200000000,200000000", "-10,-10,24,24"},
        {"negative size back over the card", "100000000,100000000,-200000000,-200000000", "12,12,-24,-24"},
        {"far right", "100000000,0,1,1", "30,0,1,1"},
        {"far below with a huge size", "0,100000000,100000000,100000000", "0,30,1,1"},
        {"far left", "-100000000,0,1,1", "-30,0,1,1"},
        {"far above and huge across", "-100000000,-100000000,200000000,1", "-30,-30,1,1"},
    };
    for (const char* shape : shapes) {
        for (const auto& box : boxes) {
            SCOPED_TRACE(std::string(shape) + " " + box.Name);
            // The first arg fills %1 and leaves %2 open, so the same line takes the huge box and
            // then the large one.
            const QString line = QStringLiteral("%1=1,%2,#0000FF,#FF0000\n").arg(QLatin1String(shape));
            Draw(line.arg(QLatin1String(box.Huge)));
            const QImage huge = Card(1);
            Draw(line.arg(QLatin1String(box.Large)));
            const QImage large = Card(1);
            ASSERT_EQ(huge.size(), QSize(200, 200));
            EXPECT_EQ(huge, large);
            const unsigned centre = huge.pixel(100, 100) & 0xFFFFFFu;
            // Equality alone would also hold if both cards were wrong in the same way. The centre
            // therefore has to be the inside colour or bare card, never the blue outline.
            EXPECT_TRUE(centre == kRed || centre == kWhite) << std::hex << centre;
        }
    }
    // A thickness of 10^8 cm is a pen far wider than the card.
    Draw(QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#0000FF,#FF0000,100000000\n"));
    // The outline reaches inwards as well as outwards, so it hides the red inside at the centre
    // and covers the card's corner too.
    EXPECT_EQ(Pixel(1, 100, 100), kBlue);
    EXPECT_EQ(Pixel(1, 0, 0), kBlue);
}

TEST_F(ShapeBuild, ElementRectangles)
{
    struct Case {
        const char* line;
        TRect rect;
    };
    // The rectangles are edges, not sizes: a PIE at 0.2 with a width of 0.5 ends at 70. Under EDGE
    // INSIDE the recorded box is the narrowed one, here 60 to 130 for a pen of 20 pixels on a box
    // of 50 to 150.
    const Case cases[] = {
        {"RECTANGLE=1,0.5,0.5,1,1,#FF0000", {50, 50, 150, 150}},
        // CIRCLE records its whole box, not the circle's square.
        {"CIRCLE=1,0,0.5,2,1,#FF0000", {0, 50, 200, 150}},
        {"PIE=1,0.2,0.3,0.5,0.6,0,90,#FF0000", {20, 30, 70, 90}},
        {"BUTTON=1,0.1,0.2,0.3,0.4,0,O", {10, 20, 40, 60}},
        {"EDGE=1,INSIDE\nRHOMBUS=1,0.5,0.5,1,1,#FF0000,#00FF00,0.2", {60, 60, 130, 130}},
    };
    for (const Case& c : cases) {
        Draw(QString::fromLatin1(c.line));
        EXPECT_EQ(deck.Run.DrawRect, c.rect) << c.line;
        EXPECT_TRUE(deck.Run.DrawnFlag) << c.line;
    }
}

TEST_F(ShapeBuild, DashedAndCustomOutlinesLeaveGaps)
{
    // An empty custom pattern and one made of S alone are expected to leave gaps too, like the
    // named styles.
    for (const char* edge : {"EDGE=1,DASH", "EDGE=1,DOT", "EDGE=1,DASH,,FLAT,MITER", "EDGE=1,CUSTOM,OSDS",
                             "EDGE=1,CUSTOM,SOD", "EDGE=1,CUSTOM,", "EDGE=1,CUSTOM,SSS"}) {
        Draw(QString::fromLatin1(edge) + QStringLiteral("\nRECTANGLE=1,0.2,0.2,1.6,1.6,#FF0000,EMPTY"));
        // Row 20 is the box's top edge, and 30 to 170 keeps clear of its corners at 20 and 180.
        // The exact set demands both outline and gap and allows no blended colour between them.
        const std::set<unsigned> top = Colours(30, 20, 170, 20);
        EXPECT_EQ(top, (std::set<unsigned>{kRed, kWhite})) << edge;
        EXPECT_EQ(Pixel(1, 100, 100), kWhite) << edge;
    }
}

TEST_F(ShapeBuild, ThePenIsResetForEveryCard)
{
    // EDGE names card 1 alone while the rectangle is drawn on both cards. At (50, 100) card 1
    // shows the inside, having no outline, and card 2 shows the outline again.
    Draw(QStringLiteral("EDGE=1,NULL\nRECTANGLE=1-2,0.5,0.5,1,1,#FF0000,#00FF00"), 2);
    EXPECT_EQ(Pixel(1, 50, 100), kGreen);
    EXPECT_EQ(Pixel(2, 50, 100), kRed);
}

TEST_F(ShapeBuild, HatchBrushesFillWithLines)
{
    const char* brushes[] = {"SQUARE", "CROSS", "HORIZONTAL", "VERTICAL", "DIAGLEFT", "DIAGRIGHT"};
    for (const char* brush : brushes) {
        Draw(QStringLiteral("BRUSH=1,%1\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00").arg(QLatin1String(brush)));
        // The area from 60 to 140 lies within the outline. White in the set shows that the space
        // between the hatch lines is left unpainted.
        EXPECT_EQ(Colours(60, 60, 140, 140), (std::set<unsigned>{kGreen, kWhite})) << brush;
    }
    // Lines of the horizontal hatch run along rows.
    Draw(QStringLiteral("BRUSH=1,HORIZONTAL\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00"));
    // The area as a whole holds two colours, so one colour per row means that the lines run across
    // and not down.
    for (int y = 60; y < 140; ++y)
        EXPECT_EQ(Colours(60, y, 140, y).size(), 1u) << y;
}

TEST_F(ShapeBuild, BrushPictureFillsWithItsOwnColours)
{
    SaveTile(0, 0);
    // 0.04 cm is 4 pixels, the tile's own size, so it is laid without scaling and no mixed colours
    // arise. The #00FF00 of the rectangle is absent from the expected set because the picture
    // replaces it.
    Draw(QStringLiteral("BRUSH=1,CUSTOM,tile.png,0.04,0.04\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00"));
    EXPECT_EQ(Colours(60, 60, 140, 140), (std::set<unsigned>{kBlue, 0xFFFF00u}));
    EXPECT_EQ(Pixel(1, 64, 64), 0xFFFF00u); // the tile starts at the card's origin
    EXPECT_EQ(Pixel(1, 50, 100), kRed);

    // R: the pattern starts at the element's corner.
    Draw(QStringLiteral("BRUSH=1,CUSTOM,tile.png,0.04,0.04,R\nRECTANGLE=1,0.51,0.51,1,1,#FF0000,#00FF00"));
    // The element starts at 51, so yellow falls on 51, 55 and so on. Pixel 56 tells the two modes
    // apart: counted from the card's origin it would be yellow, as a multiple of 4.
    EXPECT_EQ(Pixel(1, 55, 55), 0xFFFF00u);
    EXPECT_EQ(Pixel(1, 56, 56), kBlue);
}

TEST_F(ShapeBuild, MissingBrushPictureIsReportedAndFillsPlain)
{
    // Without placeholders the validation leaves the missing file missing.
    settings.Main.UsePlaceholders = false;
    const QStringList log = Draw(QStringLiteral("BRUSH=1,CUSTOM,nothing.png,1\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00"));
    EXPECT_TRUE(log.filter(QStringLiteral("Missing image file <nothing.png>")).size() == 1) << log.join('\n').toStdString();
    EXPECT_EQ(Pixel(1, 100, 100), kGreen);

    // This file exists, so it is not reported as missing; it fails when it is read as a picture.
    // It is closed first so that its bytes are on disk before the build opens it.
    QFile bad(folder.filePath(QStringLiteral("bad.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    const QStringList corrupt = Draw(QStringLiteral("BRUSH=1,CUSTOM,bad.png,1\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00"));
    EXPECT_EQ(corrupt.filter(QStringLiteral("Image corrupted <")).size(), 1) << corrupt.join('\n').toStdString();
    // In both failures the shape is still drawn, filled with its plain inside colour.
    EXPECT_EQ(Pixel(1, 100, 100), kGreen);
}

TEST_F(ShapeBuild, FillStylesRepaintOnlyTheirPart)
{
    // Inside: a horizontal gradient, the last colour at the left; the black
    // outline stays.
    Draw(QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#000000,#FF0000#0000FF@0"));
    EXPECT_EQ(Pixel(1, 50, 100), kBlack);
    EXPECT_EQ(Pixel(1, 150, 100), kBlack);
    // Two pixels in from each outline the gradient is near its end colours but need not equal
    // them, hence the thresholds.
    const QColor left = QColor::fromRgb(Card(1).pixel(52, 100));
    const QColor right = QColor::fromRgb(Card(1).pixel(148, 100));
    EXPECT_GT(left.blue(), 220);
    EXPECT_GT(right.red(), 220);
    EXPECT_EQ(Pixel(1, 40, 100), kWhite);

    // Outline and inside both descriptions: neither touches the other.
    Draw(QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#FFFF00#FFFF00,#00FF00#00FF00,0.03"));
    // Descriptions with two equal colours give a flat result, so these probes can be exact. The
    // thickness of 0.03 is 3 pixels, which leaves 45 outside the outline.
    EXPECT_EQ(Pixel(1, 50, 100), 0xFFFF00u);
    EXPECT_EQ(Pixel(1, 100, 100), kGreen);
    EXPECT_EQ(Pixel(1, 45, 100), kWhite);
}

TEST_F(ShapeBuild, GradientsSettingsLastOneCard)
{
    Draw(QStringLiteral("GRADIENTS=1,2\nRECTANGLE=1-2,0,0,2,2,#000000,#FF0000#0000FF@0"), 2);
    // Compression 2 halves the axis: the first colour is reached at 3/4 of the width.
    EXPECT_EQ(Pixel(1, 160, 100), kRed);
    // On card 1 red is complete from pixel 150 of 200 onwards. Without the compression it is
    // complete only at the right end, so the same pixel on card 2 is still mixed.
    EXPECT_NE(Pixel(2, 160, 100), kRed);
}

TEST_F(ShapeBuild, GradientsBandsAndFlagD)
{
    // The second line repeats the first with the flag D, and after both a single band remains,
    // stored without its @90. The centre is kept twice, as pixel (100, 100) and as the fraction
    // 0.5 of the card's width.
    Draw(QStringLiteral("GRADIENTS=1,1,0,,1,1,#00FF00#FFFF00@90\nGRADIENTS=1,1,0,D,1,1,#00FF00#FFFF00@90\n"));
    EXPECT_EQ(deck.Run.GradientBands.Count(), 1);
    EXPECT_EQ(deck.Run.GradientBands[0], QStringLiteral("#00FF00#FFFF00"));
    EXPECT_EQ(deck.Run.GradientCenter, QPoint(100, 100));
    EXPECT_DOUBLE_EQ(deck.Run.GradientCenterX, 0.5);
}

TEST_F(ShapeBuild, ButtonLightensAndDarkensTheBorders)
{
    // The grey of 128 leaves room both ways, so lighter and darker show as a red value above or
    // below it. Every Draw starts on a new card, which is why the box comes before each BUTTON.
    const QString box = QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#808080,#808080\n");
    Draw(box + QStringLiteral("BUTTON=1,0.5,0.5,1,1,0.1,O"));
    EXPECT_GT(QColor::fromRgb(Card(1).pixel(100, 52)).red(), 128);
    EXPECT_GT(QColor::fromRgb(Card(1).pixel(52, 100)).red(), 128);
    EXPECT_LT(QColor::fromRgb(Card(1).pixel(100, 148)).red(), 128);
    EXPECT_LT(QColor::fromRgb(Card(1).pixel(148, 100)).red(), 128);
    EXPECT_EQ(Pixel(1, 100, 100), 0x808080u);

    Draw(box + QStringLiteral("BUTTON=1,0.5,0.5,1,1,0.1,I"));
    EXPECT_LT(QColor::fromRgb(Card(1).pixel(100, 52)).red(), 128);
    EXPECT_GT(QColor::fromRgb(Card(1).pixel(100, 148)).red(), 128);

    // A border width of 0 changes nothing, even just inside the edge.
    Draw(box + QStringLiteral("BUTTON=1,0.5,0.5,1,1,0,O"));
    EXPECT_EQ(Pixel(1, 100, 52), 0x808080u);
}

TEST_F(ShapeBuild, FillFloodsUpToTheBorderOrOverTheSurface)
{
    const QString circle = QStringLiteral("CIRCLE=1,0.5,0.5,1,1,#000000,EMPTY\n");
    // Without A the last colour is a border: the flood starts at the centre and stops at the black
    // outline, which itself stays.
    Draw(circle + QStringLiteral("FILL=1,1,1,#FF0000,#000000"));
    EXPECT_EQ(Pixel(1, 100, 100), kRed);
    EXPECT_EQ(Pixel(1, 10, 10), kWhite);
    EXPECT_EQ(Pixel(1, 50, 100), kBlack);

    // With A the last colour is the surface to be replaced: the flood spreads over connected white
    // from the corner and cannot cross the circle into its white inside.
    Draw(circle + QStringLiteral("FILL=1,0.1,0.1,#0000FF,#FFFFFF,A"));
    EXPECT_EQ(Pixel(1, 10, 10), kBlue);
    EXPECT_EQ(Pixel(1, 100, 100), kWhite);

    // A start on the border colour fills nothing.
    Draw(circle + QStringLiteral("FILL=1,0.5,1,#FF0000,#000000"));
    EXPECT_EQ(Pixel(1, 100, 100), kWhite);

    // A fill description repaints the flooded pixels.
    Draw(circle + QStringLiteral("FILL=1,1,1,#FF0000#0000FF@0,#000000"));
    EXPECT_GT(QColor::fromRgb(Card(1).pixel(60, 100)).blue(), 200);
    EXPECT_GT(QColor::fromRgb(Card(1).pixel(140, 100)).red(), 200);
    EXPECT_EQ(Pixel(1, 10, 10), kWhite);
}

TEST_F(ShapeBuild, BackgroundBlendsFromTheFramesBoundary)
{
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n"
                                        "CORRECTION=1,OFF\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00\n"
                                        "BACKGROUND=1,0,0,2,2,box")));
    // The script defines no frame named box, so it is added to the run by hand, after the
    // validation and before the build that looks it up.
    deck.Run.Frames.AddFrame(QStringLiteral("box"), QStringLiteral("0.5"), QStringLiteral("0.5"), QStringLiteral("1"),
                         QStringLiteral("1"), false, QString());
    engine.Build(deck, WholeDeck());
    // Outside the frame (50..149, edges inclusive, as the rectangle without
    // CORRECTION) the colour of its edge towards its centre; inside unchanged.
    EXPECT_EQ(Pixel(1, 10, 100), kRed);
    // The line from (190, 190) to the frame's centre meets the frame at its corner (149, 149),
    // which the rectangle's outline painted red.
    EXPECT_EQ(Pixel(1, 190, 190), kRed);
    EXPECT_EQ(Pixel(1, 100, 100), kGreen);
    EXPECT_TRUE(deck.Run.DrawRect == (TRect{0, 0, 200, 200}));
}

TEST_F(ShapeBuild, VoronoiSeedsSitInTheMiddleOfTheirFrames)
{
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n")));
    deck.Run.Frames.AddFrame(QStringLiteral("cell"), QStringLiteral("0.5"), QStringLiteral("0.25"), QStringLiteral("1"),
                         QStringLiteral("0.5"), true, QString());
    deck.Run.Frames.AddFrame(QStringLiteral("cell"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0.4"),
                         QStringLiteral("0.2"), true, QString());
    // No build runs here, so the surface and the card context are made by hand, and the surface
    // gets its size before the context takes it.
    TCardSurface surface;
    surface.Begin(200, 200);
    TCardContext context(engine.CardServices(), deck.Script(), deck.Run, surface, 1);
    // The frames are named cell and asked for as CELL, so the lookup ignores case. A seed is
    // position plus half the size: 1 + 0.4 / 2 is 1.2 cm, pixel 120.
    const std::vector<TVoroSeed> seeds = FramesToVoronoiSeeds(context, QStringLiteral("CELL"));
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_DOUBLE_EQ(seeds[0].X, 100);
    EXPECT_DOUBLE_EQ(seeds[0].Y, 50);
    EXPECT_DOUBLE_EQ(seeds[1].X, 120);
    EXPECT_DOUBLE_EQ(seeds[1].Y, 110);
    EXPECT_DOUBLE_EQ(seeds[0].Weight, 1.0);
    EXPECT_TRUE(FramesToVoronoiSeeds(context, QStringLiteral("NONE")).empty());
}

TEST_F(ShapeBuild, ColourRegisterStepsFromCardToCard)
{
    // #ZZZZZZ takes the colour of the register, and +R16 adds 16, which is 0x10, to its red from
    // one card to the next.
    Draw(QStringLiteral("COLORS=1,#100000,,,,,+R16\nRECTANGLE=1-3,0,0,2,2,#ZZZZZZ"), 3);
    EXPECT_EQ(Pixel(1, 100, 100), 0x100000u);
    EXPECT_EQ(Pixel(2, 100, 100), 0x200000u);
    EXPECT_EQ(Pixel(3, 100, 100), 0x300000u);
}

TEST_F(ShapeBuild, TransparentBrushPictureTakesTheKeyColourAway)
{
    // The yellow pixel sits at the bottom right so that the top left one, which becomes the key,
    // is blue. With the yellow at (0, 0) the key would be yellow and the blue would stay.
    SaveTile(3, 3);
    // CHROMAKEY's default takes the top left colour as the key: it becomes white.
    Draw(QStringLiteral("BRUSH=1,CUSTOM,tile.png,0.04,0.04,T\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#00FF00"));
    EXPECT_EQ(Colours(60, 60, 140, 140), (std::set<unsigned>{kWhite, 0xFFFF00u}));
}

TEST_F(ShapeBuild, SameScriptSamePixels)
{
    const QString script = QStringLiteral(
        "RECTANGLE=1,0.1,0.1,0.8,0.8,#HHHHHH,#FF0000#00FF00#0000FF%30$2\n"
        "ELLIPSE=1,1,1,0.9,0.9,#000000#FFFFFF@405,#000000#FFFFFF&4\n"
        "FILL=1,0.5,1.5,#FF0000#FFFF00çç,#FFFFFF,A\n");
    // The script uses random colours, so equal cards need both the fixed seed and a random
    // sequence that starts over with each build. The first card is kept before the second Draw.
    Draw(script);
    const QImage first = Card(1);
    Draw(script);
    EXPECT_EQ(Card(1), first);
}

} // namespace
