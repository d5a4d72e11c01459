// The card-draw simulation: hands dealt from small decks whose chances the
// tests work out exactly, on one thread and on several; seeds that repeat a
// run; the TAGF filters, reinsertion, hands larger than the deck, and the
// run that ends when no card can pass a filter; the blocks the workers
// take, and a seed that gives the same counts on any number of threads; a
// run of hands whose sums all differ, held within its bound of memory; a
// run watched and cancelled while its threads work.
#include "deck/DeckRunRegistries.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"
#include "table/CardDrawSimulation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <numeric>
#include <random>
#include <set>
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

// A thousand cards whose values all differ: nearly every hand has a sum of
// its own.
TSimDeckData DistinctValuesDeck()
{
    TSimDeckData data;
    data.CardCount = 1000;
    data.TagNames = QStringList{QStringLiteral("V")};
    std::mt19937 values(7);
    std::uniform_real_distribution<double> value(0, 1);
    for (int card = 0; card < data.CardCount; ++card)
        data.Values.push_back(value(values));
    return data;
}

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

// The samples are dealt in blocks, the last the rest, each with a generator
// of its own; the workers take blocks until none is left, so a worker that
// ran alone first took every block and left none to the one after it.
TEST(CardDrawSimulation, WorkersTakeTheBlocksUntilNoneIsLeft)
{
    TSimBlocks blocks(2 * kSimBlockSamples + 5, 7);
    EXPECT_EQ(blocks.Count(), 3);
    std::vector<qint64> taken;
    std::set<quint32> seeds;
    qint64 samples = 0;
    quint32 seed = 0;
    while (blocks.Take(samples, seed)) {
        taken.push_back(samples);
        seeds.insert(seed);
    }
    EXPECT_EQ(taken, (std::vector<qint64>{kSimBlockSamples, kSimBlockSamples, 5}));
    EXPECT_EQ(seeds.size(), 3u);
    EXPECT_FALSE(blocks.Take(samples, seed));
    EXPECT_EQ(TSimBlocks(0, 1).Count(), 0);

    TTagStore store;
    store.Set("v", {1, 2, 3, 4});
    const TSimDeckData data = SimDeckData(store, 4);
    const TTagConditions conditions(data.Conditions);
    const TCardSetConditions cardConditions(conditions, data.CardCount, [](int, int) { return QString(); });
    TSimOptions options;
    options.HandSize = 2;
    TSimBlocks run(3 * kSimBlockSamples, 1);
    std::atomic<bool> stop{false};
    TThreadSim first(data, cardConditions, options, run, stop);
    TThreadSim second(data, cardConditions, options, run, stop);
    first.Execute();
    second.Execute();
    EXPECT_EQ(first.Counts().SamplesRun, 3 * kSimBlockSamples);
    EXPECT_EQ(first.Counts().Hands, 3 * kSimBlockSamples);
    EXPECT_EQ(std::accumulate(first.Counts().CardDraws.begin(), first.Counts().CardDraws.end(), qint64(0)),
              2 * 3 * kSimBlockSamples);
    EXPECT_EQ(second.Counts().SamplesRun, 0);
    EXPECT_EQ(second.Progress(), 0);
}

// A seed gives the same counts whatever the number of threads: a block
// deals the same hands whichever worker takes it. With more distinct sums
// than a run keeps, the sums kept and the hands beyond them are the same
// too.
TEST(CardDrawSimulation, ASeedGivesTheSameCountsOnAnyNumberOfThreads)
{
    TTagStore store;
    store.Set("v", {1, 2, 3, 4, 5, 6, 7, 8});
    store.Set("w", {0.5, 0, 1.25, 0.1, 0.2, 0.3});
    store.AddTagsCondition(QStringLiteral("v"), QStringLiteral("£11"), QStringLiteral("run"));
    const TSimDeckData tagged = SimDeckData(store, 8);
    const TSimDeckData distinct = DistinctValuesDeck();
    struct Case {
        const char* Name;
        const TSimDeckData& Data;
        qint64 Samples;
        bool PastTheBound;
    };
    const Case cases[] = {
        {"tagged", tagged, 5 * kSimBlockSamples + 17, false},
        {"distinct sums", distinct, 30000, true},
    };
    for (const Case& c : cases) {
        TSimOptions options;
        options.Samples = c.Samples;
        options.HandSize = 3;
        options.Seed = 42;
        options.Threads = 1;
        const TSimResult one = RunCardDrawSimulation(c.Data, options);
        ASSERT_EQ(one.SamplesRun, c.Samples) << c.Name;
        if (c.PastTheBound) {
            EXPECT_EQ(one.SumCounts.size(), size_t(kMaxSimSums)) << c.Name;
            EXPECT_GT(one.SumsBeyond[0], 0) << c.Name;
        }
        for (const int threads : {2, 3, 8}) {
            options.Threads = threads;
            const TSimResult many = RunCardDrawSimulation(c.Data, options);
            EXPECT_EQ(many.SumCounts, one.SumCounts) << c.Name << " threads " << threads;
            EXPECT_EQ(many.TagTotals, one.TagTotals) << c.Name << " threads " << threads;
            EXPECT_EQ(many.ConditionSamples, one.ConditionSamples) << c.Name << " threads " << threads;
            EXPECT_EQ(many.SumsBeyond, one.SumsBeyond) << c.Name << " threads " << threads;
            EXPECT_EQ(many.SamplesRun, one.SamplesRun) << c.Name << " threads " << threads;
        }
    }
}

// Two million hands of three cards whose values all differ: nearly every
// hand has a sum of its own. The run keeps a bounded number of sums, not
// one per hand, and counts the hands of the sums it does not keep.
TEST(CardDrawSimulation, DistinctSumsAreKeptWithinABoundOfMemory)
{
    const TSimDeckData data = DistinctValuesDeck();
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
