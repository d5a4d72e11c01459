// The EDGE pen as drawn: the dash array of custom patterns, the Qt pen of
// each style, cap and join; and the outline of a union of rectangles.
#include "DeckTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DeckPens, DashArrayTable)
{
    struct Case {
        const char* pattern;
        int width;
        std::vector<quint32> dashes;
    };
    const Case cases[] = {
        {"OSDS", 3, {1, 6, 6, 6}},
        {"OOS", 1, {2, 2}},
        {"ODSS", 2, {5, 8}},
        // Leading gaps move to the end: SOD is read as ODS.
        {"SOD", 2, {5, 4}},
        // Empty, or without a stroke: dots of 1 pixel, gaps of twice the width.
        {"", 3, {1, 6}},
        {"SSS", 3, {1, 6}},
        // A letter after any other character is skipped with it.
        {"OxDS", 2, {1, 4}},
        {"O SD", 2, {1, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DashArrayFromPattern(QString::fromLatin1(c.pattern), c.width), c.dashes) << c.pattern;
}

TEST(DeckPens, PenOfEachStyleCapAndJoin)
{
    TDeckPen state;
    EXPECT_EQ(state.CreateEdgePen(0x0000FF, 3, {}).style(), Qt::SolidLine);
    EXPECT_EQ(state.CreateEdgePen(0x0000FF, 3, {}).color(), QColor(255, 0, 0));
    EXPECT_EQ(state.CreateEdgePen(0x0000FF, 3, {}).widthF(), 3.0);
    const std::pair<quint8, Qt::PenStyle> styles[] = {{kPenDash, Qt::DashLine},
                                                      {kPenDot, Qt::DotLine},
                                                      {kPenDashDot, Qt::DashDotLine},
                                                      {kPenDashDotDot, Qt::DashDotDotLine},
                                                      {kPenInsideFrame, Qt::SolidLine},
                                                      {kPenCustom, Qt::CustomDashLine}};
    for (const auto& [style, qt] : styles) {
        state.PenStyle = style;
        EXPECT_EQ(state.CreateEdgePen(0, 2, {1, 4}).style(), qt) << int(style);
    }
    // Qt counts dashes in pen widths; an odd count repeats with strokes and gaps swapped.
    state.PenStyle = kPenCustom;
    EXPECT_EQ(state.CreateEdgePen(0, 2, {1, 4}).dashPattern(), (QList<qreal>{0.5, 2}));
    EXPECT_EQ(state.CreateEdgePen(0, 1, {1, 6, 6}).dashPattern(), (QList<qreal>{1, 6, 6, 1, 6, 6}));
    state.PenEndCap = kCapFlat;
    state.PenJoin = kJoinMiter;
    EXPECT_EQ(state.CreateEdgePen(0, 2, {1, 4}).capStyle(), Qt::FlatCap);
    EXPECT_EQ(state.CreateEdgePen(0, 2, {1, 4}).joinStyle(), Qt::MiterJoin);
    state.PenEndCap = kCapSquare;
    state.PenJoin = kJoinBevel;
    EXPECT_EQ(state.CreateEdgePen(0, 2, {1, 4}).capStyle(), Qt::SquareCap);
    EXPECT_EQ(state.CreateEdgePen(0, 2, {1, 4}).joinStyle(), Qt::BevelJoin);
}

TEST(DeckOutline, UnionOfRectanglesTable)
{
    TTestDeck deck;
    deck.Run.MergeOutlineRect(TRect{0, 0, 10, 10});
    EXPECT_EQ(deck.Run.OutlineSegments, (std::vector<TRect>{{0, 0, 10, 0}, {10, 0, 10, 10}, {0, 10, 10, 10}, {0, 0, 0, 10}}));
    // A second rectangle overlapping the right half: the first's right side
    // is inside it and goes, its top and bottom are cut at its left edge.
    deck.Run.MergeOutlineRect(TRect{5, 5, 15, 15});
    const std::vector<TRect> expected{{0, 0, 10, 0},  {10, 0, 10, 5},  {0, 10, 5, 10},  {0, 0, 0, 10},
                                      {5, 5, 15, 5},  {15, 5, 15, 15}, {5, 15, 15, 15}, {5, 5, 5, 15}};
    EXPECT_EQ(deck.Run.OutlineSegments, expected);
    // The same rectangle again adds no copies of its sides.
    const size_t before = deck.Run.OutlineSegments.size();
    deck.Run.AddOutlineSegment(TRect{0, 0, 10, 0});
    EXPECT_EQ(deck.Run.OutlineSegments.size(), before);
    // A rectangle cutting a long segment in two keeps both outer pieces.
    TTestDeck other;
    other.Run.AddOutlineSegment(TRect{0, 5, 30, 5});
    other.Run.MergeOutlineRect(TRect{10, 0, 20, 10});
    EXPECT_EQ(other.Run.OutlineSegments.front(), (TRect{0, 5, 10, 5}));
    EXPECT_EQ(other.Run.OutlineSegments[1], (TRect{20, 5, 30, 5}));
}

TEST(DeckOutline, TheBuildEmptiesTheOutlineBeforeEveryCard)
{
    TTestDeck deck;
    deck.Run.MergeOutlineRect(TRect{0, 0, 10, 10});
    deck.Run.ResetCardState();
    EXPECT_TRUE(deck.Run.OutlineSegments.empty());
}

} // namespace
