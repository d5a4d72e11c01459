// What this machine gives to more threads, as a yardstick for the Build max
// speed-up: the same total of pure arithmetic, and of filling and reading a
// card-sized buffer (3 MB, a poker card at 300 DPI) or a small one, on one
// thread and on one thread per processor.
#include "platform/SystemHelpers.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr long kSteps = 400'000'000;
constexpr std::size_t kWork = std::size_t(540) * 3150 * 1024; // bytes filled and read in all

void Spread(int threads, const std::function<void(int threads)>& work)
{
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back(work, threads);
    for (std::thread& thread : running)
        thread.join();
}

void Arithmetic(int threads)
{
    std::uint64_t x = 1;
    for (long i = 0; i < kSteps / threads; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        x ^= x >> 17;
    }
    benchmark::DoNotOptimize(x);
}

void FillAndRead(int threads, std::size_t bufferBytes)
{
    std::vector<std::uint32_t> buffer(bufferBytes / 4);
    std::uint64_t sum = 0;
    for (std::size_t done = 0; done < kWork / std::size_t(threads); done += bufferBytes) {
        std::fill(buffer.begin(), buffer.end(), std::uint32_t(done));
        sum = std::accumulate(buffer.begin(), buffer.end(), sum);
    }
    benchmark::DoNotOptimize(sum);
}

int Threads(const benchmark::State& state)
{
    return state.range(0) == 0 ? ProcessorCount() : int(state.range(0));
}

void BM_MachineArithmetic(benchmark::State& state)
{
    for (auto _ : state)
        Spread(Threads(state), Arithmetic);
    state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_MachineArithmetic)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

// Argument 2: the buffer in KB.
void BM_MachineFillAndRead(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(state.range(1)) * 1024;
    for (auto _ : state)
        Spread(Threads(state), [bytes](int threads) { FillAndRead(threads, bytes); });
    state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_MachineFillAndRead)
    ->Args({1, 256})
    ->Args({0, 256})
    ->Args({1, 3150})
    ->Args({0, 3150})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
