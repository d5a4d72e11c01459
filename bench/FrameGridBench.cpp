// Frame grids: validating a label whose FRAMEBOX or FRAMEHEX makes
// 10,000 frames, per frame, beside creating the same frame records directly
// in a loop (BM_DirectFrameRecords, BM_DirectHexRecords); and a card whose line refers to <grid*> over 1,000, 10,000 and
// 100,000 frames, which should cost in proportion to the frames.
#include "BenchDeck.h"
#include "frames/TListFrame.h"
#include "frames/functions/GridFrames.h"
#include "toolkit/Formatting.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

benchmark::Counter PerItem(double items)
{
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Validates the script once per iteration; the frames it made per frame.
void ValidatePerFrame(benchmark::State& state, const QString& script)
{
    TQuietEngine quiet;
    int frames = 0;
    for (auto _ : state) {
        TDeck deck{TDeckEnvironment{&quiet.host, TDeckEnvironment::Snapshot(quiet.settings)}};
        deck.Window.SetGuiAttached(false);
        quiet.engine.Validate(deck, script);
        frames = deck.Run.Frames.Count();
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = frames;
    state.counters["per frame"] = PerItem(frames);
}

// 100 x 100 cells named by column and row.
void BM_ValidateFrameBox(benchmark::State& state)
{
    ValidatePerFrame(state, QStringLiteral("CARDS=1\n[grid] = FRAMEBOX(0, 0, 100, 100, 1, 1, C_)"));
}
BENCHMARK(BM_ValidateFrameBox)->Unit(benchmark::kMillisecond);

// 100 columns of 100 hexagons of side 1 (steps 1.5 across, sqrt(3) down).
void BM_ValidateFrameHex(benchmark::State& state)
{
    ValidatePerFrame(state, QStringLiteral("CARDS=1\n[grid] = FRAMEHEX(0, 0, 151, 174, 1, C_)"));
}
BENCHMARK(BM_ValidateFrameHex)->Unit(benchmark::kMillisecond);

// The same 100 x 100 records as FRAMEBOX's, made directly.
void BM_DirectFrameRecords(benchmark::State& state)
{
    const QString one = QStringLiteral("1");
    const QString group = QStringLiteral("GRID");
    for (auto _ : state) {
        TListFrame frames;
        for (int row = 1; row <= 100; ++row)
            for (int column = 1; column <= 100; ++column)
                frames.AddFrame(QStringLiteral("GRID%1_%2").arg(column).arg(row), CoordToText(column - 1),
                                CoordToText(row - 1), one, one, false, group);
        benchmark::DoNotOptimize(frames.Count());
    }
    state.counters["per frame"] = PerItem(10000);
}
BENCHMARK(BM_DirectFrameRecords)->Unit(benchmark::kMillisecond);

// The same 100 x 100 records as FRAMEHEX's above, made directly: flat
// hexagons of side 1 in columns 1.5 apart, every other column half a
// hexagon lower, each in its 2 x 2 square.
void BM_DirectHexRecords(benchmark::State& state)
{
    const double root3 = std::sqrt(3.0);
    const double top = -(1 - root3 / 2);
    const QString two = QStringLiteral("2");
    const QString group = QStringLiteral("GRID");
    for (auto _ : state) {
        TListFrame frames;
        for (int row = 1; row <= 100; ++row)
            for (int column = 1; column <= 100; ++column) {
                const double y = top + (row - 1) * root3 + (column % 2 == 0 ? root3 / 2 : 0);
                frames.AddFrame(QStringLiteral("GRID%1_%2").arg(column).arg(row), CoordToText(1.5 * (column - 1)),
                                CoordToText(y), two, two, false, group);
            }
        benchmark::DoNotOptimize(frames.Count());
    }
    state.counters["per frame"] = PerItem(10000);
}
BENCHMARK(BM_DirectHexRecords)->Unit(benchmark::kMillisecond);

// The generator alone, without defining the frames.
void BM_MakeBoxFrames(benchmark::State& state)
{
    TBoxGrid grid;
    grid.Width = grid.Height = 100;
    grid.FrameWidth = grid.FrameHeight = 1;
    grid.Flags = QStringLiteral("C_");
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeBoxFrames(grid).Frames.size());
    state.counters["per frame"] = PerItem(10000);
}
BENCHMARK(BM_MakeBoxFrames)->Unit(benchmark::kMillisecond);

// One card (of next to no pixels) whose line draws a dot in every frame
// of a grid of n frames.
void BM_GridReferencePerCard(benchmark::State& state)
{
    const int n = int(state.range(0));
    TBenchDeck bench(QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=10\nBORDER=NONE\n"
                                    "[grid] = FRAMEBOX(0, 0, %1, 1, 1, 1, N)\n"
                                    "RECTANGLE=1,<grid*>,#000000\n")
                         .arg(n));
    if (bench.deck.Run.Frames.Count() != n)
        state.SkipWithError("the grid has another size");
    for (auto _ : state)
        bench.Build();
    state.SetComplexityN(n);
    state.counters["per frame"] = PerItem(n);
}
BENCHMARK(BM_GridReferencePerCard)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
