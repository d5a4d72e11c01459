// A fresh card picture: a new pool's block for a poker card at 300 dpi
// (744 x 1039 pixels), filled with the paper as a build does first, while
// the pictures made before it are still held (sixteen at most, then all let
// go outside the timing). A build of one card (the preview, the visual
// editor) and each thread of a build side by side start on such a block.
#include "platform/PixelPool.h"

#include <QColor>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_FreshCardPicture(benchmark::State& state)
{
    constexpr int kHeld = 16;
    std::vector<QImage> held;
    held.reserve(kHeld);
    for (auto _ : state) {
        QImage picture = TPixelPool::Make()->Picture(744, 1039);
        picture.fill(QColor(Qt::white));
        benchmark::DoNotOptimize(picture.constBits());
        held.push_back(std::move(picture));
        if (int(held.size()) == kHeld) {
            state.PauseTiming();
            held.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FreshCardPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
