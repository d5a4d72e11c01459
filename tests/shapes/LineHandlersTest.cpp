// LINE, LINERECT, BEZIER, BEZIERS, POLY, POLYGON, STAR, TRIANGLE, GRID and
// HEXGRID through the real validation and build, probed pixel by pixel on
// a card of 200 x 200 pixels (100 pixels per cm). Thin solid lines are
// exact: they run from their first pixel up to, not including, their last.
// Curves and thick pens are probed with a small neighbourhood.
#include "ShapeCardSupport.h"

#include "shapes/HexGridLayout.h"
#include "toolkit/NumberText.h"
#include "support/PixelColours.h"

#include <QImage>

#include <algorithm>

namespace {


using ShapeCards::TProbe;

// Probes ask for an exact pixel, Near for a colour close by. Near has a default so that cases of
// thin straight lines can leave it out.
struct TLineCase {
    const char* Name;
    const char* Lines;
    std::vector<TProbe> Probes;
    // Pixels of which at least one in the 3 x 3 around has the colour.
    std::vector<TProbe> Near = {};
};

class LineBuild : public ShapeCards::ShapeCardBuild {
protected:
    // A fixed seed makes the random sides the same in repeated builds.
    LineBuild() { settings.Main.RandomSeed = 42; }

    // The dark pixels of card 1 in the rectangle (edges inclusive).
    int Dark(const QImage& image, int x0, int y0, int x1, int y1) const
    {
        // The grey test counts more than black: pure red, green and blue have qGray values of 87,
        // 127 and 39 and count as dark too. The rectangle must lie inside the image, as pixel()
        // needs valid coordinates.
        int dark = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    }
    void Check(const TLineCase& c)
    {
        Draw(QString::fromUtf8(c.Lines));
        const QImage card = Card(1);
        // Probing needs the full card, so a wrong size stops here. The assertion leaves this
        // helper alone, and the caller's loop goes on with its next case.
        ASSERT_EQ(card.size(), QSize(200, 200)) << c.Name;
        ExpectProbes(card, QString::fromUtf8(c.Name), c.Probes, c.Near);
    }
};

// Positions read as pixels after multiplying by 100: 0.2 is pixel 20. White probes next to black
// ones fix where a line ends and how thick it is.
TEST_F(LineBuild, LinesAndArrows)
{
    // A spoke of 0.3 at 45 degrees goes back 30 * 0.707 = 21 pixels, from the tip (180, 100) to
    // (159, 79), which stays white as its last pixel; a negative angle closes the arrow and the
    // joining line paints it. Dashes take 1.5 times the pattern's scale: thickness 0.1 gives 15
    // pixels, the distance 0.3 gives 45 despite that thickness. For the dashed spokes 0.05 gives
    // 7.5, so (177, 97), 4.2 from the tip, is black and (172, 92), 11.3 away, is in the gap.
    const TLineCase cases[] = {
        {"five items: a black thin line, its last pixel left out", "LINE=1,0.2,0.5,1.8,0.5",
         {{20, 50, kBlack}, {179, 50, kBlack}, {180, 50, kWhite}, {19, 50, kWhite}, {100, 49, kWhite},
          {100, 51, kWhite}}},
        {"a leftward line starts on its first pixel", "LINE=1,1.8,0.5,0.2,0.5,#FF0000",
         {{180, 50, kRed}, {21, 50, kRed}, {20, 50, kWhite}}},
        {"an upward line likewise", "LINE=1,0.5,1.8,0.5,0.2,#0000FF,0",
         {{50, 180, kBlue}, {50, 21, kBlue}, {50, 20, kWhite}}},
        {"a diagonal", "LINE=1,0,0,1,1", {{0, 0, kBlack}, {50, 50, kBlack}, {99, 99, kBlack}, {100, 100, kWhite}}},
        {"an open end arrow: two spokes at 45 degrees from the tip", "LINE=1,0.2,1,1.8,1,#000000,0,,0.3",
         {{180, 100, kBlack}, {170, 90, kBlack}, {170, 110, kBlack}, {160, 80, kBlack}, {159, 79, kWhite},
          {159, 90, kWhite}, {21, 90, kWhite}}},
        {"a closed end arrow joins the spoke ends", "LINE=1,0.2,1,1.8,1,#000000,0,,0.3,,-45",
         {{170, 90, kBlack}, {159, 79, kBlack}, {159, 90, kBlack}, {159, 120, kBlack}, {158, 90, kWhite}}},
        {"a start arrow at the first point", "LINE=1,0.2,1,1.8,1,#000000,0,,,0.3",
         {{20, 100, kBlack}, {30, 90, kBlack}, {30, 110, kBlack}, {170, 90, kWhite}}},
        {"a steeper arrow", "LINE=1,0.2,1,1.8,1,#000000,0,,0.3,,20",
         {{170, 96, kBlack}, {170, 90, kWhite}}},
        {"a line of no length draws no arrows", "LINE=1,1,1,1,1,#000000,0,,0.3,0.3",
         {{90, 90, kWhite}, {110, 110, kWhite}, {90, 110, kWhite}}},
        {"the pattern DS at scale 10: 15 drawn, 15 left out", "LINE=1,0,0.5,1,0.5,#000000,0,DS,,,,,0.1",
         {{0, 50, kBlack}, {14, 50, kBlack}, {15, 50, kWhite}, {29, 50, kWhite}, {30, 50, kBlack}, {44, 50, kBlack},
          {45, 50, kWhite}, {90, 50, kBlack}, {99, 50, kBlack}}},
        {"lower-case patterns read as upper case", "LINE=1,0,0.5,1,0.5,#000000,0,ds,,,,,0.1",
         {{14, 50, kBlack}, {15, 50, kWhite}, {30, 50, kBlack}}},
        {"SD starts with the gap", "LINE=1,0,0.5,1,0.5,#000000,0,SD,,,,,0.1",
         {{0, 50, kWhite}, {14, 50, kWhite}, {15, 50, kBlack}, {29, 50, kBlack}, {30, 50, kWhite}}},
        {"DS at scale 1: 2 drawn, 2 left out", "LINE=1,0,0.5,1,0.5,#000000,0,DS",
         {{0, 50, kBlack}, {1, 50, kBlack}, {2, 50, kWhite}, {3, 50, kWhite}, {4, 50, kBlack}}},
        {"the thickness scales the pattern", "LINE=1,0,1,2,1,#FF0000,0.1,DS",
         {{10, 100, kRed}, {22, 100, kWhite}, {35, 100, kRed}, {10, 97, kRed}, {10, 103, kRed}, {10, 90, kWhite},
          {10, 110, kWhite}}},
        {"so does the distance item", "LINE=1,0,1,2,1,#FF0000,0.1,DS,,,,,0.3",
         {{40, 100, kRed}, {60, 100, kWhite}, {100, 100, kRed}}},
        {"dashed arrow spokes", "LINE=1,0.2,1,1.8,1,#000000,0,DS,0.3,,,,0.05",
         {{180, 100, kBlack}, {177, 97, kBlack}, {172, 92, kWhite}}},
    };
    for (const TLineCase& c : cases)
        Check(c);
}

// The box goes from 50 to 150 both ways. The arrows tell the direction of a side, which the line
// alone would hardly show.
TEST_F(LineBuild, LineRectangles)
{
    // With TRBL the top ends at (150, 50), with spokes through (143, 43) and (143, 57). The inner
    // one would also appear if the sides turned the other way, so the probes take the outer ones
    // and expect white where the opposite turn would put its own. Spokes at 45 degrees to the
    // diagonal G run along the axes, hence (140, 50) and (150, 60). The negative width starts at
    // 150 and omits its last pixel, 50.
    const TLineCase cases[] = {
        {"without flags only the diagonal from the top left", "LINERECT=1,0.5,0.5,1,1",
         {{50, 50, kBlack}, {100, 100, kBlack}, {149, 149, kBlack}, {150, 150, kWhite}, {100, 50, kWhite},
          {50, 149, kWhite}}},
        {"TRBL with end arrows turns clockwise", "LINERECT=1,0.5,0.5,1,1,#000000,0,,0.2,,TRBL",
         {{100, 50, kBlack}, {150, 100, kBlack}, {100, 150, kBlack}, {50, 100, kBlack}, {143, 43, kBlack},
          {157, 143, kBlack}, {57, 157, kBlack}, {43, 57, kBlack}, {157, 57, kWhite}, {43, 143, kWhite},
          {143, 157, kWhite}, {57, 43, kWhite}}},
        {"start arrows turn the other way", "LINERECT=1,0.5,0.5,1,1,#000000,0,,,0.2,TRBL",
         {{57, 43, kBlack}, {157, 57, kBlack}, {143, 157, kBlack}, {43, 143, kBlack}, {143, 43, kWhite}}},
        {"G runs up to the top right, where its end arrow is", "LINERECT=1,0.5,0.5,1,1,#000000,0,,0.2,,G",
         {{140, 50, kBlack}, {150, 60, kBlack}, {50, 150, kBlack}, {100, 100, kBlack}, {60, 150, kWhite},
          {50, 50, kWhite}}},
        {"middle lines", "LINERECT=1,0.5,0.5,1,1,#FF0000,0,,,,HV",
         {{50, 100, kRed}, {149, 100, kRed}, {100, 50, kRed}, {100, 149, kRed}, {50, 50, kWhite}}},
        {"V's end arrow is at the top", "LINERECT=1,0.5,0.5,1,1,#000000,0,,0.2,,V",
         {{93, 57, kBlack}, {107, 57, kBlack}, {93, 143, kWhite}}},
        {"a negative width lies left of x", "LINERECT=1,1.5,0.5,-1,1,#000000,0,,,,T",
         {{150, 50, kBlack}, {51, 50, kBlack}, {50, 50, kWhite}, {160, 50, kWhite}}},
        {"a pattern on the sides", "LINERECT=1,0.5,0.5,1,1,#000000,0,DS,,,T,,,0.1",
         {{50, 50, kBlack}, {64, 50, kBlack}, {65, 50, kWhite}, {80, 50, kBlack}}},
    };
    for (const TLineCase& c : cases)
        Check(c);
}

// Curve points are rounded after flattening, so most of their black probes are looked for nearby;
// arrow spokes are straight and are probed exactly.
TEST_F(LineBuild, BezierCurves)
{
    // The first curve passes (50 + 3 * 150 + 3 * 150 + 50) / 8 = 125 at half height and never
    // reaches its handles at 150. It arrives at its end leftward, so both spokes lie to the right;
    // along the chord one would pass (43, 143). A BEZIERS line gives a point and a handle: the
    // first two make the curve through (125, 60), the last two the one through (125, 140). The
    // line with its range alone drops the stored point, so the first curve disappears.
    const TLineCase cases[] = {
        {"a curve bulging right", "BEZIER=1,0.5,0.5,1.5,0.5,1.5,1.5,0.5,1.5,#000000",
         {{50, 50, kBlack}, {100, 100, kWhite}, {140, 100, kWhite}},
         {{125, 100, kBlack}, {50, 150, kBlack}}},
        {"the end arrow follows the end handle, not the chord",
         "BEZIER=1,0.5,0.5,1.5,0.5,1.5,1.5,0.5,1.5,#000000,0,0.2",
         {{57, 157, kBlack}, {57, 143, kBlack}, {43, 143, kWhite}}},
        {"a closed start arrow", "BEZIER=1,0.5,0.5,1.5,0.5,1.5,1.5,0.5,1.5,#000000,0,,0.2,,-45",
         {{57, 43, kBlack}, {57, 57, kBlack}, {64, 45, kBlack}, {43, 43, kWhite}}},
        {"BEZIERS goes on from the last point with the last handle",
         "BEZIERS=1,0.5,0.2,1.5,0.2,#000000\nBEZIERS=1,0.5,1,1.5,1,#000000\nBEZIERS=1,0.5,1.8,1.5,1.8,#000000",
         {{100, 100, kWhite}, {140, 60, kWhite}},
         {{125, 60, kBlack}, {125, 140, kBlack}, {50, 100, kBlack}}},
        {"a BEZIERS line with its range alone starts a new path",
         "BEZIERS=1,0.5,0.2,1.5,0.2,#000000\nBEZIERS=1\nBEZIERS=1,0.5,1,1.5,1,#000000\n"
         "BEZIERS=1,0.5,1.8,1.5,1.8,#000000",
         {{125, 60, kWhite}, {124, 60, kWhite}, {126, 60, kWhite}},
         {{125, 140, kBlack}}},
        {"a BEZIERS end arrow also on the line that starts a path", "BEZIERS=1,1,1,0.5,1,#000000,0,0.2",
         {{93, 93, kBlack}, {93, 107, kBlack}, {107, 93, kWhite}}},
    };
    for (const TLineCase& c : cases)
        Check(c);
}

TEST_F(LineBuild, BezierKeepsTheLastCurveForText)
{
    Draw(QStringLiteral("BEZIER=1,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,#000000"));
    // The kept points are in pixels, start, two handles and end in the order of the line: 0.1
    // becomes 10.
    const TBezierPoints expected{QPoint(10, 20), QPoint(30, 40), QPoint(50, 60), QPoint(70, 80)};
    EXPECT_EQ(deck.Run.TextBezier, expected);
}

// The hexagons are those of the geometry tests moved by 50, which puts the upper side at 57 and
// the right corner at 150.
TEST_F(LineBuild, PolygonsStarsAndTriangles)
{
    // The second POLY begins afresh after the first is closed; its two points make a line there
    // and back, so both end pixels are painted. Open sides, curve factors and schemas leave the
    // inside white. The square at 45 degrees spans 65 to 135, with its bottom as side 1, so 1-0
    // draws bottom and top and skips left and right. Its sides are 70.7 long, and the rule's 20
    // percent moves their middles out by 14, to 149 and 51. The star's lowest inner point is at
    // 125, between the red and the white probe.
    const TLineCase cases[] = {
        {"POLY collects points until a line with a colour closes them",
         "POLY=1,0.5,0.5\nPOLY=1,1.5,0.5\nPOLY=1,1.5,1.5\nPOLY=1,0.5,1.5,#FF0000,#00FF00\n"
         "POLY=1,0.1,0.1\nPOLY=1,0.2,0.1,#0000FF",
         {{50, 100, kRed}, {150, 100, kRed}, {100, 50, kRed}, {100, 100, kGreen}, {151, 100, kWhite},
          {15, 10, kBlue}, {10, 10, kBlue}, {20, 10, kBlue}, {15, 11, kWhite}}},
        {"a POLY of one point marks it", "POLY=1,1,1,#0000FF", {{100, 100, kBlue}, {101, 100, kWhite}}},
        {"a hexagon at 90 degrees", "POLYGON=1,0.5,0.5,1,1,6,90,#000000,#00FF00",
         {{100, 100, kGreen}, {100, 57, kBlack}, {100, 56, kWhite}, {150, 100, kBlack}, {151, 100, kWhite},
          {50, 100, kBlack}, {100, 143, kBlack}}},
        {"sides 2 to 4 of a hexagon: an open line", "POLYGON=1,0.5,0.5,1,1,6,90,#000000,#00FF00,0,2,4",
         {{100, 100, kWhite}, {100, 57, kBlack}, {150, 100, kWhite}, {100, 143, kWhite}, {50, 100, kBlack}}},
        {"zoom 50 halves the polygon about the box's centre", "POLYGON=1,0.5,0.5,1,1,6,90,#000000,#00FF00,0,,,50",
         {{125, 100, kBlack}, {126, 100, kWhite}, {100, 100, kGreen}, {100, 57, kWhite}}},
        {"curve factors round the corners and leave the inside",
         "POLYGON=1,0.5,0.5,1,1,4,45,#000000,#00FF00,0,,,,0,0,0,0",
         {{100, 100, kWhite}},
         {{100, 65, kBlack}, {135, 100, kBlack}}},
        {"the schema 1-0 draws every other side of a square",
         "POLYGON=1,0.5,0.5,1,1,4,45,#000000,#00FF00,0,,,,,,,,1-0",
         {{100, 100, kWhite}, {65, 100, kWhite}, {135, 100, kWhite}},
         {{100, 135, kBlack}, {100, 65, kBlack}}},
        {"a rule moves the middle of every side outward",
         "POLYGON=1,0.5,0.5,1,1,4,45,#000000,#00FF00,0,,,,,,,,2,2=0|20|0",
         {{100, 100, kWhite}, {135, 100, kWhite}},
         {{149, 100, kBlack}, {100, 51, kBlack}}},
        {"a five-pointed star", "STAR=1,0.5,0.5,1,1,5,0,50,#000000,#FF0000",
         {{100, 100, kRed}, {100, 50, kBlack}, {100, 49, kWhite}, {100, 120, kRed}, {100, 130, kWhite}}},
        {"a triangle", "TRIANGLE=1,0.5,1.5,1.5,1.5,1,0.5,#000000,#0000FF",
         {{100, 120, kBlue}, {100, 50, kBlack}, {50, 150, kBlack}, {150, 150, kBlack}, {60, 100, kWhite}}},
    };
    for (const TLineCase& c : cases)
        Check(c);
}

TEST_F(LineBuild, TriangleTakesTheCardsValueOfASequence)
{
    // The full script is given because the test needs two cards; 254 dots per inch are the usual
    // 100 pixels per cm. The sequence 0.2|1.2 moves one corner from (20, 20) on the first card to
    // (120, 20) on the second, while the other two stay.
    Build(QStringLiteral("CARDS=2\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n"
                         "TRIANGLE=1-2,0.2|1.2,0.2,0.6,0.2,0.4,0.6,#000000,#0000FF"));
    const QImage first = Card(1);
    const QImage second = Card(2);
    EXPECT_EQ(At(first, 20, 20), kBlack);
    EXPECT_EQ(At(first, 40, 30), kBlue);
    EXPECT_EQ(At(second, 120, 20), kBlack);
    EXPECT_EQ(At(second, 20, 20), kWhite);
}

TEST_F(LineBuild, RoughSidesRepeatWithTheSeed)
{
    // The same script is built twice in one fixture, so equal images mean that a build starts its
    // random numbers anew instead of carrying on from the previous one.
    const QString script = QStringLiteral("POLYGON=1,0.3,0.3,1.4,1.4,5,0,#000000,#00FF00,0,,,,,,,,z-M-1a0");
    Draw(script);
    const QImage first = Card(1);
    Draw(script);
    EXPECT_EQ(Card(1), first);
    // Two blank cards would be equal as well, so the sides must have left a fair amount of ink.
    EXPECT_GT(Dark(first, 0, 0, 199, 199), 200);
    EXPECT_EQ(Pixel(1, 100, 100), kWhite); // a schema leaves the inside
}

TEST_F(LineBuild, Grids)
{
    // Columns of 25 put the inner lines at 75, 100 and 125. The far borders are at 149, one pixel
    // inside the box's end, and their common corner stays white because both lines omit their last
    // pixel. The inner lines end at 147. For 2.5 columns the half goes to the even 2, which gives
    // a single inner line at 100.
    const TLineCase cases[] = {
        {"a 4 by 4 grid: inner lines stop short of the far borders", "GRID=1,0.5,0.5,1,1,#FF0000,0,4,4",
         {{50, 50, kRed}, {148, 50, kRed}, {149, 50, kRed}, {149, 148, kRed}, {148, 149, kRed}, {149, 149, kWhite},
          {75, 100, kRed}, {100, 100, kRed}, {125, 60, kRed}, {60, 75, kRed}, {75, 147, kRed}, {75, 148, kWhite},
          {147, 75, kRed}, {148, 75, kWhite}, {60, 60, kWhite}, {150, 100, kWhite}}},
        {"2.5 columns round to 2", "GRID=1,0.5,0.5,1,1,#FF0000,0,2.5,1",
         {{100, 100, kRed}, {100, 75, kRed}, {75, 100, kWhite}, {60, 75, kWhite}}},
        {"a grid with a pattern", "GRID=1,0.5,0.5,1,1,#FF0000,0,1,1,DS",
         {{50, 50, kRed}, {51, 50, kRed}, {52, 50, kWhite}, {53, 50, kWhite}, {54, 50, kRed}}},
    };
    for (const TLineCase& c : cases)
        Check(c);
}

TEST_F(LineBuild, HexGrids)
{
    // A side of 25 gives a height of 43.3, so the first centre is (25, 21.65), probed at (25, 22),
    // and the second, half a row lower, is near (62, 43). The probe (15, 35) lies inside the first
    // hexagon but away from its dot and outline, so it shows the fill alone. With X the outline
    // probes at the top side and the right corner stay white.
    const TLineCase cases[] = {
        {"filled hexagons with dots; the first row's top on y",
         "HEXGRID=1,0,0,2,2,0.25,D,#000000,#00FF00",
         {{25, 0, kBlack}, {25, 1, kGreen}, {15, 35, kGreen}, {0, 22, kBlack}},
         {{25, 22, kBlack}}},
        {"without an inside the hexagons stay hollow", "HEXGRID=1,0,0,2,2,0.25,,#000000",
         {{25, 0, kBlack}, {15, 35, kWhite}, {25, 22, kWhite}}},
        {"X draws only the dots", "HEXGRID=1,0,0,2,2,0.25,XD,#0000FF",
         {{25, 0, kWhite}, {50, 22, kWhite}},
         {{25, 22, kBlue}, {62, 43, kBlue}}},
        // The first hexagon's box starts at (0, -3) and is 50 pixels wide.
        {"a dot is the 2 x 2 box from a pixel up and left of the centre", "HEXGRID=1,0,0,2,2,0.25,XD,#0000FF",
         {{24, 21, kBlue}, {25, 21, kBlue}, {24, 22, kBlue}, {25, 22, kBlue}, {23, 21, kWhite}, {26, 22, kWhite},
          {24, 20, kWhite}, {25, 23, kWhite}, {23, 23, kWhite}, {26, 20, kWhite}}},
    };
    for (const TLineCase& c : cases)
        Check(c);
}

TEST_F(LineBuild, HexGridLabelsWriteIntoTheLowerHalf)
{
    Draw(QStringLiteral("HEXGRID=1,0,0,2,2,0.25,C,#000000,#FFFFFF"));
    const QImage card = Card(1);
    EXPECT_GT(Dark(card, 14, 24, 36, 45), 5);
    // This part of the upper half stays clear of the outline: at y = 4 the slanted sides are near
    // x = 10 and 40, outside 14 to 36. A label set too high would show up here.
    EXPECT_EQ(Dark(card, 14, 4, 36, 19), 0);
}

TEST_F(LineBuild, HexGridLabelsTakeTheCanvasFontAndKeepToTheirRectangles)
{
    // White hexagons on the white card: the dark pixels are the labels'.
    // Each label is clipped to its rectangle (one side wide, from the
    // hexagon's middle down to its bottom), so a large font never reaches
    // the next row; a small one leaves lower ink.
    const double side = 50;
    std::vector<QRect> rects;
    // The rectangles come from the same walk as the grid, so they follow its positions. QRect
    // includes both corners, hence the - 1: the first goes from 25 to 74 across and from 43 to 92
    // down.
    WalkHexagons(0, 0, 200, 200, side, [&rects, side](double x, double top, int, int, int) {
        rects.emplace_back(QPoint(RoundHalfEvenInt(x + side / 2), RoundHalfEvenInt(top + side)),
                           QPoint(RoundHalfEvenInt(x + 1.5 * side) - 1, RoundHalfEvenInt(top + 2 * side) - 1));
    });
    int inkHeight[2] = {0, 0};
    // At 254 dots per inch 4 points are about 14 pixels, so two lines fit into the 50 of the
    // rectangle; 20 points are about 71, more than its whole height.
    const int sizes[2] = {4, 20};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        Draw(QStringLiteral("FONT=Arial,%1,,#000000\nHEXGRID=1,0,0,2,2,0.5,NL,#FFFFFF\n").arg(sizes[i]));
        const QImage card = Card(1);
        // The start values lie outside the card, so a first label without ink gives a negative
        // height and fails the check for more than 3 pixels.
        int outside = 0, top = card.height(), bottom = -1;
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < card.width(); ++x) {
                if (qGray(card.pixel(x, y)) >= 128)
                    continue;
                outside += std::none_of(rects.begin(), rects.end(), [x, y](const QRect& r) { return r.contains(x, y); });
                // The height is measured on the first label alone, as the rows together would span
                // most of the card at both sizes.
                if (QRect(rects.front()).contains(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        EXPECT_EQ(outside, 0);
        inkHeight[i] = bottom - top + 1;
        EXPECT_GT(inkHeight[i], 3);
    }
    // Two lines ("1" above "A") of 4 points fit the rectangle; the first
    // line of 20 points is cut at its bottom.
    EXPECT_LT(inkHeight[0], 35);
    EXPECT_GT(inkHeight[1], inkHeight[0]);
}

TEST_F(LineBuild, HexGridWithoutASideDrawsNothing)
{
    // The expression {1-1} gives a side of 0. Columns stand 1.5 sides apart, so a walk with this
    // side would not move on; the build has to report it and skip the grid.
    const QStringList messages = Draw(QStringLiteral("HEXGRID=1,0,0,2,2,{1-1},D,#000000"));
    EXPECT_TRUE(messages.join(QLatin1Char('\n')).contains(QStringLiteral("Invalid hexagon side <0>")))
        << messages.join(QLatin1Char('\n')).toStdString();
    // With a side of 0.25 the first dot would be on this pixel.
    EXPECT_EQ(Pixel(1, 25, 22), kWhite);
}

TEST_F(LineBuild, FillStylesPaintLinesAfterwards)
{
    Draw(QStringLiteral("LINE=1,0,1,2,1,#FF0000#0000FF@0,0.1"));
    const QColor left = QColor::fromRgb(Pixel(1, 3, 100));
    const QColor right = QColor::fromRgb(Pixel(1, 196, 100));
    // One end red, the other blue: the gradient runs along the line.
    EXPECT_EQ(left.green(), 0);
    EXPECT_EQ(right.green(), 0);
    // Exactly one end may be more red than blue. Which one it is stays open, so the test does not
    // depend on the direction of the gradient.
    EXPECT_NE(left.red() > left.blue(), right.red() > right.blue());
    // The line is 10 pixels thick about y = 100, so the fill must not reach 20 pixels above it.
    EXPECT_EQ(Pixel(1, 100, 80), kWhite);
}

} // namespace
