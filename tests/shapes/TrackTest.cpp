// TRACK and TRACKRECT through a build on a card of 200 x 200 pixels (100
// pixels per cm): lane lines, cross lines, staggering, straight and curved
// links with their cross lines, and the element rectangle. Straight thin
// lines are probed exactly; curves within a small window.
#include "ShapeCardSupport.h"

#include "shapes/TrackSection.h"
#include "support/PixelColours.h"

#include <QColor>

namespace {

using ShapeCards::TProbe;


struct TTrackCase {
    const char* Name;
    const char* Lines;
    std::vector<TProbe> Probes;
};

class TrackBuild : public ShapeCards::ShapeCardBuild {
protected:
    TrackBuild() { settings.Main.RandomSeed = 3; }
};

TEST_F(TrackBuild, LanesAndCrossLines)
{
    const TTrackCase cases[] = {
        // From (50, 100) to (150, 100), 20 pixels wide: the right side of a
        // track drawn to the right is below.
        {"one lane lies half a lane either side", "TRACK=1,0.5,1,1.5,1,0.2,#000000,1,2",
         {{75, 110, kBlack}, {75, 90, kBlack}, {75, 100, kWhite}, {75, 111, kWhite}, {75, 89, kWhite},
          {100, 100, kBlack}, {50, 100, kWhite}, {149, 100, kWhite}}},
        {"two lanes: the centre line and one lane either side", "TRACK=1,0.5,1,1.5,1,0.4,#000000,2,2",
         {{75, 100, kBlack}, {75, 120, kBlack}, {75, 80, kBlack}, {75, 110, kWhite}, {75, 90, kWhite},
          {100, 110, kBlack}, {100, 90, kBlack}}},
        {"S and E close both ends", "TRACK=1,0.5,1,1.5,1,0.2,#000000,1,4,SE",
         {{50, 100, kBlack}, {75, 100, kBlack}, {100, 100, kBlack}, {125, 100, kBlack}, {150, 100, kBlack},
          {60, 100, kWhite}, {140, 100, kWhite}}},
        {"without flags only the inner cross lines", "TRACK=1,0.5,1,1.5,1,0.2,#000000,1,4",
         {{50, 100, kWhite}, {75, 100, kBlack}, {100, 100, kBlack}, {125, 100, kBlack}, {150, 100, kWhite}}},
        // Three lanes of 10 between y 115 and 85: lanes 1 and 3 crossed at
        // even quarters, lane 2 at odd ones.
        {"H staggers the even lanes by half a space", "TRACK=1,0.5,1,1.5,1,0.3,#000000,3,2,SEH",
         {{50, 110, kBlack}, {50, 100, kWhite}, {50, 90, kBlack}, {75, 110, kWhite}, {75, 100, kBlack},
          {75, 90, kWhite}, {100, 110, kBlack}, {100, 100, kWhite}, {150, 90, kBlack}}},
        {"no lanes draw nothing", "TRACK=1,0.5,1,1.5,1,0.2,#000000,0,2",
         {{75, 110, kWhite}, {75, 90, kWhite}, {100, 100, kWhite}}},
        {"braces in positions are expanded", "TRACK=1,{0.25*2},1,1.5,{2/2},0.2,#000000,1,2",
         {{75, 110, kBlack}, {75, 90, kBlack}, {100, 100, kBlack}}},
        {"a pattern cuts lanes and cross lines", "TRACK=1,0.5,1,1.5,1,0.2,#000000,1,2,,0,1,1,DS",
         {{50, 110, kBlack}, {51, 110, kBlack}, {52, 110, kWhite}, {53, 110, kWhite}, {54, 110, kBlack}}},
    };
    for (const TTrackCase& c : cases) {
        Draw(QString::fromUtf8(c.Lines));
        ExpectProbes(Card(1), QString::fromUtf8(c.Name), c.Probes);
    }
}

// A first section from (20, 100) to (60, 100) and a second from (140, 100)
// to (180, 100), both with three lanes of 10: the links run straight back
// along y 115, 105, 95 and 85 from x 140 to 60.
// (Thickness, factors and pattern are given: the line's check wants them
// when the link spaces follow.)
const char* const kTwoSections = "TRACK=1,0.2,1,0.6,1,0.3,#000000,3,1\n"
                                 "TRACK=1-2,1.4,1,1.8,1,0.3,#000000,3,1,%1,0,1,1,,%2\n";

TEST_F(TrackBuild, StraightLinksWithTheirCrossLines)
{
    const QString lines = QString::fromUtf8(kTwoSections);
    struct TLinkCase {
        const char* Flags;
        std::vector<TProbe> Probes;
    };
    // Link spaces 3-1 cycle over the lanes from the right: 3, 1, 3 spaces,
    // so 4, 2 and 4 cross lines (at x 140, 113, 87, 60 or at 140 and 60).
    const TLinkCase cases[] = {
        {"L",
         {{100, 115, kBlack}, {100, 105, kBlack}, {100, 95, kBlack}, {100, 85, kBlack}, {100, 110, kWhite},
          {113, 110, kBlack}, {87, 110, kBlack}, {113, 100, kWhite}, {87, 100, kWhite}, {140, 100, kBlack},
          {60, 100, kBlack}, {113, 90, kBlack}, {87, 90, kBlack}, {100, 90, kWhite}}},
        {"LR",
         {{100, 115, kWhite}, {113, 110, kWhite}, {100, 105, kBlack}, {100, 85, kBlack}, {113, 90, kBlack}}},
        {"LF",
         {{100, 85, kWhite}, {113, 90, kWhite}, {100, 115, kBlack}, {113, 110, kBlack}, {140, 100, kBlack}}},
        {"",
         {{100, 115, kWhite}, {100, 105, kWhite}, {100, 95, kWhite}, {140, 100, kWhite}}},
    };
    for (const TLinkCase& c : cases) {
        Draw(lines.arg(QLatin1String(c.Flags), QStringLiteral("3-1")), 2);
        ExpectProbes(Card(1), QLatin1String(c.Flags), c.Probes);
    }
    // The second section alone on card 2: the first card's section is gone,
    // nothing is linked.
    Draw(lines.arg(QStringLiteral("L"), QStringLiteral("3-1")), 2);
    EXPECT_EQ(At(Card(2), 100, 105), kWhite);
    EXPECT_EQ(At(Card(2), 160, 105), kBlack);
}

TEST_F(TrackBuild, ALinkOfNoSpacesIsReported)
{
    const QStringList log = Draw(QString::fromUtf8(kTwoSections).arg(QStringLiteral("L"), QStringLiteral("1-0")));
    bool reported = false;
    for (const QString& line : log)
        reported = reported || (line.startsWith(QStringLiteral("6: ")) && line.contains(QStringLiteral("1-0")));
    EXPECT_TRUE(reported) << log.join(QLatin1Char('\n')).toStdString();
    // The link itself is drawn; the centre lane's link (0 spaces) has no
    // cross lines.
    const QImage card = Card(1);
    EXPECT_EQ(At(card, 100, 105), kBlack);
    EXPECT_EQ(At(card, 140, 100), kWhite);
}

TEST_F(TrackBuild, CurvedLinkAndALinkAfterIt)
{
    // One lane of 20 each: a section along y 150 (lines at 160 and 140, ending
    // at x 60), a section upwards from (100, 100) to (100, 50) curving back
    // to it, and a third from (150, 20) to (190, 20) linked straight to the
    // ends of the second (110, 50) and (90, 50).
    Draw(QStringLiteral("TRACK=1,0.2,1.5,0.6,1.5,0.2,#000000,1,1\n"
                        "TRACK=1,1,1,1,0.5,0.2,#000000,1,1,C\n"
                        "TRACK=1,1.5,0.2,1.9,0.2,0.2,#000000,1,1,L\n"));
    const QImage card = Card(1);
    // The right line's curve from (110, 100) with handles (110, 120) and
    // (80, 160) to (60, 160): halfway at (92.5, 137.5), off its chord.
    EXPECT_TRUE(DarkNear(card, 92, 137));
    EXPECT_EQ(At(card, 85, 130), kWhite);
    // The left one from (90, 100) via (90, 120) and (80, 140) to (60, 140):
    // halfway at (82.5, 127.5).
    EXPECT_TRUE(DarkNear(card, 82, 127));
    // Cross lines at both ends of the curved links.
    EXPECT_EQ(At(card, 100, 100), kBlack);
    EXPECT_EQ(At(card, 60, 150), kBlack);
    // The third section links to the second, not the first.
    EXPECT_EQ(At(card, 130, 40), kBlack);
    EXPECT_EQ(At(card, 120, 30), kBlack);
}

TEST_F(TrackBuild, StaggeredLinksCrossEveryOtherPair)
{
    // Lane indices from the right: R2 1, R1 2, L1 2, L2 3. With H each link
    // takes 2 spaces, and a cross line i to the link inwards is drawn when i
    // is even for an odd index, odd for an even one: R1 and L1 meet halfway
    // (x 100), R2 and L2 meet their inner links at both ends (x 140, 60).
    const QString lines = QString::fromUtf8(kTwoSections);
    const struct {
        const char* Flags;
        std::vector<TProbe> Probes;
    } cases[] = {
        {"LH",
         {{100, 100, kBlack}, {100, 110, kWhite}, {100, 90, kWhite}, {140, 110, kBlack}, {140, 90, kBlack},
          {60, 110, kBlack}, {60, 90, kBlack}, {140, 100, kWhite}, {100, 115, kBlack}, {100, 85, kBlack}}},
        {"L",
         {{100, 100, kWhite}, {100, 110, kWhite}, {140, 110, kBlack}, {140, 100, kBlack}, {60, 100, kBlack}}},
    };
    for (const auto& c : cases) {
        const QStringList log = Draw(lines.arg(QLatin1String(c.Flags), QStringLiteral("1")));
        EXPECT_TRUE(LineMessages(log).isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
        ExpectProbes(Card(1), QLatin1String(c.Flags), c.Probes);
    }
}

TEST_F(TrackBuild, CrossLinesRunBetweenTheCurvesPartWay)
{
    // The curved links of CurvedLinkAndALinkAfterIt with 2 link spaces: a
    // cross line at t = 1/2 from the left curve's (82.5, 127.5) to the right
    // one's (92.5, 137.5), each rounded to even: (82, 128) to (92, 138).
    const QString first = QStringLiteral("TRACK=1,0.2,1.5,0.6,1.5,0.2,#000000,1,1\n");
    for (const char* spaces : {"2", "1"}) {
        Draw(first + QStringLiteral("TRACK=1,1,1,1,0.5,0.2,#000000,1,1,C,0,1,1,,%1\n").arg(QLatin1String(spaces)));
        const QImage card = Card(1);
        const unsigned halfway = std::string(spaces) == "2" ? kBlack : kWhite;
        for (const QPoint p : {QPoint(84, 130), QPoint(87, 133), QPoint(90, 136)})
            EXPECT_EQ(At(card, p.x(), p.y()), halfway) << spaces << " spaces at " << p.x() << "," << p.y();
        // The ends are crossed either way.
        EXPECT_EQ(At(card, 100, 100), kBlack) << spaces;
        EXPECT_EQ(At(card, 60, 150), kBlack) << spaces;
    }
}

TEST_F(TrackBuild, LinesThePreviousSectionLackedAreNotLinked)
{
    // One lane (R1 at y 110, L1 at 90, ending at x 60) then three (R2 115,
    // R1 105, L1 95, L2 85 from x 140): R1 and L1 link and cross each
    // other; R2 and L2 have nothing to link to and draw no link and no cross
    // line.
    Draw(QStringLiteral("TRACK=1,0.2,1,0.6,1,0.2,#000000,1,1\nTRACK=1,1.4,1,1.8,1,0.3,#000000,3,1,L\n"));
    const QImage card = Card(1);
    EXPECT_TRUE(DarkNear(card, 100, 107));
    EXPECT_TRUE(DarkNear(card, 100, 92));
    ExpectProbes(card, QStringLiteral("three lanes after one"),
                 {{100, 115, kWhite}, {100, 85, kWhite}, {140, 100, kBlack}, {60, 100, kBlack}, {140, 110, kWhite},
                  {140, 90, kWhite}, {160, 115, kBlack}, {160, 85, kBlack}});
}

TEST_F(TrackBuild, SectionsThatCannotBeDrawnDrawAndKeepNothing)
{
    // Each refused line draws nothing and leaves the track list alone: the
    // last section links to the first.
    const struct {
        const char* Line;
        const char* Message; // empty: refused without a word
    } cases[] = {
        {"TRACK=1,0.8,0.3,1.2,0.3,0.2,#000000,1,0", ""},
        {"TRACK=1,0.8,0.3,1.2,0.3,0.2,#000000,0,1", ""},
        {"TRACK=1,0.8,0.3,1.2,0.3,0.2,#000000,1001,1", "6: Too many lanes (at most 1000) <1001>"},
        {"TRACK=1,0.8,0.3,1.2,0.3,0.2,#000000,1,100001", "6: Too many spaces (at most 100000) <100001>"},
        {"TRACK=1,0.8,0.3,1.2,0.3,0.2,#000000,1,1,,0,1,1,,2-100001",
         "6: Too many link spaces (at most 100000) <100001>"},
    };
    for (const auto& c : cases) {
        const QStringList log = Draw(QStringLiteral("TRACK=1,0.2,1,0.6,1,0.2,#000000,1,1\n") + QLatin1String(c.Line)
                                     + QStringLiteral("\nTRACK=1,1.4,1,1.8,1,0.2,#000000,1,1,L\n"));
        if (*c.Message)
            EXPECT_EQ(LineMessages(log), QStringList{QLatin1String(c.Message)}) << c.Line;
        else
            EXPECT_TRUE(LineMessages(log).isEmpty()) << c.Line << ": " << log.join(QLatin1Char('\n')).toStdString();
        ExpectProbes(Card(1), QLatin1String(c.Line),
                     {{100, 20, kWhite}, {100, 40, kWhite}, {100, 110, kBlack}, {100, 90, kBlack}, {140, 100, kBlack}});
    }
}

TEST_F(TrackBuild, TrackRectRunsCornerToCorner)
{
    Draw(QStringLiteral("TRACK=1,0.5,0.4,1.5,1.6,0.3,#000000,3,4,SEH"));
    const QImage track = Card(1);
    Draw(QStringLiteral("TRACKRECT=1,0.5,0.4,1,1.2,0.3,#000000,3,4,SEH"));
    EXPECT_EQ(Card(1), track);
}

TEST_F(TrackBuild, FillDescriptionPaintsTheLines)
{
    Draw(QStringLiteral("TRACK=1,0.5,1,1.5,1,0.2,#FF0000#0000FF@0,1,2"));
    const QColor lane = QColor::fromRgb(Card(1).pixel(75, 110));
    EXPECT_LT(lane.green(), 50);
    EXPECT_GT(lane.red() + lane.blue(), 200);
    EXPECT_EQ(At(Card(1), 75, 100), kWhite);
}

TEST(TrackGeometry, ElementRectangle)
{
    struct TCase {
        QPoint Start, End, Right, Left;
        bool Wide;
        TRect Expected;
    };
    const TCase cases[] = {
        {{50, 100}, {150, 100}, {50, 110}, {50, 90}, false, {50, 100, 150, 100}},
        // Stretched to the lane starts, then half as wide and high again on
        // every side.
        {{50, 100}, {150, 100}, {50, 110}, {50, 90}, true, {0, 75, 150, 120}},
        {{100, 100}, {100, 50}, {110, 100}, {90, 100}, true, {75, 0, 120, 150}},
        // -2.5 and 7.5 round to the even neighbour.
        {{0, 0}, {5, 0}, {0, 0}, {0, 0}, true, {-2, 0, 6, 0}},
    };
    for (const TCase& c : cases) {
        TTrackDrawn drawn;
        drawn.RightStart = c.Right;
        drawn.LeftStart = c.Left;
        const TRect r = TrackElementRect(c.Start, c.End, drawn, c.Wide);
        EXPECT_TRUE(r == c.Expected) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

} // namespace
