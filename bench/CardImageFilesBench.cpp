// The card image files of the output actions (/CREATEPNG, Save images):
// every stored card of 825 x 1125 pixels read from the store and written as
// a PNG. Argument 1: through the write queue, as the program writes them
// (card N encoded while card N + 1 is read); 0: the same cards read and
// written one after the other on this thread, for the difference.
#include "BenchDeck.h"
#include "SampleCard.h"
#include "output/CardImageFiles.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>

namespace {

constexpr int kCards = 24;

TBenchDeck& StoredDeck()
{
    static TBenchDeck* deck = [] {
        auto* made = new TBenchDeck(QStringLiteral("CARDS=%1\nCARDSIZE=6.985,9.525\nDPI=300\nBORDER=NONE\n").arg(kCards));
        for (int num = 1; num <= kCards; ++num)
            made->deck.CardStore.StoreCard(num, SampleCard(825, 1125, num));
        return made;
    }();
    return *deck;
}

void BM_CardImageFilesPng(benchmark::State& state)
{
    TBenchDeck& bench = StoredDeck();
    const QTemporaryDir folder;
    TCardImageOptions options;
    options.Type = TImageType::Png;
    options.OutputFolder = folder.path();
    std::chrono::duration<double, std::milli> elapsed{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (state.range(0) == 1) {
            const TCardImageResult result = SaveCardImageFiles(bench.deck, bench.log, options);
            if (result.Written.size() != kCards)
                state.SkipWithError("not every card was written");
        } else {
            for (int num = 1; num <= kCards; ++num) {
                const QString file = QDir(folder.path()).filePath(QStringLiteral("%1.png").arg(num));
                if (!WriteCardImage(bench.deck.CardStore.Card(num), file, TImageType::Png, 300))
                    state.SkipWithError("a card was not written");
            }
        }
        elapsed += std::chrono::steady_clock::now() - start;
    }
    state.counters["ms_per_card"] = elapsed.count() / double(kCards * state.iterations());
}
BENCHMARK(BM_CardImageFilesPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
