// Writing a card of 825 x 1125 pixels as PNG: the program's writer at its
// fast default (opaque, and with the alpha channel SAVE adds) and with a
// slow PNGCOMP setting, against Qt's writer, in the same run. The program's
// writer deflates parts of the picture on several processors: the counter
// cpu_ms_all_threads tells the work of all of them. A deck of such cards is
// written as a build writes it, taking parts of rows it has seen before,
// against the same cards each compressed afresh.
#include "SampleCard.h"
#include "SubFilteredRows.h"
#include "ProcessCpu.h"
#include "platform/PngFile.h"
#include "platform/PngPartReuse.h"
#include "toolkit/Adler32.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

#include <zlib.h>
#ifdef QUILLOR_BENCH_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

const QImage& Card()
{
    static const QImage card = SampleCard(825, 1125, 7);
    return card;
}

void Measure(benchmark::State& state, const std::function<void(QIODevice&)>& write)
{
    qint64 bytes = 0;
    const TAllThreadsCpu cpu;
    for (auto _ : state) {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        write(buffer);
        bytes = file.size();
    }
    state.counters["KB"] = double(bytes) / 1024.0;
    cpu.Report(state);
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

// Sixteen cards (premultiplied, as a build draws them) written one after
// another as a build writes them (a scope of kept parts open), or each
// compressed afresh (argument 0). Argument 1: the cards differ in their top
// part only (a title); 2: every part of every card differs from the others'
// on its last row, which a search for a kept part reads last (the most a
// search costs a deck whose cards come back now and then).
void BM_PngWriterDeck(benchmark::State& state)
{
    const int kind = int(state.range(0));
    std::vector<QImage> cards;
    for (int k = 0; k < 16; ++k) {
        QImage card = Card().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < card.height(); ++y) {
            const bool changed = kind == 2 ? y % 128 == 127 || y == card.height() - 1 : y == 60;
            if (changed)
                card.setPixel(10 + k, y, qRgb(k * 15, 255 - k * 15, 99));
        }
        cards.push_back(card);
    }
    std::optional<TPngPartReuse> scope;
    if (kind > 0)
        scope.emplace();
    TPngOptions options;
    options.Alpha = true;
    size_t next = 0;
    Measure(state, [&](QIODevice& device) { WritePng(cards[next++ % cards.size()], device, options); });
}
BENCHMARK(BM_PngWriterDeck)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The deflate step alone, on one thread, on the bytes the fast default
// deflates: the card's RGBA rows, each behind its filter byte, Sub-filtered.
// Real time on one thread, the same for both libraries; KB is the size.
const std::vector<unsigned char>& SubFilteredRows()
{
    static const std::vector<unsigned char> rows = SubFilteredRgbaRows(Card());
    return rows;
}

void BM_DeflateZlib(benchmark::State& state)
{
    const std::vector<unsigned char>& raw = SubFilteredRows();
    std::vector<unsigned char> out(compressBound(uLong(raw.size())));
    uLongf size = 0;
    for (auto _ : state) {
        size = uLongf(out.size());
        compress2(out.data(), &size, raw.data(), uLong(raw.size()), int(state.range(0)));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["KB"] = double(size) / 1024.0;
}
// Argument: the zlib level.
BENCHMARK(BM_DeflateZlib)->Arg(1)->Arg(2)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The checksum of one part the writer deflates (128 rows of the filtered
// bytes, in the processor's cache as they are when it runs), on one thread:
// the program's own on each vector path (argument 0 to 2: SSE2, AVX2,
// AVX-512), and ISA-L's (argument 3) where the benchmarks have it.
void BM_Adler32Part(benchmark::State& state)
{
    const std::vector<unsigned char>& raw = SubFilteredRows();
    const size_t part = std::min(raw.size(), size_t(128) * (size_t(Card().width()) * 4 + 1));
    const int path = int(state.range(0));
    if (path < 3)
        UseAdler32Vectors(TAdler32Vectors(path));
#ifndef QUILLOR_BENCH_ISAL
    else {
        state.SkipWithError("built without ISA-L");
        return;
    }
#endif
    uint32_t sum = 0;
    for (auto _ : state) {
#ifdef QUILLOR_BENCH_ISAL
        sum = path < 3 ? Adler32(1, raw.data(), part) : isal_adler32(1, raw.data(), part);
#else
        sum = Adler32(1, raw.data(), part);
#endif
        benchmark::DoNotOptimize(sum);
    }
    UseAdler32Vectors(TAdler32Vectors::Avx512);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(part));
}
BENCHMARK(BM_Adler32Part)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

#ifdef QUILLOR_BENCH_ISAL
void BM_DeflateIsal(benchmark::State& state)
{
    const std::vector<unsigned char>& raw = SubFilteredRows();
    const int level = int(state.range(0));
    static const uint32_t levelBuffers[] = {ISAL_DEF_LVL0_DEFAULT, ISAL_DEF_LVL1_DEFAULT, ISAL_DEF_LVL2_DEFAULT,
                                            ISAL_DEF_LVL3_DEFAULT};
    std::vector<unsigned char> levelBuffer(levelBuffers[level]);
    std::vector<unsigned char> out(raw.size() + raw.size() / 8 + 1024);
    uint32_t size = 0;
    for (auto _ : state) {
        isal_zstream stream;
        isal_deflate_init(&stream);
        stream.level = uint32_t(level);
        stream.level_buf = levelBuffer.data();
        stream.level_buf_size = uint32_t(levelBuffer.size());
        stream.gzip_flag = IGZIP_ZLIB;
        stream.end_of_stream = 1;
        stream.flush = NO_FLUSH;
        stream.next_in = const_cast<uint8_t*>(raw.data());
        stream.avail_in = uint32_t(raw.size());
        stream.next_out = out.data();
        stream.avail_out = uint32_t(out.size());
        isal_deflate_stateless(&stream);
        size = stream.total_out;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["KB"] = double(size) / 1024.0;
}
// Argument: the ISA-L level (0 to 3).
BENCHMARK(BM_DeflateIsal)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
