// COLORCHANGE and CONTOUR through the whole build on a white card of
// 200 x 200 pixels (2 cm at 254 dpi, so 0.5 is pixel 50), with a black
// square over 50..150 (its far edges included).
#include "engine/BuildSupport.h"

#include <QColor>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const QString kColourCard = QStringLiteral("CARDS=1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n");
const QString kBlackSquare = QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#000000,#000000\n");

class EffectBuild : public BuildRun {
protected:
    EffectBuild() { settings.Main.RandomSeed = 42; }
    QStringList Draw(const QString& lines) { return Build(kColourCard + lines); }
    QColor At(int x, int y) const { return QColor::fromRgb(Card(1).pixel(x, y)); }
    int Grey(int x, int y) const { return At(x, y).red(); }
};

TEST_F(EffectBuild, StoreBlurDrawBack)
{
    // Blurred once: 5 of the 25 neighbours of (48, 100) are black, 20 of
    // (51, 100).
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#123456,#123456,1,XB\n"));
    EXPECT_EQ(Grey(48, 100), 204);
    EXPECT_EQ(Grey(51, 100), 51);
    // Drawn back keyed on its top-left (white) pixel: the black square is
    // whole again, the blur around it stays.
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#123456,#123456,1,XBY\n"));
    EXPECT_EQ(Grey(48, 100), 204);
    EXPECT_EQ(Grey(51, 100), 0);
    // Preset 1 takes alpha 50 for the draw back (level 2 must be an integer
    // where later parameters follow).
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#123456,#123456,1,XB1Y,,,,0,50\n"));
    EXPECT_NEAR(Grey(51, 100), 25, 2);
}

TEST_F(EffectBuild, LevelsRepeatAndAddUp)
{
    // Level 0 blurs once; BB at level 3 blurs six times, as B at level 6.
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#123456,#123456,0,B\n"));
    const QImage once = Card(1);
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#123456,#123456,1,B\n"));
    EXPECT_EQ(Card(1), once);
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#123456,#123456,3,BB\n"));
    const QImage six = Card(1);
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#123456,#123456,6,B\n"));
    EXPECT_EQ(Card(1), six);
    EXPECT_NE(six, once);
}

TEST_F(EffectBuild, ContourStepTakesTheColoursAndEndsTheReplacement)
{
    // Outline red, background blue, then a blur of both: no replacement of
    // red by blue follows.
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#FF0000,#0000FF,0,EB\n"));
    EXPECT_EQ(At(100, 100), QColor(0, 0, 255));
    EXPECT_EQ(At(50, 100), QColor(102, 0, 153));
    EXPECT_EQ(At(0, 0), QColor(255, 255, 255));
}

TEST_F(EffectBuild, ColoursAreReplaced)
{
    // Several sources with A, the destinations used in turn.
    Draw(QStringLiteral("RECTANGLE=1,0.2,0.2,0.5,0.5,#FF0000,#FF0000\nRECTANGLE=1,1.2,1.2,0.5,0.5,#00FF00,#00FF00\n"
                        "COLORCHANGE=1,0,0,2,2,\"#FF0000|#00FF00\",#0000FF,0,A\n"));
    EXPECT_EQ(Pixel(1, 40, 40), 0x0000FFu);
    EXPECT_EQ(Pixel(1, 140, 140), 0x0000FFu);
    EXPECT_EQ(Pixel(1, 100, 100), 0xFFFFFFu);
    // With L and level 1 every pixel qualifies.
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#123456,#00FF00,1,L\n"));
    EXPECT_EQ(Pixel(1, 100, 100), 0x00FF00u);
    EXPECT_EQ(Pixel(1, 5, 5), 0x00FF00u);
    EXPECT_EQ(Pixel(1, 199, 199), 0x00FF00u);
}

TEST_F(EffectBuild, FillDescriptionAsDestination)
{
    // The square's pixels take a gradient over the whole rectangle: red at
    // its right end, blue at its left.
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#000000,#FF0000#0000FF@0\n"));
    const QColor left = At(60, 100);
    const QColor right = At(140, 100);
    EXPECT_GT(left.blue(), left.red()) << left.name().toStdString();
    EXPECT_GT(right.red(), right.blue()) << right.name().toStdString();
    EXPECT_EQ(left.green(), 0);
    EXPECT_EQ(Pixel(1, 20, 20), 0xFFFFFFu);
}

TEST_F(EffectBuild, AnUnreadableMaskIsReportedAndTheLineGoesOn)
{
    const QStringList log = Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#000000,#00FF00,0,S,nomask.png\n"));
    EXPECT_EQ(log.filter(QStringLiteral("Unable to read the mask <nomask.png>")).size(), 1) << log.join('\n').toStdString();
    EXPECT_EQ(Pixel(1, 100, 100), 0x00FF00u);
}

TEST_F(EffectBuild, NoiseRepeatsWithTheSeed)
{
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#123456,#123456,2,C\n"));
    const QImage first = Card(1);
    Draw(kBlackSquare + QStringLiteral("COLORCHANGE=1,0,0,2,2,#123456,#123456,2,C\n"));
    EXPECT_EQ(Card(1), first);
}

TEST_F(EffectBuild, ContourOutlinesTheElements)
{
    // Nothing drawn before: nothing outlined.
    Draw(QStringLiteral("CONTOUR=1,0,0,2,2,#000000\n"));
    EXPECT_EQ(Pixel(1, 100, 50), 0xFFFFFFu);
    const QString red = QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#FF0000,#FF0000\n");
    // One colour, no thickness: thin lines on the element's edges.
    Draw(red + QStringLiteral("CONTOUR=1,0,0,2,2,#000000\n"));
    for (const QPoint p : {QPoint(100, 50), QPoint(50, 100), QPoint(100, 150), QPoint(150, 100)})
        EXPECT_EQ(Pixel(1, p.x(), p.y()), 0u) << p.x() << "," << p.y();
    EXPECT_EQ(Pixel(1, 100, 100), 0xFF0000u);
    // Two colours over 10 pixels: a blue line of 9 under a red one of 4.
    Draw(red + QStringLiteral("CONTOUR=1,0,0,2,2,#FF0000#0000FF,0.1\n"));
    EXPECT_EQ(Pixel(1, 100, 49), 0xFF0000u);
    EXPECT_EQ(Pixel(1, 100, 46), 0x0000FFu);
    EXPECT_EQ(Pixel(1, 100, 44), 0xFFFFFFu);
    // An offset of 0.2 moves the outline 20 pixels outwards.
    Draw(red + QStringLiteral("CONTOUR=1,0,0,2,2,#000000,,,,,0.2\n"));
    EXPECT_EQ(Pixel(1, 100, 30), 0u);
    EXPECT_EQ(Pixel(1, 100, 50), 0xFF0000u);
    // Overlapping elements: the first one's edge inside the second goes.
    Draw(red + QStringLiteral("RECTANGLE=1,1,1,0.8,0.8,#00FF00,#00FF00\nCONTOUR=1,0,0,2,2,#000000\n"));
    EXPECT_EQ(Pixel(1, 150, 70), 0u);
    EXPECT_EQ(Pixel(1, 150, 120), 0x00FF00u);
    EXPECT_EQ(Pixel(1, 180, 140), 0u);
    // An area smaller than the elements cuts the lines at its edge.
    Draw(red + QStringLiteral("CONTOUR=1,0,0,1,2,#000000\n"));
    EXPECT_EQ(Pixel(1, 80, 50), 0u);
    EXPECT_EQ(Pixel(1, 120, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(1, 150, 100), 0xFF0000u);
}

TEST_F(EffectBuild, ContourGapsAndCurves)
{
    const QString red = QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#FF0000,#FF0000\n");
    // A gap of 10 pixels: the lines stop short of the corners.
    Draw(red + QStringLiteral("CONTOUR=1,0,0,2,2,#000000,,,,,,,0.1\n"));
    EXPECT_EQ(Pixel(1, 55, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(1, 65, 50), 0u);
    // With curves the ends are joined round the corner.
    Draw(red + QStringLiteral("CONTOUR=1,0,0,2,2,#000000,,,,,,C,0.1\n"));
    EXPECT_EQ(Pixel(1, 55, 50), 0u);
    EXPECT_EQ(Pixel(1, 50, 55), 0u);
    EXPECT_EQ(Pixel(1, 50, 50), 0xFF0000u);
}

TEST_F(EffectBuild, ContourPatternsSpacingOffsetsAndLimits)
{
    const QString red = QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#FF0000,#FF0000\n");
    constexpr unsigned kRed = 0xFF0000u;
    constexpr unsigned kBlack = 0u;
    constexpr unsigned kWhite = 0xFFFFFFu;
    struct TProbe {
        int X, Y;
        unsigned Rgb;
    };
    const struct {
        const char* Name;
        QString Lines;
        std::vector<TProbe> Probes;
    } cases[] = {
        // DS at a distance of 10 pixels: dashes and spaces of 15 along the top
        // edge from x 50: dashes 50..64, 80..94, 110..124, 140..150.
        {"dashes at the distance", red + QStringLiteral("CONTOUR=1,0,0,2,2,#000000,,DS,0.1\n"),
         {{57, 50, kBlack}, {72, 50, kRed}, {87, 50, kBlack}, {93, 50, kBlack}, {102, 50, kRed}, {108, 50, kRed},
          {117, 50, kBlack}, {122, 50, kBlack}, {132, 50, kRed}}},
        // A negative distance inverts the spacing: the unit of the one line is
        // 10 x 1 - 1 = 9, dashes and spaces of 13.5 whose ends round to even:
        // dashes 50..63, 78..91, 106..119, 134..147.
        {"inverted spacing", red + QStringLiteral("CONTOUR=1,0,0,2,2,#000000,,DS,-0.1\n"),
         {{57, 50, kBlack}, {71, 50, kRed}, {85, 50, kBlack}, {93, 50, kRed}, {99, 50, kRed}, {108, 50, kBlack},
          {113, 50, kBlack}, {122, 50, kRed}, {127, 50, kRed}, {140, 50, kBlack}}},
        // A negative offset puts the outline 20 pixels inside the element.
        {"negative offset", red + QStringLiteral("CONTOUR=1,0,0,2,2,#000000,,,,,-0.2\n"),
         {{100, 70, kBlack}, {70, 100, kBlack}, {130, 100, kBlack}, {100, 130, kBlack}, {100, 50, kRed},
          {100, 60, kRed}}},
        // An element 100 wide and 20 high with a gap of 30: the short sides
        // run backwards past each other (from 30 below the top to 30 above the
        // bottom), with L they stop at their middle; the long sides are the
        // same either way.
        {"a gap past half the short sides",
         QStringLiteral("RECTANGLE=1,0.5,0.5,1,0.2,#FF0000,#FF0000\nCONTOUR=1,0,0,2,2,#000000,,,,,,,0.3\n"),
         {{50, 45, kBlack}, {50, 75, kBlack}, {150, 45, kBlack}, {100, 50, kBlack}, {75, 50, kRed}}},
        {"L limits the gap to half of each side",
         QStringLiteral("RECTANGLE=1,0.5,0.5,1,0.2,#FF0000,#FF0000\nCONTOUR=1,0,0,2,2,#000000,,,,,,L,0.3\n"),
         {{50, 45, kWhite}, {50, 75, kWhite}, {150, 45, kWhite}, {100, 50, kBlack}, {75, 50, kRed}}},
    };
    for (const auto& c : cases) {
        const QStringList log = Draw(c.Lines);
        EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("^\\d+: "))).isEmpty()) << c.Name << ": " << log.join(QLatin1Char('\n')).toStdString();
        for (const TProbe& p : c.Probes)
            EXPECT_EQ(Pixel(1, p.X, p.Y), p.Rgb) << c.Name << " at " << p.X << "," << p.Y;
    }
}

TEST_F(EffectBuild, ContourCurvesJoinEachEndToSeveralGroups)
{
    // A gap of 10 with curves: the top line's start (60, 50) is joined to the
    // left line's start; with 2 curves also to the next group, the right
    // line's start (150, 60) and the left line's end (50, 140), 91 pixels off.
    // The first of those curves bends through (101.25, 51.25), just under
    // the top line.
    const QString red = QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#FF0000,#FF0000\n");
    const auto darkUnderTheTop = [this]() {
        int dark = 0;
        for (int x = 80; x <= 120; ++x)
            dark += Pixel(1, x, 51) == 0u ? 1 : 0;
        return dark;
    };
    Draw(red + QStringLiteral("CONTOUR=1,0,0,2,2,#000000,,,,,,C,0.1,1\n"));
    EXPECT_EQ(darkUnderTheTop(), 0);
    Draw(red + QStringLiteral("CONTOUR=1,0,0,2,2,#000000,,,,,,C,0.1,2\n"));
    EXPECT_GT(darkUnderTheTop(), 5);
    EXPECT_EQ(Pixel(1, 100, 100), 0xFF0000u);
}

TEST_F(EffectBuild, ContourJitterMovesEveryEndAndRepeatsWithTheSeed)
{
    // Each of a line's four end coordinates moves by Random(10) - 5: every
    // black pixel stays within 5 of the element's edges, some leave them,
    // and the same seed draws the same outline.
    const QString lines
        = QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#FF0000,#FF0000\nCONTOUR=1,0,0,2,2,#000000,,,,0.1\n");
    Draw(lines);
    const QImage first = Card(1);
    int black = 0;
    int off = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if ((first.pixel(x, y) & 0xFFFFFFu) != 0u)
                continue;
            ++black;
            const int fromEdge = std::min({std::abs(x - 50), std::abs(x - 150), std::abs(y - 50), std::abs(y - 150)});
            EXPECT_LE(fromEdge, 5) << x << "," << y;
            off += fromEdge > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(black, 300);
    EXPECT_GT(off, 20);
    Draw(lines);
    EXPECT_EQ(Card(1), first);
}

} // namespace
