// Writing a card of 825 x 1125 pixels as PNG: the program's writer at its
// fast default (opaque, and with the alpha channel SAVE adds) against Qt's
// writer, in the same run.
#include "SampleCard.h"
#include "platform/PngFile.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

#include <ctime>

namespace {

// CPU time of the whole process, helpers included, in milliseconds.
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

void BM_PngWriterFastDefault(benchmark::State& state)
{
    TPngOptions options;
    options.Alpha = state.range(0) != 0;
    options.Dpi = 300;
    qint64 bytes = 0;
    const double start = ProcessCpuMs();
    for (auto _ : state) {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        WritePng(Card(), buffer, options);
        bytes = file.size();
    }
    state.counters["KB"] = double(bytes) / 1024.0;
    state.counters["cpu_ms_all_threads"] = (ProcessCpuMs() - start) / double(state.iterations());
}
// Argument 1: with the alpha channel.
BENCHMARK(BM_PngWriterFastDefault)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngWriterLevel6Paeth(benchmark::State& state)
{
    TPngOptions options;
    options.Level = 6;
    options.Filter = TPngFilter::Paeth;
    qint64 bytes = 0;
    const double start = ProcessCpuMs();
    for (auto _ : state) {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        WritePng(Card(), buffer, options);
        bytes = file.size();
    }
    state.counters["KB"] = double(bytes) / 1024.0;
    state.counters["cpu_ms_all_threads"] = (ProcessCpuMs() - start) / double(state.iterations());
}
BENCHMARK(BM_PngWriterLevel6Paeth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngWriterQt(benchmark::State& state)
{
    qint64 bytes = 0;
    const double start = ProcessCpuMs();
    for (auto _ : state) {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        Card().save(&buffer, "PNG");
        bytes = file.size();
    }
    state.counters["KB"] = double(bytes) / 1024.0;
    state.counters["cpu_ms_all_threads"] = (ProcessCpuMs() - start) / double(state.iterations());
}
BENCHMARK(BM_PngWriterQt)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
