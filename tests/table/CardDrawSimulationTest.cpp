// The card-draw simulation: hands dealt from small decks whose chances the
// tests work out exactly, on one thread and on several; seeds that repeat a
// run; the TAGF filters, reinsertion, hands larger than the deck, and the
// run that ends when no card can pass a filter; a run of hands whose sums
// all differ, held within its bound of memory; a run watched and cancelled
// while its threads work.
#include "deck/DeckRunRegistries.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"
#include "table/CardDrawSimulation.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

namespace {

// A deck's tag store as TAG, TAGS and TAGF leave it.
struct TTagStore : TDeckBuildRegistries {
    void Set(const char* tag, std::initializer_list<double> values)
    {
        int card = 0;
        for (double value : values)
            SetCardTag(++card, QString::fromLatin1(tag), value);
    }
};

// The share of samples of each sum of a tag.
std::map<QString, double> Shares(const TSimResult& result, const QString& tag)
{
    std::map<QString, double> shares;
    for (const TSimBar& bar : CardSimulationBars(result, tag))
        shares[bar.Label] = bar.Value;
    return shares;
}

void ExpectShares(const TSimResult& result, const QString& tag, const std::map<QString, double>& expected,
                  const std::string& what)
{
    const std::map<QString, double> shares = Shares(result, tag);
    ASSERT_EQ(shares.size(), expected.size()) << what;
    for (const auto& [sum, share] : expected) {
        ASSERT_TRUE(shares.count(sum)) << what << " sum " << sum.toStdString();
        // 40,000 samples: a share's standard deviation is below 0.0025.
        EXPECT_NEAR(shares.at(sum), share, 0.012) << what << " sum " << sum.toStdString();
    }
}

TEST(CardDrawSimulation, SharesOfSumsAndConditionsMatchTheExactChances)
{
    // Values 1, 1, 2, 3; a pair is two cards of one value.
    TTagStore store;
    store.Set("v", {1, 1, 2, 3});
    store.AddTagsCondition(QStringLiteral("v"), QStringLiteral("$aa"), QStringLiteral("pair"));
    const TSimDeckData data = SimDeckData(store, 4);
    struct Case {
        int HandSize;
        int Hands;
        bool Reinsert;
        std::map<QString, double> Sums;
        double Pair;         // samples meeting the condition at least once
        double MeanTotal;    // the tag's total per sample
    };
    const Case cases[] = {
        // Two of four cards: six pairs of cards, one of them the two 1s.
        {2, 1, false, {{"2", 1 / 6.0}, {"3", 2 / 6.0}, {"4", 2 / 6.0}, {"5", 1 / 6.0}}, 1 / 6.0, 3.5},
        // With reinsertion: sixteen draws in order.
        {2, 1, true, {{"2", 4 / 16.0}, {"3", 4 / 16.0}, {"4", 5 / 16.0}, {"5", 2 / 16.0}, {"6", 1 / 16.0}}, 6 / 16.0, 3.5},
        // Two hands share one deck: the second holds the pair when the first
        // holds 2 and 3. Every hand counts: the shares add up to 2.
        {2, 2, false, {{"2", 2 / 6.0}, {"3", 4 / 6.0}, {"4", 4 / 6.0}, {"5", 2 / 6.0}}, 2 / 6.0, 7},
        // A hand larger than the deck holds every card; the other draws draw nothing.
        {6, 1, false, {{"7", 1}}, 1, 7},
    };
    for (const Case& c : cases) {
        for (const int threads : {1, 4}) {
            TSimOptions options;
            options.Samples = 40000;
            options.HandSize = c.HandSize;
            options.Hands = c.Hands;
            options.Reinsert = c.Reinsert;
            options.Threads = threads;
            options.Seed = 11;
            const TSimResult result = RunCardDrawSimulation(data, options);
            const std::string what = "hand " + std::to_string(c.HandSize) + " hands " + std::to_string(c.Hands)
                + (c.Reinsert ? " reinsert" : "") + " threads " + std::to_string(threads);
            EXPECT_TRUE(result.Message.isEmpty()) << what;
            EXPECT_EQ(result.SamplesRun, 40000) << what;
            ExpectShares(result, QStringLiteral("V"), c.Sums, what);
            ASSERT_EQ(result.ConditionNames, QStringList{"pair"}) << what;
            EXPECT_NEAR(double(result.ConditionSamples[0]) / 40000, c.Pair, 0.012) << what;
            ASSERT_EQ(result.TagTotals.size(), 1u);
            EXPECT_NEAR(result.TagTotals[0] / 40000, c.MeanTotal, 0.05) << what;
        }
    }
}

TEST(CardDrawSimulation, ASeedAndAThreadCountRepeatTheRun)
{
    TTagStore store;
    store.Set("v", {1, 2, 3, 4, 5, 6, 7, 8});
    store.Set("w", {0.5, 0, 1.25});
    store.AddTagsCondition(QStringLiteral("v"), QStringLiteral("£11"), QStringLiteral("run"));
    const TSimDeckData data = SimDeckData(store, 8);
    TSimOptions options;
    options.Samples = 5000;
    options.HandSize = 3;
    options.Threads = 4;
    options.Seed = 42;
    const TSimResult first = RunCardDrawSimulation(data, options);
    const TSimResult again = RunCardDrawSimulation(data, options);
    EXPECT_EQ(first.SumCounts, again.SumCounts);
    EXPECT_EQ(first.TagTotals, again.TagTotals);
    EXPECT_EQ(first.ConditionSamples, again.ConditionSamples);
    options.Seed = 43;
    EXPECT_NE(RunCardDrawSimulation(data, options).SumCounts, first.SumCounts);
}

TEST(CardDrawSimulation, FiltersApplyToTheirDrawOnly)
{
    // Values 1, 2, 3, 3; the second card drawn must be a 3.
    TTagStore store;
    store.Set("v", {1, 2, 3, 3});
    store.AddTagFilter(QStringLiteral("v"), QStringLiteral("3"), QStringLiteral("2"));
    const TSimDeckData data = SimDeckData(store, 4);
    TSimOptions options;
    options.Samples = 40000;
    options.HandSize = 2;
    options.Threads = 2;
    options.Seed = 5;
    ExpectShares(RunCardDrawSimulation(data, options), QStringLiteral("V"),
                 {{"4", 0.25}, {"5", 0.25}, {"6", 0.5}}, "second card filtered");
    // A hand of one card never reaches draw 2.
    options.HandSize = 1;
    ExpectShares(RunCardDrawSimulation(data, options), QStringLiteral("V"),
                 {{"1", 0.25}, {"2", 0.25}, {"3", 0.5}}, "one card");
}

TEST(CardDrawSimulation, AFilterNoCardCanPassEndsTheRun)
{
    TTagStore store;
    store.Set("v", {1, 2, 3});
    // The first card must be a 3: the second hand of a sample finds none.
    store.AddTagFilter(QStringLiteral("v"), QStringLiteral("3"), QStringLiteral("1"));
    const TSimDeckData data = SimDeckData(store, 3);
    TSimOptions options;
    options.Samples = 1000;
    options.HandSize = 1;
    options.Hands = 2;
    options.Threads = 4;
    const TSimResult result = RunCardDrawSimulation(data, options);
    EXPECT_EQ(result.Message, "No card left passes the TAGF filters of draw 1 of a hand: the simulation ended.");
    EXPECT_LT(result.SamplesRun, 1000);
    EXPECT_EQ(CardSimulationLines(result), QStringList{result.Message});
}

TEST(CardDrawSimulation, TheTextOfARun)
{
    TTagStore store;
    store.Set("gold", {1000, 2000});
    store.Set("armour", {1, 0});
    store.AddTagsCondition(QStringLiteral("gold"), QStringLiteral("+1000"), QStringLiteral("rich"));
    // A second condition of the name counts under the first: listed once.
    store.AddTagsCondition(QStringLiteral("armour"), QStringLiteral("+1"), QStringLiteral("RICH"));
    store.AddTagsCondition(QStringLiteral("armour"), QStringLiteral("=5"), QStringLiteral("never"));
    TSimOptions options;
    options.Samples = 10;
    options.HandSize = 2;
    const CommaLocaleScope comma;
    const TSimResult result = RunCardDrawSimulation(SimDeckData(store, 2), options);
    EXPECT_EQ(CardSimulationLines(result),
              (QStringList{"ARMOUR = 1.0000", "GOLD = 3,000.0000", "rich = 100.0000%", "never = 0.0000%"}));
    EXPECT_EQ(result.SumCounts.begin()->first, "ARMOUR|0000000100|1");
    EXPECT_EQ(SimSumKey(QStringLiteral("T"), 2.5), "T|0000000250|2.5");
    EXPECT_EQ(SimNumberText(1234567.891), "1,234,567.8910");
    EXPECT_EQ(SimNumberText(-2.5), "-2.5000");
}

TEST(CardDrawSimulation, ADeckWithoutTagsCountsNothing)
{
    TTagStore store;
    TSimOptions options;
    options.Samples = 100;
    const TSimResult result = RunCardDrawSimulation(SimDeckData(store, 10), options);
    EXPECT_TRUE(result.SumCounts.empty());
    EXPECT_TRUE(result.ConditionNames.isEmpty());
    EXPECT_TRUE(CardSimulationLines(result).isEmpty());
}

TEST(CardDrawSimulation, SamplesAreSharedOutAmongTheThreads)
{
    EXPECT_EQ(SimThreadSamples(10, 4), (std::vector<qint64>{2, 2, 2, 4}));
    EXPECT_EQ(SimThreadSamples(3, 1), (std::vector<qint64>{3}));
    EXPECT_EQ(SimThreadSamples(2, 4), (std::vector<qint64>{0, 0, 0, 2}));
}

// Two million hands of three cards whose values all differ: nearly every
// hand has a sum of its own. The run keeps a bounded number of sums, not
// one per hand, and counts the hands of the sums it does not keep.
TEST(CardDrawSimulation, DistinctSumsAreKeptWithinABoundOfMemory)
{
    TSimDeckData data;
    data.CardCount = 1000;
    data.TagNames = QStringList{QStringLiteral("V")};
    std::mt19937 values(7);
    std::uniform_real_distribution<double> value(0, 1);
    for (int card = 0; card < data.CardCount; ++card)
        data.Values.push_back(value(values));
    TSimOptions options;
    options.Samples = 2000000;
    options.HandSize = 3;
    options.Threads = 4;
    options.Seed = 3;
    const qint64 peak = PeakMemoryDuring([&] { RunCardDrawSimulation(data, options); });
    EXPECT_GE(peak, 0);
    EXPECT_LT(peak, qint64(64) << 20) << peak;
    const TSimResult result = RunCardDrawSimulation(data, options);
    EXPECT_LE(result.SumCounts.size(), 20000u);
    qint64 hands = 0;
    for (const auto& [key, count] : result.SumCounts)
        hands += count;
    EXPECT_LT(hands, options.Samples);
    const QStringList lines = CardSimulationLines(result);
    EXPECT_TRUE(lines.contains(QStringLiteral("V: %1 hands had sums beyond the 20000 kept").arg(options.Samples - hands)))
        << lines.join(QLatin1Char('\n')).toStdString();
}

// A run's threads are watched while they work and stopped on request: the
// counts are of the samples run, and its text says so.
TEST(CardDrawSimulation, ARunIsWatchedAndCancelled)
{
    TTagStore store;
    store.Set("v", {1, 2, 3, 4, 5, 6, 7, 8});
    TSimOptions options;
    options.Samples = qint64(1) << 40;
    options.HandSize = 3;
    options.Threads = 4;
    TCardDrawRun run(SimDeckData(store, 8), options);
    while (run.SamplesRun() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(run.Done());
    run.Cancel();
    const TSimResult result = run.Finish();
    EXPECT_TRUE(run.Done());
    EXPECT_TRUE(result.Cancelled);
    EXPECT_GT(result.SamplesRun, 0);
    EXPECT_LT(result.SamplesRun, options.Samples);
    const QStringList lines = CardSimulationLines(result);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Cancelled after "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" of 1,099,511,627,776 samples"))) << lines[0].toStdString();
}

} // namespace
