#include "toolkit/CardRange.h"

#include <benchmark/benchmark.h>

// The build asks this once per drawing line and card.
static void BM_CardInRange(benchmark::State& state)
{
    const QString range = QStringLiteral("1-3,7,12#4,20-18,30-40");
    int card = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CardInRange(range, card, 100));
        card = (card + 1) % 50;
    }
}
BENCHMARK(BM_CardInRange);

static void BM_CardInRangePattern(benchmark::State& state)
{
    const QString range = QStringLiteral("1-100$AB>BA");
    int card = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CardInRange(range, card, 100));
        card = (card + 1) % 100;
    }
}
BENCHMARK(BM_CardInRangePattern);

static void BM_RangePosition(benchmark::State& state)
{
    const QString range = QStringLiteral("1-500,700-1000,3");
    int card = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RangePosition(range, card));
        card = (card + 7) % 1000;
    }
}
BENCHMARK(BM_RangePosition);
