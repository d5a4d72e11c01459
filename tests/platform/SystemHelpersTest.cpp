/*
 * Checks slice bounds, fitted counts, pair cancelling and two facts about the machine against
 * results worked out by hand. The tests share no state and can run in any order.
 */
#include "platform/SystemHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

std::vector<std::pair<int, int>> slices(int cards, int n)
{
    std::vector<std::pair<int, int>> result;
    for (int i = 1; i <= n; ++i) {
        const TSlice s = SliceRange(cards, i, n);
        result.emplace_back(s.First, s.Last);
    }
    return result;
}

TEST(SliceRange, SlicesCoverTheDeck)
{
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(slices(10, 3), (P{{1, 3}, {4, 6}, {7, 10}}));
    // Each slice ends at cards * i / n rounded down, so 2 cards in 4 slices end at 0, 1, 1 and 2.
    // The first slice is empty, and card 1 comes up twice.
    EXPECT_EQ(slices(2, 4), (P{{0, 0}, {1, 1}, {1, 1}, {2, 2}}));
    EXPECT_EQ(slices(1, 1), (P{{1, 1}}));
}

TEST(SliceRange, NothingForCountsOutOfRange)
{
    for (const auto& [cards, i, n] : {std::tuple{0, 1, 1}, {10, 0, 3}, {10, 1, 0}, {10, 4, 3}, {-5, 1, 1}}) {
        const TSlice s = SliceRange(cards, i, n);
        EXPECT_EQ(s.First, 0);
        EXPECT_EQ(s.Last, 0);
    }
    // Large decks do not overflow.
    const TSlice last = SliceRange(INT_MAX, 7, 7);
    EXPECT_EQ(last.Last, INT_MAX);
}

TEST(FitCount, ItemsAndGapsInALength)
{
    EXPECT_EQ(FitCount(false, false, 6, 1, 20), 2);
    // Three items with two gaps, 3 * 6 + 2 * 1, fill the length of 20 exactly and still count.
    EXPECT_EQ(FitCount(true, false, 6, 1, 20), 3);
    EXPECT_EQ(FitCount(true, true, 6, 1, 20), 2);
    EXPECT_EQ(FitCount(true, false, 25, 1, 20), 0);
    EXPECT_EQ(FitCount(false, false, 0, 0, 20), 0);
    EXPECT_EQ(FitCount(true, false, 6.3, 0.2, 19.3), 3);
}

TEST(FitCount, HugeCountsAreFoundWithoutCountingThemOneByOne)
{
    EXPECT_EQ(FitCount(true, false, 0.001, 0, 1e6), 1000000000);
    EXPECT_EQ(FitCount(true, false, 1e-300, 0, 1e300), INT_MAX - 1);
    // A gap of -6 cancels each further item of 6, so the length never grows with the count; the
    // answer expected is 1.
    EXPECT_EQ(FitCount(true, false, 6, -6, 20), 1);
}

TEST(SurvivesPairCancel, PairsVanish)
{
    EXPECT_FALSE(SurvivesPairCancel("abba"));
    EXPECT_TRUE(SurvivesPairCancel("abab"));
    EXPECT_FALSE(SurvivesPairCancel(""));
    EXPECT_FALSE(SurvivesPairCancel("aa"));
    EXPECT_TRUE(SurvivesPairCancel("a"));
    // Pairs vanish from the inside out: cc goes, which brings bb together, then aa.
    EXPECT_FALSE(SurvivesPairCancel("abccba"));
    EXPECT_TRUE(SurvivesPairCancel("abcba"));
}

TEST(SystemFacts, ProcessorsAndWine)
{
    EXPECT_GE(ProcessorCount(), 1);
    EXPECT_FALSE(RunningOnWine());
}

} // namespace
