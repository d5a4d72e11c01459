// Writing a deck of 540 poker cards (9 a page, 60 pages of A4, crop marks)
// as a PDF file, against a bare PDF writer that draws the same card
// pictures from the same store at the same places. Both report the time
// per page; their ratio is what the layout, the decorations and the
// finishing with qpdf add.
#include "deck/TDeck.h"
#include "output/PagePainter.h"
#include "output/PdfExport.h"
#include "output/TPageReport.h"
#include "support/ScriptKey.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCards = 540;
constexpr int kPages = 60;

// A card with a little of everything a real one has: a background, a
// shape, a line of text.
QImage MakeCard(int num, int width, int height)
{
    QImage card(width, height, QImage::Format_RGB32);
    card.fill(QColor::fromHsv((num * 37) % 360, 120, 230));
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((num * 53) % 360, 200, 180));
    painter.drawEllipse(QRect(width / 6, height / 5, width * 2 / 3, height / 2));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
    painter.drawText(QRect(0, height * 3 / 4, width, height / 4), Qt::AlignCenter, QString::number(num));
    return card;
}

TDeck& BenchDeck()
{
    static TDeck* deck = [] {
        static TDeck d;
        d.Window.SetGuiAttached(false);
        d.EditScript(TestKey()).CardCount = kCards;
        d.EditScript(TestKey()).CardWidth = 6.3;
        d.EditScript(TestKey()).CardHeight = 8.8;
        d.EditScript(TestKey()).BorderGuideType = kGuideMark;
        d.EditScript(TestKey()).ComputePixelSizes();
        for (int num = 1; num <= kCards; ++num)
            d.CardStore.StoreCard(num, MakeCard(num, d.Script().CardWidthPx, d.Script().CardHeightPx));
        return &d;
    }();
    return *deck;
}

void BM_DeckPdfPerPage(benchmark::State& state)
{
    TDeck& deck = BenchDeck();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("deck.pdf"));
    for (auto _ : state) {
        const TPageReport report(deck);
        if (report.PageCount() != kPages || !ExportPdf(report, file, TPdfOptions()))
            state.SkipWithError("the deck was not written");
    }
    state.counters["page"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeckPdfPerPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BarePdfWriterPerPage(benchmark::State& state)
{
    TDeck& deck = BenchDeck();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(1200);
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::LosslessImageRendering);
        const double scale = ScaleForDpi(1200);
        for (int num = 1; num <= kCards; ++num) {
            const int slot = (num - 1) % 9;
            if (slot == 0 && num > 1)
                writer.newPage();
            if (slot == 0) {
                painter.resetTransform();
                painter.scale(scale, scale);
            }
            painter.drawImage(QRectF(10000 + 63000 * (slot % 3), 10000 + 88000 * (slot / 3), 63000, 88000),
                              deck.CardStore.Card(num));
        }
        painter.end();
    }
    state.counters["page"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BarePdfWriterPerPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
