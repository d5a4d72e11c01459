// The check before the visual editor opens on a block: whether a frame the
// block names is defined outside it. Each line outside names a frame of its
// own and each line inside another one: every pair is looked at, and the
// time must grow with the lines, not with their product.
#include "BenchDeck.h"

#include "run/LinkedDataTexts.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// n comment lines outside the block, each naming <OUTk>, then the block of
// n lines naming <INk>.
struct TBlockDeck {
    explicit TBlockDeck(int n)
    {
        QString script = QStringLiteral("CARDS=1\n");
        for (int k = 0; k < n; ++k)
            script += QStringLiteral(";see <OUT%1> and <b>this</b>\n").arg(k);
        script += QStringLiteral("VISUAL=\n");
        for (int k = 0; k < n; ++k)
            script += QStringLiteral(";on <IN%1>\n").arg(k);
        script += QStringLiteral("ENDVISUAL\n");
        lines = script.split(QLatin1Char('\n'));
        deck = std::make_unique<TBenchDeck>(script);
    }
    QStringList lines;
    std::unique_ptr<TBenchDeck> deck;
};

} // namespace

static void BM_VisualBlockRefusal(benchmark::State& state)
{
    const TBlockDeck block(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(VisualBlockRefusal(block.deck->deck.Script(), block.lines, 0));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_VisualBlockRefusal)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
