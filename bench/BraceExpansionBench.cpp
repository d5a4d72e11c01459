#include "toolkit/BraceExpansion.h"

#include <benchmark/benchmark.h>

namespace {

const QChar kCard(0xA7);
const QChar kFrame(0xB0);
const QString kSpecial = QString(kCard) + kFrame + QChar(0xB5) + QChar(0xB6);

struct Labels {
    Labels()
    {
        for (int i = 0; i < 200; ++i)
            labels.Set(QStringLiteral("[L%1]").arg(i), QStringLiteral("a|b|c|%1").arg(i));
        labels.Set(QStringLiteral("[COLOR]"), QStringLiteral("red|green|blue"));
    }
    TLabelList labels;
};

void run(benchmark::State& state, const QString& text)
{
    static const Labels labels;
    TarCounters counters;
    TRandom random(1);
    int card = 1;
    for (auto _ : state) {
        counters.CardNumber = card;
        benchmark::DoNotOptimize(
            ExpandBracesWith(text, kSpecial, kCard, kFrame, counters, random, &labels.labels, true));
        card = card % 54 + 1;
    }
}

} // namespace

// Most parameters hold no brace at all: they must pass through at once.
static void BM_ExpandBracesPlain(benchmark::State& state)
{
    run(state, QStringLiteral("Werewolf of the northern woods"));
}
BENCHMARK(BM_ExpandBracesPlain);

// A typical parameter of a card: a position worked out per card and a label pick.
static void BM_ExpandBracesCard(benchmark::State& state)
{
    run(state, QStringLiteral("{(") + kCard + QStringLiteral("-1)*2.5+0.5}") + QStringLiteral(" {COLOR?}"));
}
BENCHMARK(BM_ExpandBracesCard);

// A long text with many groups: the search goes on from each group.
static void BM_ExpandBracesManyGroups(benchmark::State& state)
{
    run(state, QStringLiteral("x{1+1}").repeated(int(state.range(0))));
}
BENCHMARK(BM_ExpandBracesManyGroups)->Arg(10)->Arg(100)->Arg(1000);

// Deep nesting, innermost first.
static void BM_ExpandBracesNested(benchmark::State& state)
{
    const int depth = int(state.range(0));
    run(state, QStringLiteral("{").repeated(depth) + QStringLiteral("1") + QStringLiteral("+1}").repeated(depth));
}
BENCHMARK(BM_ExpandBracesNested)->Arg(10)->Arg(1000);
