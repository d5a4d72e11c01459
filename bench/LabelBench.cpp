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

#include <QElapsedTimer>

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

// Validation of n label lines and n TEXT lines against reading and
// splitting the same text (its lines, each at "=", "," and "|"): the ratio
// of the two times ("x_read_split", goal at most 5) and its growth with n.
// Both are timed the same way, in real time on this thread, after one
// round of both untimed: otherwise the validation, which runs first, alone
// pays for the process's first use of the memory both need, which weighs
// most at 100,000 labels, timed in one round.
void BM_ValidateLabelsAgainstReadSplit(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString script = LabelScript(n);
    TQuietEngine quiet;
    const auto validate = [&] {
        TDeck deck;
        quiet.engine.Validate(deck, script);
        benchmark::DoNotOptimize(deck.Run.Labels.Count());
    };
    const auto readAndSplit = [&] {
        qsizetype parts = 0;
        for (const QString& line : script.split(QLatin1Char('\n'))) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            TStringListD params;
            params.SetCommaText(line.mid(equals + 1));
            for (int i = 0; i < params.Count(); ++i)
                parts += SplitParams(params[i]).Count();
        }
        benchmark::DoNotOptimize(parts);
    };
    validate();
    readAndSplit();
    qint64 validating = 0;
    qint64 splitting = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        validate();
        validating += clock.nsecsElapsed();
        clock.restart();
        readAndSplit();
        splitting += clock.nsecsElapsed();
    }
    state.counters["x_read_split"] = splitting > 0 ? double(validating) / double(splitting) : 0.0;
    state.SetComplexityN(n);
}
BENCHMARK(BM_ValidateLabelsAgainstReadSplit)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Complexity();

// A deck of n cards whose TEXT takes its card's item of an n-item label
// (as a linked column does), with a frame and a shape: the cost per card
// ("us_per_card") at 54, 540 and 5,400 cards should not grow with n.
void BM_LabelDeckPerCard(benchmark::State& state)
{
    const int n = int(state.range(0));
    QStringList names;
    names.reserve(n);
    for (int i = 1; i <= n; ++i)
        names << QStringLiteral("Name %1").arg(i);
    const QString script = QStringLiteral("CARDS=%1\nCARDSIZE=2.5,3.5\nDPI=100\n[names]=").arg(n) + names.join(u'|')
        + QStringLiteral("\nRECTANGLE=1-%1,0.1,0.1,2.3,3.3,#E0E8F0|#F0E0D0\n"
                         "TEXT=1-%1,[names],0.2,0.2,2.1,1,center,center\n"
                         "ELLIPSE=1-%1,1,2,0.5,0.5,#4060A0\n").arg(n);
    TBenchDeck bench(script);
    for (auto _ : state)
        bench.Build();
    state.counters["us_per_card"] =
        benchmark::Counter(double(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LabelDeckPerCard)->Arg(54)->Arg(540)->Arg(5400)->Unit(benchmark::kMillisecond)->UseRealTime();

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
