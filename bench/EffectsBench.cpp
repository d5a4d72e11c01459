// COLORCHANGE's pixel effects on an 825 x 1125 rectangle, each against the
// same operation written here as a plain loop over QImage scan lines (blur,
// posterize with dither, pixel sort); and LOADPDF of one page on 540 cards,
// whose page is rendered once, against a bare QPainter::drawImage of the
// rendered page.
#include "BenchDeck.h"

#include "images/ImageCompositor.h"
#include "images/PictureDecoders.h"
#include "images/PixelEffects.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kWidth = 825;
constexpr int kHeight = 1125;

const QImage& Picture()
{
    static const QImage picture = [] {
        QImage p(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < p.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(p.scanLine(y));
            for (int x = 0; x < p.width(); ++x)
                row[x] = qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) & 0xFF);
        }
        return p;
    }();
    return picture;
}

TEffectArea Whole() { return {0, 0, kWidth - 1, kHeight - 1, 0, nullptr}; }

int Channel(quint32 p, int k) { return int((p >> (16 - 8 * k)) & 0xFF); }

// ---- Blur ----

void BM_BlurArea(benchmark::State& state)
{
    QImage image = Picture();
    for (auto _ : state) {
        BlurArea(image, Whole(), 1, QString());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlurArea)->Unit(benchmark::kMillisecond);

// The 5 x 5 mean of each pixel away from the two outer rows and columns,
// read from a copy.
void BM_BlurPlainLoop(benchmark::State& state)
{
    QImage image = Picture();
    for (auto _ : state) {
        const QImage copy = image.copy();
        for (int y = 2; y < kHeight - 2; ++y) {
            auto* out = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 2; x < kWidth - 2; ++x) {
                int sum[3] = {0, 0, 0};
                for (int dy = -2; dy <= 2; ++dy) {
                    const auto* in = reinterpret_cast<const quint32*>(copy.constScanLine(y + dy));
                    for (int dx = -2; dx <= 2; ++dx)
                        for (int k = 0; k < 3; ++k)
                            sum[k] += Channel(in[x + dx], k);
                }
                out[x] = qRgb(sum[0] / 25, sum[1] / 25, sum[2] / 25);
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlurPlainLoop)->Unit(benchmark::kMillisecond);

// ---- Posterize with dither ----

void BM_PosterizeDither(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = Picture();
        state.ResumeTiming();
        PosterizeArea(image, Whole(), 4, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PosterizeDither)->Unit(benchmark::kMillisecond);

// Four levels with Floyd-Steinberg over an error store of the whole picture.
void BM_PosterizeDitherPlainLoop(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = Picture();
        state.ResumeTiming();
        const double step = 255.0 / 3;
        std::vector<double> errors(size_t(kWidth) * kHeight * 3, 0.0);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                int q[3];
                for (int k = 0; k < 3; ++k) {
                    const size_t at = (size_t(y) * kWidth + size_t(x)) * 3 + size_t(k);
                    const int v = std::clamp(int(std::nearbyint(Channel(row[x], k) + errors[at])), 0, 255);
                    q[k] = int(std::nearbyint(step * std::nearbyint(v / step)));
                    const double e = v - q[k];
                    if (x + 1 < kWidth)
                        errors[at + 3] += e * 7 / 16;
                    if (y + 1 < kHeight) {
                        const size_t below = at + size_t(kWidth) * 3;
                        if (x > 0)
                            errors[below - 3] += e * 3 / 16;
                        errors[below] += e * 5 / 16;
                        if (x + 1 < kWidth)
                            errors[below + 3] += e / 16;
                    }
                }
                row[x] = qRgb(q[0], q[1], q[2]);
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PosterizeDitherPlainLoop)->Unit(benchmark::kMillisecond);

// ---- Pixel sort ----

void BM_PixelSort(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = Picture();
        state.ResumeTiming();
        PixelSortArea(image, 0, 0, kWidth - 1, kHeight - 1, 20, 80, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PixelSort)->Unit(benchmark::kMillisecond);

// Each run of pixels within the brightness window sorted on the scan line.
void BM_PixelSortPlainLoop(benchmark::State& state)
{
    const auto largest = [](quint32 p) { return std::max({Channel(p, 0), Channel(p, 1), Channel(p, 2)}); };
    const auto within = [&](quint32 p) {
        const double b = largest(p) * 100.0 / 255;
        return b >= 20 && b <= 80;
    };
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = Picture();
        state.ResumeTiming();
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            int x = 0;
            while (x < kWidth) {
                if (!within(row[x])) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < kWidth && within(row[x]))
                    ++x;
                std::stable_sort(row + start, row + x, [&](quint32 a, quint32 b) { return largest(a) < largest(b); });
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PixelSortPlainLoop)->Unit(benchmark::kMillisecond);

// ---- LOADPDF ----

// A page of 2.75 x 3.75 inches (825 x 1125 pixels at 300 dpi) with a few
// shapes and a line of text.
const QString& PdfFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("page.pdf"));
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QSizeF(2.75 * 72, 3.75 * 72), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        const int w = writer.width();
        const int h = writer.height();
        painter.fillRect(QRect(0, 0, w, h), QColor(240, 230, 200));
        painter.setBrush(QColor(200, 40, 40));
        painter.drawEllipse(QRect(w / 8, h / 8, w * 3 / 4, w * 3 / 4));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 18));
        painter.drawText(QRect(0, h * 3 / 4, w, h / 8), Qt::AlignCenter, QStringLiteral("Quillor"));
        return file;
    }();
    return path;
}

QString CardsScript(bool withPage)
{
    QString script = QStringLiteral("CARDS=540\nCARDSIZE=6.985,9.525\nDPI=300\nBORDER=NONE\n");
    if (withPage)
        script += QStringLiteral("LOADPDF=1-540,\"%1\",0,0,100%,100%,1,300\n").arg(PdfFile());
    return script;
}

// The build's time per card, with and without the LOADPDF line, and the
// time of the LOADPDF lines alone per card (the build's own measure of each
// directive, written to its log in milliseconds).
void BuildCards(benchmark::State& state, bool withPage)
{
    TBenchDeck bench(CardsScript(withPage));
    bench.log.SetEnabled(true);
    double directiveMs = 0;
    for (auto _ : state) {
        const qsizetype before = bench.log.History().size();
        bench.Build();
        for (const QString& line : bench.log.History().mid(before)) {
            if (!line.startsWith(QLatin1String("LOADPDF ")))
                continue;
            const QStringList parts = line.mid(8, 12).split(QLatin1Char(':'));
            if (parts.size() == 4)
                directiveMs += ((parts[0].toDouble() * 60 + parts[1].toDouble()) * 60 + parts[2].toDouble()) * 1000
                    + parts[3].toDouble();
        }
    }
    const double cards = double(state.iterations()) * 540;
    state.counters["per_card"] = benchmark::Counter(cards, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (withPage)
        state.counters["loadpdf_us_per_card"] = directiveMs * 1000 / cards;
}
void BM_LoadPdf540Cards(benchmark::State& state) { BuildCards(state, true); }
BENCHMARK(BM_LoadPdf540Cards)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_Plain540Cards(benchmark::State& state) { BuildCards(state, false); }
BENCHMARK(BM_Plain540Cards)->Unit(benchmark::kMillisecond)->Iterations(3);

// Rendering the page once (what each build of the deck does first).
void BM_RenderPdfPage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderPdfPage(PdfFile(), 1, 300));
}
BENCHMARK(BM_RenderPdfPage)->Unit(benchmark::kMillisecond);

// The rendered page drawn onto a card with a bare QPainter.
void BM_DrawRenderedPage(benchmark::State& state)
{
    const QImage page = RenderPdfPage(PdfFile(), 1, 300).Pixels;
    QImage card(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&card);
        painter.drawImage(QRect(0, 0, kWidth, kHeight), page);
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawRenderedPage)->Unit(benchmark::kMicrosecond);

// The same page through the image compositor, as LOADPDF draws it.
void BM_ComposeRenderedPage(benchmark::State& state)
{
    const QImage page = RenderPdfPage(PdfFile(), 1, 300).Pixels;
    QImage card(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::white);
    TImageDraw draw;
    InitDrawParams(draw.Draw);
    draw.SrcRect = {0, 0, page.width(), page.height()};
    draw.DestRect = {0, 0, kWidth, kHeight};
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawImage(card, page, draw, TPictureOptions()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeRenderedPage)->Unit(benchmark::kMicrosecond);

} // namespace
