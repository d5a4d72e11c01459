#include "platform/SystemHelpers.h"

#include <QFileInfo>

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
    EXPECT_EQ(FitCount(true, false, 6, -6, 20), 1);
}

TEST(SurvivesPairCancel, PairsVanish)
{
    EXPECT_FALSE(SurvivesPairCancel("abba"));
    EXPECT_TRUE(SurvivesPairCancel("abab"));
    EXPECT_FALSE(SurvivesPairCancel(""));
    EXPECT_FALSE(SurvivesPairCancel("aa"));
    EXPECT_TRUE(SurvivesPairCancel("a"));
    EXPECT_FALSE(SurvivesPairCancel("abccba"));
    EXPECT_TRUE(SurvivesPairCancel("abcba"));
}

TEST(SystemFacts, ProcessorsAndWine)
{
    EXPECT_GE(ProcessorCount(), 1);
    EXPECT_FALSE(RunningOnWine());
}

} // namespace

namespace {

TEST(SharedCache, ReadFromTheSystemTexts)
{
    struct Case {
        const char* size;
        const char* processors;
        qint64 bytes;
        int shared;
    };
    const Case cases[] = {
        {"491520K", "0-7", qint64(491520) << 10, 8},
        {"32768K", "0-3,8-11", qint64(32) << 20, 8},
        {"32M", "5", qint64(32) << 20, 1},
        {"1048576", "0,2,4,6", qint64(1) << 20, 4},
        {" 2048K\n", "0-1\n", qint64(2) << 20, 2},
        // Not sizes or lists: the cache is unknown.
        {"", "0-7", 0, 0},
        {"K", "0-7", 0, 0},
        {"-4K", "0-7", 0, 0},
        {"12Q", "0-7", 0, 0},
        {"2048G", "0-7", 0, 0},
        {"2048K", "7-0", 0, 0},
        {"2048K", "0-3-5", 0, 0},
        {"2048K", "a-b", 0, 0},
        {"2048K", "0-99999999", 0, 0},
    };
    for (const Case& c : cases) {
        const TSharedCache cache = SharedCacheFrom(QString::fromLatin1(c.size), QString::fromLatin1(c.processors));
        EXPECT_EQ(cache.Bytes, c.bytes) << c.size << " " << c.processors;
        EXPECT_EQ(cache.Processors, c.shared) << c.size << " " << c.processors;
    }
}

TEST(SharedCache, BuildsOutgrowItOnlyWhenTheirPicturesDoNotFitTheirShare)
{
    const qint64 card = qint64(825) * 1125 * 4;
    const TSharedCache large{qint64(480) << 20, 8};
    const TSharedCache small{qint64(32) << 20, 8};
    const TSharedCache twoSmall{qint64(16) << 20, 4};
    struct Case {
        TSharedCache cache;
        int builds;
        bool outgrows;
    };
    const Case cases[] = {
        {large, 1, false}, {large, 8, false}, {large, 64, false},
        {small, 1, false}, {small, 4, false}, {small, 8, true}, {small, 64, true},
        // Eight builds over two caches of four processors: four on each.
        {twoSmall, 2, false}, {twoSmall, 4, true}, {twoSmall, 8, true},
        // Nothing known of the caches: any builds side by side.
        {TSharedCache{}, 1, false}, {TSharedCache{}, 2, true},
        {TSharedCache{qint64(32) << 20, 0}, 8, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutgrowsSharedCache(card, c.builds, c.cache), c.outgrows)
            << c.cache.Bytes << " " << c.cache.Processors << " " << c.builds;
    // A card that alone outgrows the cache keeps Qt's fill in a single build.
    EXPECT_FALSE(OutgrowsSharedCache(qint64(1) << 40, 1, small));
    EXPECT_TRUE(OutgrowsSharedCache(qint64(1) << 40, 2, large));
}

TEST(SharedCache, ReadFromThisMachineWhereItDescribesItsCaches)
{
    if (!QFileInfo::exists(QStringLiteral("/sys/devices/system/cpu/cpu0/cache/index0/size")))
        GTEST_SKIP() << "the system does not describe its caches";
    const TSharedCache& cache = LastLevelCache();
    EXPECT_GT(cache.Bytes, 0);
    EXPECT_GT(cache.Processors, 0);
}

} // namespace
