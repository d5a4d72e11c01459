// The guide lines of a page as line commands: marks in the margins, full
// lines, crosses and edge lines, several parallel lines per guide, the
// half-page and odd/even switches.
#include "output/PageGuides.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TDeckSettings A4Poker(quint8 guides)
{
    TDeckSettings s;
    s.CardWidth = 6.3;
    s.CardHeight = 8.8;
    s.BorderGuideType = guides;
    s.BorderGuideColor = QStringLiteral("#000000");
    return s;
}

TPageCommands GuidesOf(const TDeckSettings& s, const TLayoutExtras& extras = {}, int page = 1)
{
    TPageCommands commands;
    AddPageGuides(commands, SetupLayout(s, extras), page);
    return commands;
}

bool Horizontal(const TPageCommand& c) { return c.From.y() == c.To.y(); }

double Length(const TPageCommand& c)
{
    return std::abs(c.To.x() - c.From.x()) + std::abs(c.To.y() - c.From.y());
}

// A border mark: the 3 x 3 sheet has 4 horizontal and 4 vertical guide
// positions, each with a left (top) and a right (bottom) mark.
TEST(PageGuides, MarksRunThroughTheMargins)
{
    const TPageCommands lines = GuidesOf(A4Poker(kGuideMark));
    ASSERT_EQ(lines.size(), 16u);
    // The first guide: the top edge of row 1, a hairline 0.05 mm above it.
    const TPageCommand& left = lines[0];
    EXPECT_TRUE(Horizontal(left));
    EXPECT_EQ(left.From, QPointF(0, 9950));
    EXPECT_EQ(left.To, QPointF(10000, 9950));
    EXPECT_EQ(left.Weight, 0);
    EXPECT_EQ(left.Style, TLineStyle::Solid);
    // The right mark ends at the paper's edge and is as long as the right margin.
    EXPECT_EQ(lines[1].From, QPointF(200000, 9950));
    EXPECT_EQ(lines[1].To, QPointF(210000, 9950));
    // The vertical marks: at the top from the paper's edge over the top
    // margin, at the bottom from the bottom margin to the edge.
    const TPageCommand& top = lines[8];
    EXPECT_FALSE(Horizontal(top));
    EXPECT_EQ(top.From, QPointF(9950, 0));
    EXPECT_EQ(top.To, QPointF(9950, 10000));
    EXPECT_EQ(lines[9].From, QPointF(9950, 287000));
    EXPECT_EQ(lines[9].To, QPointF(9950, 297000));
}

// SOLID with 2 guides: five parallel lines per position, one thickness
// apart, coloured by the colour list in turn.
TEST(PageGuides, SeveralGuidesAreParallelLinesInTurnsOfColour)
{
    TDeckSettings s = A4Poker(kGuideSolid);
    s.BorderGuideCount = 2;
    s.BorderGuideThickness = 0.02;
    s.BorderGuideColor = QStringLiteral("#FF0000#0000FF");
    const TPageCommands lines = GuidesOf(s);
    ASSERT_EQ(lines.size(), 8u * 5);
    for (int k = 0; k < 5; ++k) {
        const TPageCommand& line = lines[size_t(k)];
        EXPECT_EQ(line.From, QPointF(0, 10000 + 200 * (k - 2))) << k;
        EXPECT_EQ(line.To.x(), 210000) << "full lines cross the sheet";
        EXPECT_EQ(line.Weight, 200);
        EXPECT_EQ(line.Pen, k % 2 == 0 ? MakeColor(255, 0, 0) : MakeColor(0, 0, 255)) << k;
    }
    // Without a thickness the lines lie 0.1 mm apart.
    s.BorderGuideThickness = 0;
    const TPageCommands thin = GuidesOf(s);
    EXPECT_EQ(thin[1].From.y() - thin[0].From.y(), 100);
}

// CROSSDASH with a 0.5 cm size and no GAP fill: each cross line is 1 cm
// long, 0.5 cm either side of the guide, dashed, on both axes.
TEST(PageGuides, CrossesAreTwiceTheSizeLong)
{
    TDeckSettings s = A4Poker(kGuideCrossDash);
    TLayoutExtras extras;
    extras.BorderMarkCm = 0.5;
    const TPageCommands lines = GuidesOf(s, extras);
    int crosses = 0;
    for (const TPageCommand& line : lines) {
        EXPECT_EQ(line.Style, TLineStyle::Dash);
        const bool margin = (Horizontal(line) ? line.From.x() : line.From.y()) == 0
            || (Horizontal(line) ? line.To.x() == 210000 : line.To.y() == 297000);
        if (!margin) {
            EXPECT_EQ(Length(line), 10000);
            ++crosses;
            const double across = Horizontal(line) ? line.From.x() : line.From.y();
            const std::vector<double> guides = Horizontal(line) ? std::vector<double>{10000, 73000, 136000, 199000}
                                                                : std::vector<double>{10000, 98000, 186000, 274000};
            EXPECT_NE(std::find(guides.begin(), guides.end(), across + 5000), guides.end()) << across;
        }
    }
    // 4 x 4 corners, a horizontal and a vertical line at each.
    EXPECT_EQ(crosses, 32);
}

TEST(PageGuides, EdgeLinesAreDashedOnBothAxes)
{
    TLayoutExtras extras;
    extras.BorderMarkCm = 0.5;
    const TPageCommands lines = GuidesOf(A4Poker(kGuideLineDash), extras);
    int along = 0;
    for (const TPageCommand& line : lines) {
        EXPECT_EQ(line.Style, TLineStyle::Dash);
        along += Length(line) == 5000;
    }
    // Every guide position of one axis meets every one of the other.
    EXPECT_EQ(along, 32);
}

// PAGE flag T: no guide above the middle of the printable area; vertical
// full lines start at the middle; no top marks.
TEST(PageGuides, TopHalfKeepsNoGuides)
{
    TDeckSettings s = A4Poker(kGuideSolid);
    s.PageNoGuidesHalf = kHalfTop;
    const TPageLayout layout = SetupLayout(s, {});
    const qint64 middle = GuideCentreY(layout, 1);
    TPageCommands lines;
    AddPageGuides(lines, layout, 1);
    ASSERT_FALSE(lines.empty());
    for (const TPageCommand& line : lines) {
        if (Horizontal(line)) {
            EXPECT_GE(line.From.y(), middle - 50);
        } else {
            EXPECT_EQ(line.From.y(), middle);
        }
    }
    TDeckSettings marks = A4Poker(kGuideMark);
    marks.PageNoGuidesHalf = kHalfTop;
    for (const TPageCommand& line : GuidesOf(marks)) {
        if (!Horizontal(line)) {
            EXPECT_GT(line.From.y(), 0) << "no top mark";
        }
    }
}

TEST(PageGuides, SwitchedOffGuidesDrawNothing)
{
    TDeckSettings negative = A4Poker(kGuideMark);
    negative.BorderGuideCount = -1;
    EXPECT_TRUE(GuidesOf(negative).empty());

    TDeckSettings bothParities = A4Poker(kGuideMark);
    bothParities.PageNoGuidesEven = bothParities.PageNoGuidesOdd = true;
    EXPECT_TRUE(GuidesOf(bothParities, {}, 1).empty());
    EXPECT_TRUE(GuidesOf(bothParities, {}, 2).empty());

    TDeckSettings oddOnly = A4Poker(kGuideMark);
    oddOnly.PageNoGuidesOdd = true;
    EXPECT_TRUE(GuidesOf(oddOnly, {}, 3).empty());
    EXPECT_FALSE(GuidesOf(oddOnly, {}, 2).empty());
}

// On a mirrored even page the guides move with the cards.
TEST(PageGuides, MirroredPagesMoveTheGuidesWithTheCards)
{
    TDeckSettings s = A4Poker(kGuideMark);
    s.MarginLeft = 2;
    s.MarginRight = 1;
    s.PageMirrorMargins = true;
    const TPageLayout layout = SetupLayout(s, {});
    TPageCommands odd;
    TPageCommands even;
    AddPageGuides(odd, layout, 1);
    AddPageGuides(even, layout, 2);
    ASSERT_EQ(odd.size(), even.size());
    const TPageCommand& oddFirstVertical = odd[8];
    const TPageCommand& evenFirstVertical = even[8];
    EXPECT_EQ(evenFirstVertical.From.x() - oddFirstVertical.From.x(), layout.ShiftX(2));
    EXPECT_EQ(layout.ShiftX(2), 10000 - 20000);
}

} // namespace
