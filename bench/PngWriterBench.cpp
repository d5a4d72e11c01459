// Writing a card of 825 x 1125 pixels as PNG: the program's writer at its
// fast default (opaque, and with the alpha channel SAVE adds) and with a
// slow PNGCOMP setting, against Qt's writer, in the same run. The program's
// writer deflates parts of the picture on several processors: the counter
// cpu_ms_all_threads tells the work of all of them.
#include "SampleCard.h"
#include "platform/PngFile.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

#include <ctime>
#include <functional>

namespace {

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

const QImage& Card()
{
    static const QImage card = SampleCard(825, 1125, 7);
    return card;
}

void Measure(benchmark::State& state, const std::function<void(QIODevice&)>& write)
{
    qint64 bytes = 0;
    const double start = ProcessCpuMs();
    for (auto _ : state) {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        write(buffer);
        bytes = file.size();
    }
    state.counters["KB"] = double(bytes) / 1024.0;
    state.counters["cpu_ms_all_threads"] = (ProcessCpuMs() - start) / double(state.iterations());
}

void BM_PngWriterFastDefault(benchmark::State& state)
{
    TPngOptions options;
    options.Alpha = state.range(0) != 0;
    options.Dpi = 300;
    Measure(state, [&](QIODevice& device) { WritePng(Card(), device, options); });
}
// Argument 1: with the alpha channel.
BENCHMARK(BM_PngWriterFastDefault)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngWriterLevel6Paeth(benchmark::State& state)
{
    TPngOptions options;
    options.Level = 6;
    options.Filter = TPngFilter::Paeth;
    Measure(state, [&](QIODevice& device) { WritePng(Card(), device, options); });
}
BENCHMARK(BM_PngWriterLevel6Paeth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngWriterQt(benchmark::State& state)
{
    Measure(state, [](QIODevice& device) { Card().save(&device, "PNG"); });
}
BENCHMARK(BM_PngWriterQt)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
