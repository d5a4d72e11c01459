// The dice simulation: the items of an expression, the results of all items
// counted together relative to the samples, results that are no integers
// left out, and a run that builds the script before every sample; a run
// made a slice at a time and cancelled, one stopped when what it evaluates
// goes, and results past the bound only counted.
#include "table/DiceSimulation.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

TEST(DiceSimulation, ItemsAreSplitOnBarsAndTrimmed)
{
    EXPECT_EQ(DiceExpressionItems(QStringLiteral(" A | |2D6|")), (QStringList{"A", "2D6"}));
    EXPECT_TRUE(DiceExpressionItems(QStringLiteral(" | ")).isEmpty());
}

TEST(DiceSimulation, TheResultsOfEveryItemShareOneCount)
{
    // A is always 1; B goes 1, 2, 1, 2, ...: four samples give 1 six times
    // and 2 twice, 200% in all.
    int b = 0;
    TDiceRun run;
    run.Samples = 4;
    run.Items = {QStringLiteral("A"), QStringLiteral("B")};
    run.Evaluate = [&](const QString& item) {
        return item == QLatin1String("A") ? QStringLiteral("1") : QString::number(1 + b++ % 2);
    };
    const TDiceResult result = RunDiceSimulation(run);
    EXPECT_EQ(DiceSimulationLines(result), (QStringList{"1 = 150.0000%", "2 = 50.0000%"}));
    const std::vector<TSimBar> bars = DiceSimulationBars(result);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1].Label, "2");
    EXPECT_DOUBLE_EQ(bars[1].Value, 0.5);
}

TEST(DiceSimulation, ResultsThatAreNoIntegersAreNotCounted)
{
    TDiceRun run;
    run.Samples = 10;
    run.Items = {QStringLiteral("X")};
    run.Evaluate = [](const QString&) { return QStringLiteral("2.5"); };
    const TDiceResult result = RunDiceSimulation(run);
    EXPECT_TRUE(DiceSimulationLines(result).isEmpty());
    EXPECT_TRUE(DiceSimulationBars(result).empty());
}

TEST(DiceSimulation, ARunWithTheScriptBuildsBeforeEverySample)
{
    // The build sets the value every item of the sample reads.
    QStringList calls;
    int built = 0;
    TDiceRun run;
    run.Samples = 3;
    run.Items = {QStringLiteral("A"), QStringLiteral("B")};
    run.BeforeSample = [&] { calls << QStringLiteral("build"); ++built; };
    run.Evaluate = [&](const QString& item) {
        calls << item;
        return QString::number(built);
    };
    const TDiceResult result = RunDiceSimulation(run);
    EXPECT_EQ(calls, (QStringList{"build", "A", "B", "build", "A", "B", "build", "A", "B"}));
    EXPECT_EQ(DiceSimulationLines(result), (QStringList{"1 = 66.6667%", "2 = 66.6667%", "3 = 66.6667%"}));
}

TEST(DiceSimulation, ARunGoesSliceBySliceAndIsCancelled)
{
    TDiceRun run;
    run.Samples = 1000;
    run.Items = {QStringLiteral("A"), QStringLiteral("B")};
    run.Evaluate = [](const QString&) { return QStringLiteral("1"); };
    TDiceRunner runner(run);
    // A deadline passed: one evaluation a slice.
    EXPECT_TRUE(runner.Step(QDeadlineTimer(0)));
    EXPECT_TRUE(runner.Step(QDeadlineTimer(0)));
    EXPECT_EQ(runner.SamplesRun(), 1) << "two of two thousand evaluations";
    runner.Cancel();
    EXPECT_TRUE(runner.Over());
    EXPECT_FALSE(runner.Step(QDeadlineTimer(0)));
    EXPECT_EQ(DiceSimulationLines(runner.Result()), QStringList{"Cancelled after 1 of 1,000 samples"});
    EXPECT_TRUE(DiceSimulationBars(runner.Result()).empty());
}

TEST(DiceSimulation, ARunStopsWhenWhatItEvaluatesGoes)
{
    int builds = 0;
    TDiceRun run;
    run.Samples = 10;
    run.Items = {QStringLiteral("A")};
    run.BeforeSample = [&] { ++builds; };
    run.Stopped = [&] { return builds == 3; };
    run.Evaluate = [](const QString&) { return QStringLiteral("1"); };
    TDiceRunner runner(run);
    EXPECT_FALSE(runner.Step(QDeadlineTimer(QDeadlineTimer::Forever)));
    EXPECT_TRUE(runner.Stopped());
    EXPECT_EQ(runner.SamplesRun(), 2);
    EXPECT_EQ(builds, 3);
}

TEST(DiceSimulation, ResultsPastTheBoundAreOnlyCounted)
{
    qint64 next = 0;
    TDiceRun run;
    run.Samples = kMaxSimSums + 5;
    run.Items = {QStringLiteral("A")};
    run.Evaluate = [&](const QString&) { return QString::number(next++); };
    const TDiceResult result = RunDiceSimulation(run);
    EXPECT_EQ(result.Counts.size(), size_t(kMaxSimSums));
    EXPECT_EQ(result.Beyond, 5);
    EXPECT_EQ(DiceSimulationLines(result).last(), "5 results were beyond the 20000 kept");
}

} // namespace
