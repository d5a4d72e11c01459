// Drawing a 600 x 400 picture onto an 825 x 1125 card through the image
// compositor (plain, at an alpha level, through a PNG mask, stretched, a
// picture with transparency of its own, and that picture's prepared copy as
// the picture lines draw it card after card), against a bare QPainter
// drawImage of the same picture. Both sides run on this thread and report
// real time (Qt may hand parts of a draw to its own threads).
#include "BenchPictures.h"
#include "images/ImageCompositor.h"
#include "images/PngBridge.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const QImage& Picture()
{
    static const QImage picture = [] {
        QImage p(600, 400, QImage::Format_RGB32);
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                p.setPixel(x, y, qRgb(x % 256, (y * 3) % 256, (x ^ y) & 0xFF));
        return p;
    }();
    return picture;
}

const QImage& AlphaPicture()
{
    static const QImage picture = BenchCutout();
    return picture;
}

QImage Card()
{
    QImage card(825, 1125, QImage::Format_ARGB32_Premultiplied);
    card.fill(qRgb(240, 235, 220));
    return card;
}

// A 600 x 400 mask whose alpha falls from left to right.
const QString& MaskFile()
{
    static const QString path = [] {
        QImage mask(600, 400, QImage::Format_ARGB32);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                mask.setPixel(x, y, qRgba(255, 255, 255, 255 - x * 255 / 599));
        const QString file = QDir::temp().filePath(QStringLiteral("quillor_bench_mask.png"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(Bitmap32ToPngObject(mask, false, true, 0, 6, 0));
        return file;
    }();
    return path;
}

TImageDraw Request(int width, int height)
{
    TImageDraw draw;
    InitDrawParams(draw.Draw);
    draw.SrcRect = {0, 0, 600, 400};
    draw.DestRect = {100, 200, 100 + width, 200 + height};
    return draw;
}

void Compose(benchmark::State& state, const TImageDraw& draw, const TPictureOptions& options)
{
    QImage card = Card();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawImageEx(card, Picture(), draw, options));
        benchmark::ClobberMemory();
    }
}

void BM_ComposePlain(benchmark::State& state) { Compose(state, Request(600, 400), TPictureOptions()); }
BENCHMARK(BM_ComposePlain)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ComposeAlpha(benchmark::State& state)
{
    TImageDraw draw = Request(600, 400);
    draw.Draw.StartAlpha = 128;
    Compose(state, draw, TPictureOptions());
}
BENCHMARK(BM_ComposeAlpha)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ComposeMask(benchmark::State& state)
{
    TPictureOptions options;
    options.EditStyle().ImageFilterMask = MaskFile();
    Compose(state, Request(600, 400), options);
}
BENCHMARK(BM_ComposeMask)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ComposeStretchedLinear(benchmark::State& state) { Compose(state, Request(700, 466), TPictureOptions()); }
BENCHMARK(BM_ComposeStretchedLinear)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ComposeAlphaPicture(benchmark::State& state)
{
    QImage card = Card();
    const TImageDraw draw = Request(600, 400);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawImage32(card, AlphaPicture(), draw, TPictureOptions()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeAlphaPicture)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The picture with transparency as the picture lines draw it on every card
// after the first: from its prepared copy.
void BM_ComposeAlphaPicturePrepared(benchmark::State& state)
{
    QImage card = Card();
    const TSolidPicture prepared = PrepareSolidPicture(AlphaPicture(), 255);
    for (auto _ : state) {
        DrawSolidPicture(card, prepared, QPoint(100, 200));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeAlphaPicturePrepared)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same pictures through a painter kept open on the card, as the build keeps one.
void Paint(benchmark::State& state, double opacity, bool stretched)
{
    QImage card = Card();
    QPainter painter(&card);
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, stretched);
    for (auto _ : state) {
        if (stretched)
            painter.drawImage(QRect(100, 200, 700, 466), Picture());
        else
            painter.drawImage(QPoint(100, 200), Picture());
        benchmark::ClobberMemory();
    }
}

void BM_QPainterDrawImage(benchmark::State& state) { Paint(state, 1.0, false); }
BENCHMARK(BM_QPainterDrawImage)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_QPainterDrawImageOpacity(benchmark::State& state) { Paint(state, 0.5, false); }
BENCHMARK(BM_QPainterDrawImageOpacity)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_QPainterDrawImageSmoothStretched(benchmark::State& state) { Paint(state, 1.0, true); }
BENCHMARK(BM_QPainterDrawImageSmoothStretched)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_QPainterDrawImageAlphaPicture(benchmark::State& state)
{
    QImage card = Card();
    QPainter painter(&card);
    for (auto _ : state) {
        painter.drawImage(QPoint(100, 200), AlphaPicture());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_QPainterDrawImageAlphaPicture)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
