// Labels and inline functions: the validation of scripts that define and
// use many labels (the work should grow linearly with them), and what a
// card's lines cost once labels are in place: brace expansion of label
// items, sequence picks and inline functions.
#include "BenchDeck.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "toolkit/Sequence.h"

#include <benchmark/benchmark.h>

namespace {

// n labels, each defined and used once by a directive line.
QString LabelScript(int n)
{
    QStringList lines{QStringLiteral("CARDS=4")};
    lines.reserve(2 * n + 1);
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("[label%1]=a%1|b%1|c%1|d%1").arg(i);
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("TEXT=1-4,[label%1],0,0,6,1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

void BM_ValidateLabels(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString script = LabelScript(n);
    TQuietEngine quiet;
    TEngine& engine = quiet.engine;
    for (auto _ : state) {
        TDeck deck;
        engine.Validate(deck, script);
        benchmark::DoNotOptimize(deck.Run.Labels.Count());
    }
    state.SetComplexityN(n);
    state.counters["labels"] = n;
}
BENCHMARK(BM_ValidateLabels)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A card of 30 lines: 10 take label items by the card, 5 call functions,
// the rest are plain; the deck holds n labels.
struct Card {
    TDeck Deck;
    TDMBase Settings;
    THeadlessHost Host{nullptr, false};
    TLog Log;
    TEngine Engine{Log, Host, Settings};
    QStringList Lines;

    explicit Card(int labels)
    {
        Log.SetEnabled(false);
        for (int i = 0; i < labels; ++i)
            Deck.Run.SetLabelValue(QStringLiteral("[L%1]").arg(i), QStringLiteral("red|green|blue|x%1").arg(i));
        const QString seg = QString(kSegmentStart) + QStringLiteral("a|b|c|d") + QString(kSegmentEnd);
        for (int i = 0; i < 10; ++i)
            Lines << QStringLiteral("TEXT=1-4,{L%1?\u00A7},0,%2,6,1").arg(i * labels / 10).arg(i);
        Lines << QStringLiteral("TEXT=1-4,CONCAT1(x, {\u00A7*2}, y),0,0,6,1")
              << QStringLiteral("TEXT=1-4,CALC(SC, {\u00A7*30}),0,0,6,1")
              << QStringLiteral("TEXT=1-4,REPLACE(\"Alpha {\u00A7}\", a|b, o|p, I),0,0,6,1")
              << QStringLiteral("TEXT=1-4,TOKENIZE(\"a-b-c-d\", {\u00A7}, -),0,0,6,1")
              << QStringLiteral("RECTANGLE=1-4,0,0,ROUND({\u00A7*1.25}, 1),1,COLRGB({\u00A7*50}, 0, 0)");
        for (int i = 0; i < 15; ++i)
            Lines << QStringLiteral("TEXT=1-4,") + seg + QStringLiteral(",0,%1,6,1").arg(i);
    }

    // What the build does with the lines of one card before dispatching them.
    void Build(int card)
    {
        Deck.Run.Counters.CardNumber = card;
        for (const QString& line : Lines) {
            QString text = line;
            if (Deck.Script().ContainsFunction(text, true))
                text = Engine.EvalFunctions(Deck, text);
            text = Deck.Run.ExpandBraces(text, true);
            benchmark::DoNotOptimize(PickSeqValue(QStringLiteral("1-4"), text, card, false));
        }
    }
};

void BM_CardLabelsAndFunctions(benchmark::State& state)
{
    Card card(int(state.range(0)));
    int number = 1;
    for (auto _ : state) {
        card.Build(number);
        number = number % 4 + 1;
    }
    state.counters["labels"] = double(state.range(0));
}
BENCHMARK(BM_CardLabelsAndFunctions)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The function dispatcher alone on a line of five calls, two nested.
void BM_EvalFunctionsLine(benchmark::State& state)
{
    Card card(10);
    const QString line = QStringLiteral(
        "TEXT=1,CONCAT1(a, CASESTRING(b c, F)),INDEX(a, banana),STRINGSUB(abcdef, 2, CALC(A, -3)),0,0");
    for (auto _ : state)
        benchmark::DoNotOptimize(card.Engine.EvalFunctions(card.Deck, line));
}
BENCHMARK(BM_EvalFunctionsLine);

} // namespace
