/*
 * Checks how the cards placed on a sheet are linked to their flip sides. RecordFlipPairs stores
 * each position's card in FlipPairs with its partner card as the attached object; FlipPartner then
 * looks for the position holding that partner. Positions passed to FlipPartner count from 1, list
 * entries from 0, and 0 means no partner.
 */
#include "deck/DeckLoops.h"
#include "toolkit/ValueClasses.h"

#include <gtest/gtest.h>

namespace {

TEST(DeckLoops, FlipPairsOfAFoldCopyTable)
{
    TDeckLoops loops;
    // The ranges pair 1 with 5 and 2 with 6, in both directions, so card 5 gets partner 1. The
    // zero is an empty position and keeps an empty entry.
    loops.RecordFlipPairs({1, 2, 0, 5}, QStringLiteral("1-2"), QStringLiteral("5-6"));
    ASSERT_EQ(loops.FlipPairs.Count(), 4);
    EXPECT_EQ(loops.FlipPairs[0], QStringLiteral("1"));
    EXPECT_EQ(loops.FlipPairs.ObjectAs<TObjString>(0)->Value, QStringLiteral("5"));
    EXPECT_EQ(loops.FlipPairs[1], QStringLiteral("2"));
    EXPECT_EQ(loops.FlipPairs.ObjectAs<TObjString>(1)->Value, QStringLiteral("6"));
    EXPECT_TRUE(loops.FlipPairs[2].isEmpty());
    EXPECT_EQ(loops.FlipPairs[3], QStringLiteral("5"));
    EXPECT_EQ(loops.FlipPairs.ObjectAs<TObjString>(3)->Value, QStringLiteral("1"));

    EXPECT_EQ(loops.FlipPartner(1), 4);
    EXPECT_EQ(loops.FlipPartner(4), 1);
    EXPECT_EQ(loops.FlipPartner(3), 0);
    EXPECT_EQ(loops.FlipPartner(2), 0); // its partner 6 was placed nowhere
    EXPECT_EQ(loops.FlipPartner(9), 0);
    EXPECT_EQ(loops.FlipPartner(0), 0);
}

TEST(DeckLoops, ALaterLineOverwritesAndOthersKeepTheirEntries)
{
    TDeckLoops loops;
    loops.RecordFlipPairs({1, 2, 3}, QStringLiteral("1"), QStringLiteral("3"));
    // The zero leaves card 1 in the first entry, while 7 replaces 3 in the third. Card 2 now finds
    // its partner 7 at position 3.
    loops.RecordFlipPairs({0, 2, 7}, QStringLiteral("2"), QStringLiteral("7"));
    ASSERT_EQ(loops.FlipPairs.Count(), 3);
    EXPECT_EQ(loops.FlipPairs[0], QStringLiteral("1"));
    EXPECT_EQ(loops.FlipPairs[2], QStringLiteral("7"));
    EXPECT_EQ(loops.FlipPartner(2), 3);
    loops.ClearFlipPairs();
    EXPECT_EQ(loops.FlipPartner(1), 0);
}

TEST(DeckLoops, ASideWithoutCardsRecordsNothing)
{
    TDeckLoops loops;
    loops.RecordFlipPairs({1, 2}, QStringLiteral("1-2"), QString());
    EXPECT_TRUE(loops.FlipPairs.IsEmpty());
}

} // namespace
