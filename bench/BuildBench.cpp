// The build loop's own cost: a deck of lines whose handlers do next to
// nothing, the pick of a card's value from long "|" sequences, and the
// per-line work of a typical drawing line (range test, split, two sequence
// picks, one expression, four measures).
#include "BenchDeck.h"
#include "engine/TCardContext.h"
#include "toolkit/Expression.h"

#include <benchmark/benchmark.h>

namespace {

// A deck of tiny cards, so drawing costs nothing beside the loop.
QString DeckLines(int cards)
{
    return QStringLiteral("CARDS=%1\nCARDSIZE=0.1,0.1\nDPI=30\nBORDER=NONE\n").arg(cards);
}

// 540 cards of 30 lines whose handlers only test the range.
void BM_BuildLoop(benchmark::State& state)
{
    const int cards = int(state.range(0));
    QString script = DeckLines(cards);
    for (int i = 0; i < 30; ++i)
        script += QStringLiteral("STORE=1-%1,ON\n").arg(cards);
    TBenchDeck bench(script);
    for (auto _ : state)
        bench.Build();
    state.counters["per card"] = benchmark::Counter(double(cards), benchmark::Counter::kIsIterationInvariantRate
                                                                       | benchmark::Counter::kInvert);
    state.counters["per line"]
        = benchmark::Counter(double(cards) * 30, benchmark::Counter::kIsIterationInvariantRate
                                                     | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildLoop)->Arg(540)->Unit(benchmark::kMillisecond);

// Every card picks its value of a sequence of `items` values; the cost per
// card stays the same whatever the sequence's length or the card count.
void BM_SequencePick(benchmark::State& state)
{
    const int cards = int(state.range(0));
    const int items = int(state.range(1));
    QStringList values;
    for (int i = 0; i < items; ++i)
        values << QString::number(i);
    TBenchDeck bench(DeckLines(cards) + QStringLiteral("COUNTER=1-%1,A,%2\n").arg(cards).arg(values.join('|')));
    for (auto _ : state)
        bench.Build();
    state.counters["per card"] = benchmark::Counter(double(cards), benchmark::Counter::kIsIterationInvariantRate
                                                                       | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequencePick)
    ->Args({500, 1000})
    ->Args({2000, 1000})
    ->Args({500, 4000})
    ->Args({2000, 4000})
    ->Unit(benchmark::kMillisecond);

// The per-line work of a typical drawing line, as a handler does it.
void BM_TypicalLine(benchmark::State& state)
{
    TBenchDeck bench(DeckLines(100)
                     + QStringLiteral("RECTANGLE=1-100,1|2|3,0.5|1.5,2,3,#FF0000\n"));
    TDeck& deck = bench.deck;
    const TWorkLine line = PrepareWorkLine(deck, deck.Script().Lines[deck.Script().Lines.Count() - 1]);
    TCardSurface surface;
    surface.Begin(4, 4);
    int card = 0;
    for (auto _ : state) {
        card = card % 100 + 1;
        TDirectiveCall call;
        call.Id = line.Id;
        call.Line = &line;
        call.Params = line.Params;
        call.ParamsPrepared = line.SplitReady;
        call.LineIndex = deck.Script().Lines.Count() - 1;
        TCardContext context(bench.engine.CardServices(), deck.Script(), deck.Run, surface, card);
        bool in = context.InRange(call);
        const int x = context.Run().ExprToPixelX(context.Value(call, 2), false);
        const int y = context.Run().ExprToPixelY(context.Value(call, 3), false);
        const int w = context.Run().ExprToPixelWidth(context.Value(call, 4), false);
        const int h = context.Run().ExprToPixelHeight(context.Value(call, 5), false);
        const double e = EvalExpr(QStringLiteral("2*(3+4)"), deck.Script().SpecialCardNumber, deck.Script().SpecialFrameNumber,
                                  deck.Run.Counters, deck.Run.Random);
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(x + y + w + h + e);
    }
}
BENCHMARK(BM_TypicalLine)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// An IF condition of three comparisons per card: from its text, and
// compiled once as the build does.
const QString kCondition = QStringLiteral("(a|b|c=b) _AND_ _NOT_ (1|2|3>2) _OR_ (x=y)");

void BM_IfConditionFromText(benchmark::State& state)
{
    TBenchDeck bench(DeckLines(3));
    TarCounters counters = bench.deck.Run.Counters;
    int card = 0;
    for (auto _ : state) {
        counters.CardNumber = card++ % 3 + 1;
        if (card % 1024 == 0)
            bench.deck.Run.IfTrace.Clear(); // a build's trace, not a million cards'
        benchmark::DoNotOptimize(bench.deck.Run.EvalCondition(kCondition, counters));
    }
}
BENCHMARK(BM_IfConditionFromText)->Unit(benchmark::kMicrosecond);

void BM_IfConditionCompiled(benchmark::State& state)
{
    TBenchDeck bench(DeckLines(3));
    TarCounters counters = bench.deck.Run.Counters;
    const TConditionProgram program = TConditionProgram::Compile(kCondition);
    int card = 0;
    for (auto _ : state) {
        counters.CardNumber = card++ % 3 + 1;
        if (card % 1024 == 0)
            bench.deck.Run.IfTrace.Clear();
        benchmark::DoNotOptimize(bench.deck.Run.EvalCondition(program, counters));
    }
}
BENCHMARK(BM_IfConditionCompiled)->Unit(benchmark::kMicrosecond);

} // namespace
