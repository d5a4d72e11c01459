// Stepping through 540 stored cards in the main window's card preview, per
// card, against a bare QLabel showing the same stored pictures: /0 the
// preview (store move, picture, navigation state, card number, repaint),
// /1 the bare label (picture and repaint). The ratio of the two is the
// preview's own cost. Both are painted at once so the drawing is counted.
#include "SampleCard.h"
#include "app/preview/TCardPreview.h"
#include "deck/TDeck.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

namespace {

constexpr int kPreviewCards = 540;
constexpr int kPreviewVariants = 27;
constexpr int kPreviewWidth = 744;
constexpr int kPreviewHeight = 1039;

// A deck whose store holds the 540 cards, made once.
TDeck& PreviewDeck()
{
    static TDeck* deck = [] {
        auto* made = new TDeck;
        std::vector<QImage> variants;
        for (int k = 0; k < kPreviewVariants; ++k)
            variants.push_back(SampleCard(kPreviewWidth, kPreviewHeight, k + 1));
        for (int card = 1; card <= kPreviewCards; ++card)
            made->CardStore.StoreCard(card, variants[size_t(card % kPreviewVariants)]);
        made->CardStore.FirstCard();
        return made;
    }();
    return *deck;
}

void BM_PreviewStepping(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    TDeck& deck = PreviewDeck();
    const bool preview = state.range(0) == 0;
    TCardPreview panel;
    panel.resize(372, 600);
    panel.SetDeck(&deck);
    QLabel label;
    label.setScaledContents(true);
    label.resize(panel.CardImage().size().isEmpty() ? QSize(372, 520) : panel.CardImage().size());
    if (preview)
        panel.show();
    else
        label.show();
    for (auto _ : state) {
        if (preview) {
            panel.FirstCard();
            for (int k = 1; k < kPreviewCards; ++k) {
                panel.StepCards(1);
                panel.CardImage().repaint();
            }
            benchmark::DoNotOptimize(panel.CurrentCard());
        } else {
            for (int card = 1; card <= kPreviewCards; ++card) {
                label.setPixmap(QPixmap::fromImage(deck.CardStore.Card(card)));
                label.repaint();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kPreviewCards);
    state.counters["per_card"] = benchmark::Counter(double(state.iterations()) * kPreviewCards,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_PreviewStepping)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
