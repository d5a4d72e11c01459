/*
 * Times FloatToStr on a double that grows by one each round.
 */
#include "toolkit/NumberText.h"

#include <benchmark/benchmark.h>

static void BM_FloatToStr(benchmark::State& state)
{
    double x = 0.1234567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStr(x));
        x += 1.0;
    }
}
BENCHMARK(BM_FloatToStr);
