#include "toolkit/Sequence.h"

#include <benchmark/benchmark.h>

// The build asks this for every parameter of every drawing line and card.
static void BM_PickSeqValue(benchmark::State& state)
{
    const QString range = QStringLiteral("1-200,300-400");
    const QString sequence = QStringLiteral("red|green|blue|") + QChar(1) + QStringLiteral("a|b") + QChar(2);
    int card = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PickSeqValue(range, sequence, card, false));
        card = card % 400 + 1;
    }
}
BENCHMARK(BM_PickSeqValue);
