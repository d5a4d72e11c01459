// Frame generators: carving mazes of 50 x 50 and 200 x 200 cells (the
// visit-order index keeps stepping back constant, so the cost per cell
// should stay flat), and FRAMELINE and FRAMEDISK over a grid of 10,000
// frames per call beside a direct loop over the frames' centres doing the
// same geometry (BM_DirectLine, BM_DirectDisk).
#include "frames/FrameShapes.h"
#include "frames/TMaze.h"
#include "frames/TListFrame.h"
#include "toolkit/Formatting.h"

#include <benchmark/benchmark.h>

#include <QPointF>

#include <cmath>
#include <vector>

namespace {

benchmark::Counter PerItem(double items)
{
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameMaze(benchmark::State& state)
{
    const int side = int(state.range(0));
    TRandom random(7);
    for (auto _ : state) {
        TMazeOptions options;
        options.Width = side;
        options.Height = side;
        options.Solution = true;
        TMaze maze(options, random);
        maze.Generate();
        benchmark::DoNotOptimize(maze.EndX);
    }
    state.counters["per cell"] = PerItem(double(side) * side);
}
BENCHMARK(BM_FrameMaze)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// 100 x 100 unit cells named G1 .. G10000 row by row, in one group.
TListFrame Grid()
{
    TListFrame frames;
    const QString one = QStringLiteral("1");
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 100; ++column)
            frames.AddFrame(QStringLiteral("G%1").arg(row * 100 + column + 1), CoordToText(column), CoordToText(row),
                            one, one, true, QStringLiteral("G"));
    return frames;
}

std::vector<QPointF> Centres()
{
    std::vector<QPointF> centres;
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 100; ++column)
            centres.emplace_back(column + 0.5, row + 0.5);
    return centres;
}

// The diagonal of the grid, corner to corner.
void BM_FrameLine(benchmark::State& state)
{
    const TListFrame frames = Grid();
    for (auto _ : state) {
        const QStringList line =
            FrameLine(frames, FrameLineSteps(frames, QStringLiteral("G1"), QStringLiteral("G10000")));
        benchmark::DoNotOptimize(line.size());
    }
}
BENCHMARK(BM_FrameLine)->Unit(benchmark::kMillisecond);

void BM_DirectLine(benchmark::State& state)
{
    const std::vector<QPointF> centres = Centres();
    for (auto _ : state) {
        const QPointF from = centres.front(), to = centres.back();
        const int n = int(std::hypot(to.x() - from.x(), to.y() - from.y()) * 1.6);
        const QPointF step = (to - from) / n;
        std::vector<int> cells;
        QPointF p = from;
        for (int k = 0; k <= n; ++k, p += step) {
            int nearest = 0;
            double best = 1e300;
            for (size_t i = 0; i < centres.size(); ++i) {
                const double d = std::hypot(centres[i].x() - p.x(), centres[i].y() - p.y());
                if (d < best)
                    best = d, nearest = int(i);
            }
            if (cells.empty() || cells.back() != nearest)
                cells.push_back(nearest);
        }
        benchmark::DoNotOptimize(cells.size());
    }
}
BENCHMARK(BM_DirectLine)->Unit(benchmark::kMillisecond);

// A disk of radius 30 cells about the middle.
void BM_FrameDisk(benchmark::State& state)
{
    const TListFrame frames = Grid();
    for (auto _ : state) {
        const QStringList disk = FrameDisk(frames, QStringLiteral("G5051"), QStringLiteral("G5081"), {});
        benchmark::DoNotOptimize(disk.size());
    }
}
BENCHMARK(BM_FrameDisk)->Unit(benchmark::kMillisecond);

void BM_DirectDisk(benchmark::State& state)
{
    const std::vector<QPointF> centres = Centres();
    for (auto _ : state) {
        const QPointF c = centres[5050];
        const double limit = 30 * 1.1;
        QStringList texts;
        for (const QPointF& p : centres)
            if (std::hypot(p.x() - c.x(), p.y() - c.y()) <= limit)
                texts.append(CoordToText(p.x() - 0.5) + QLatin1Char(',') + CoordToText(p.y() - 0.5)
                             + QStringLiteral(",1,1"));
        benchmark::DoNotOptimize(texts.size());
    }
}
BENCHMARK(BM_DirectDisk)->Unit(benchmark::kMillisecond);

} // namespace
