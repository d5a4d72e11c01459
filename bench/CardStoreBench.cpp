// The in-memory card store: the cost of storing and fetching a card of
// 744 x 1039 pixels, and the memory 5,400 such cards take.
#include "SampleCard.h"
#include "store/CardCodec.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 744;
constexpr int kHeight = 1039;

void BM_CardCodecEncode(benchmark::State& state)
{
    const QImage card = SampleCard(kWidth, kHeight, 7);
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray packed = CardCodec::Encode(card);
        bytes = size_t(packed.size());
        benchmark::DoNotOptimize(packed.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_CardCodecEncode)->Unit(benchmark::kMillisecond);

void BM_CardCodecDecode(benchmark::State& state)
{
    const QByteArray packed = CardCodec::Encode(SampleCard(kWidth, kHeight, 7));
    for (auto _ : state) {
        const QImage card = CardCodec::Decode(packed);
        benchmark::DoNotOptimize(card.constBits());
    }
}
BENCHMARK(BM_CardCodecDecode)->Unit(benchmark::kMillisecond);

} // namespace
