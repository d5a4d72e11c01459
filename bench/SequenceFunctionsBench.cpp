// The sequence functions whose work grows with the sequence: FILTER with a
// sorting key rule, measured against a plain loop that sorts the same keys
// and matches the same wildcard (the ratio is FILTER's own overhead), and
// LABELRANGE over a long sequence, evaluated once per card as the build
// evaluates a directive line.
#include "deck/TDeck.h"
#include "frames/NameMask.h"
#include "labels/FilterFunction.h"
#include "labels/InlineFunctions.h"
#include "shell/TLog.h"
#include "support/ScriptKey.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// n elements of six digits, the same for every run.
QStringList DigitElements(int n)
{
    QRandomGenerator random(1234);
    QStringList elements;
    elements.reserve(n);
    for (int i = 0; i < n; ++i) {
        QString element;
        for (int k = 0; k < 6; ++k)
            element += QChar(u'0' + random.bounded(10));
        elements << element;
    }
    return elements;
}

const QString kPattern = QStringLiteral("0*9");

// FILTER(>elements, 0*9): the elements whose sorted digits start with 0
// and end with 9.
void BM_FilterSortedKeys(benchmark::State& state)
{
    const QStringList arguments{QLatin1Char('>') + DigitElements(int(state.range(0))).join(u'|'), kPattern};
    qsizetype kept = 0;
    for (auto _ : state) {
        const TFilterOutcome outcome = RunFilter(arguments);
        kept = outcome.Result.size();
        benchmark::DoNotOptimize(kept);
    }
    state.SetComplexityN(state.range(0));
    state.counters["kept_chars"] = double(kept);
}
BENCHMARK(BM_FilterSortedKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The same keys sorted with std::sort and matched with the same mask, the
// elements already split.
void BM_PlainSortedKeys(benchmark::State& state)
{
    const QStringList elements = DigitElements(int(state.range(0)));
    const TNameMask mask(kPattern);
    for (auto _ : state) {
        QStringList kept;
        for (const QString& element : elements) {
            QString key = element;
            std::sort(key.begin(), key.end());
            if (mask.Matches(key))
                kept << element;
        }
        benchmark::DoNotOptimize(kept.join(u'|'));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainSortedKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// LABELRANGE(sequence, >=500) in a directive line of a deck of as many
// cards as the sequence has elements; one evaluation per card.
void BM_LabelRangePerCard(benchmark::State& state)
{
    const int n = int(state.range(0));
    QStringList values;
    for (int i = 0; i < n; ++i)
        values << QString::number(i % 1000);
    const QString line = QStringLiteral("TEXT=LABELRANGE(") + values.join(u'|') + QStringLiteral(", >=500),x,0,0,1,1");
    TDeck deck;
    deck.EditScript(TestKey()).SavedRangeLimit = n;
    TLog log;
    TRunRecords records(deck.Run);
    for (auto _ : state) {
        TLineContext context{deck.Run, log, QStringLiteral("1"), records};
        benchmark::DoNotOptimize(EvalFunctions(context, line));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_LabelRangePerCard)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace
