#include "deck/TDeck.h"

#include <benchmark/benchmark.h>

// The build resets the drawing state before every card.
static void BM_ResetCardState(benchmark::State& state)
{
    TDeck deck;
    for (auto _ : state) {
        deck.Run.FontVertical = true;
        deck.Run.AddGradientBand(QStringLiteral("a"), QPoint(1, 1), 1, 2, 3);
        deck.Run.ResetCardState();
        benchmark::DoNotOptimize(deck.Run.FontVertical);
    }
}
BENCHMARK(BM_ResetCardState);

// Every handler that takes flags applies the FLAGS defaults, per line and card.
static void BM_ApplyDefaultFlags(benchmark::State& state)
{
    TDeck deck;
    for (const char* directive : {"TEXT", "RECTANGLE", "IMAGE", "ICONS", "FONT", "HTMLTEXT", "ELLIPSE", "LINE"})
        deck.Run.SetDefaultFlags(QString::fromLatin1(directive), QStringLiteral("AB-C"));
    const QString flags = QStringLiteral("CXZ");
    const QString directive = QStringLiteral("IMAGE");
    for (auto _ : state)
        benchmark::DoNotOptimize(deck.Run.ApplyDefaultFlags(flags, directive));
}
BENCHMARK(BM_ApplyDefaultFlags);

// Picture handlers note their file for every card; a deck of many pictures
// must not slow down with each one.
static void BM_AddUsedFile(benchmark::State& state)
{
    TDeck deck;
    const int files = int(state.range(0));
    QStringList names;
    for (int i = 0; i < files; ++i)
        names << QStringLiteral("/decks/art/picture%1.png").arg(i);
    for (const QString& name : names)
        deck.Run.AddUsedFile(name, QStringLiteral("IMAGE"), 1);
    int i = 0;
    for (auto _ : state) {
        deck.Run.AddUsedFile(names[i], QStringLiteral("IMAGE"), 1);
        i = (i + 1) % files;
    }
}
BENCHMARK(BM_AddUsedFile)->Arg(10)->Arg(1000)->Arg(10000);
