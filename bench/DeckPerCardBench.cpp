// The deck's operations that run for every line of every card: measures,
// brace expansion of plain and braced parameters, conditions.
#include "deck/TDeck.h"

#include <benchmark/benchmark.h>

namespace {

// Builds one deck on the first call and hands the same one to every benchmark here, so its setup
// stays out of the timed loops and a change made by one benchmark is still there for the next. The
// deck runs without a GUI and holds 200 labels, [L0] to [L199].
TDeck& BenchDeck()
{
    static TDeck* deck = [] {
        static TDeck d;
        d.Window.SetGuiAttached(false);
        // The values differ in their last part: [L150], which the label benchmark names, becomes
        // a|b|c|150.
        for (int i = 0; i < 200; ++i)
            d.Run.AddLabelValue(QStringLiteral("[L%1]").arg(i), QStringLiteral("a|b|c|%1").arg(i));
        return &d;
    }();
    return *deck;
}

void BM_DeckMeasurePlain(benchmark::State& state)
{
    TDeck& deck = BenchDeck();
    for (auto _ : state)
        benchmark::DoNotOptimize(deck.Run.ExprToPixelX(QStringLiteral("1.5"), false));
}
BENCHMARK(BM_DeckMeasurePlain);

void BM_DeckMeasurePercent(benchmark::State& state)
{
    TDeck& deck = BenchDeck();
    for (auto _ : state)
        benchmark::DoNotOptimize(deck.Run.ExprToPixelX(QStringLiteral("1+25%"), false));
}
BENCHMARK(BM_DeckMeasurePercent);

void BM_DeckExpandBracesPlain(benchmark::State& state)
{
    TDeck& deck = BenchDeck();
    const QString text = QStringLiteral("Werewolf of the northern woods");
    for (auto _ : state)
        benchmark::DoNotOptimize(deck.Run.ExpandBraces(text, true));
}
BENCHMARK(BM_DeckExpandBracesPlain);

void BM_DeckExpandBracesLabelItem(benchmark::State& state)
{
    TDeck& deck = BenchDeck();
    const QString text = QStringLiteral("Cost {L150?\u00A7} and {\u00A7*2}");
    int card = 1;
    for (auto _ : state) {
        deck.Run.Counters.CardNumber = card;
        benchmark::DoNotOptimize(deck.Run.ExpandBraces(text, true));
        // Runs from 1 to 54 and round again: 53 gives 54, and 54 gives 54 % 54 + 1 = 1, never 0.
        card = card % 54 + 1;
    }
}
BENCHMARK(BM_DeckExpandBracesLabelItem);

void BM_DeckCondition(benchmark::State& state)
{
    TDeck& deck = BenchDeck();
    // Counters of its own, so the card number that the label benchmark leaves in the shared deck
    // is not passed here.
    TarCounters counters = MakeEmptyCounters();
    counters.CardNumber = 3;
    const QString condition = QStringLiteral("(3=1) _OR_ (red@dark red) _AND_ _NOT_ (2>5)");
    for (auto _ : state)
        benchmark::DoNotOptimize(deck.Run.EvalCondition(condition, counters));
}
BENCHMARK(BM_DeckCondition);

} // namespace
