// A poker card (744 x 1039 pixels at 300 dpi) with 100 icons from 6 PNG
// files laid out in a 10 x 10 grid by one ICONS line, built through the
// engine for a deck of 54 cards (ICON definitions, the grid cells, the
// shared picture cache, the compositor), against a bare QPainter program
// that draws the same pre-decoded icons at the same places. Each reports
// the time per card; their ratio is what the build adds. Both run on this
// thread and report real time (Qt may hand parts of a draw to its own
// threads, which a count of this thread's CPU time would miss).
#include "BenchPictures.h"
#include "engine/TEngine.h"
#include "images/PngBridge.h"
#include "output/CoreInit.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "deck/TDeck.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kCards = 54;
constexpr int kCardWidth = 744;
constexpr int kCardHeight = 1039;
constexpr int kIcons = 6;
// 0.53 cm at 300 dpi, from 0.5 cm (59 pixels).
constexpr int kCell = 63;
constexpr int kOrigin = 59;

struct TIconFiles {
    QTemporaryDir Folder;
    std::array<QImage, kIcons> Icons;

    TIconFiles()
    {
        for (int i = 0; i < kIcons; ++i) {
            Icons[size_t(i)] = BenchIcon(i * 60);
            SaveBitmap32AsPng(Icons[size_t(i)], true, 0, Folder.filePath(QStringLiteral("icon%1.png").arg(i)), 6, 0);
        }
    }
};

TIconFiles& Files()
{
    static TIconFiles* files = new TIconFiles;
    return *files;
}

QString Keys()
{
    QString keys;
    for (int i = 0; i < 100; ++i)
        keys += QChar(u'A' + i % kIcons);
    return keys;
}

void BM_IconsCardBuild(benchmark::State& state)
{
    TIconFiles& files = Files();
    QuillorCoreInit();
    THeadlessHost host{nullptr};
    TDMBase settings;
    TLog log;
    log.SetEnabled(false);
    TEngine engine{log, host, settings};
    TDeck deck{TDeckEnvironment{&host, TDeckEnvironment::Snapshot(settings)}};
    deck.SetFileName(files.Folder.filePath(QStringLiteral("deck.qlr")));
    deck.Window.SetGuiAttached(false);
    QString script = QStringLiteral("CARDS=%1\nCARDSIZE=6.3,8.8\nDPI=300\nBORDER=NONE\nSTORE=1-%1,OFF\n").arg(kCards);
    for (int i = 0; i < kIcons; ++i)
        script += QStringLiteral("ICON=1-%1,%2,icon%3.png\n").arg(kCards).arg(QChar(u'A' + i)).arg(i);
    script += QStringLiteral("ICONS=1-%1,%2,0.5,0.5,5.3,5.3,0.53,0.53,0,N,LEFT,TOP\n").arg(kCards).arg(Keys());
    if (!engine.Validate(deck, script)) {
        state.SkipWithError("the deck is not valid");
        return;
    }
    TBuildRequest request;
    request.FromMainWindow = false;
    request.First = 1;
    request.Last = kCards;
    for (auto _ : state)
        engine.Build(deck, request);
    state.SetItemsProcessed(state.iterations() * kCards);
    state.counters["per card"] = benchmark::Counter(double(state.iterations()) * kCards,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IconsCardBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same card by hand: the pre-decoded icons drawn with smooth scaling
// into the 10 x 10 cells.
void BM_IconsCardBareQPainter(benchmark::State& state)
{
    TIconFiles& files = Files();
    for (auto _ : state) {
        for (int card = 0; card < kCards; ++card) {
            QImage surface(kCardWidth, kCardHeight, QImage::Format_ARGB32_Premultiplied);
            surface.fill(Qt::white);
            QPainter painter(&surface);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            for (int i = 0; i < 100; ++i)
                painter.drawImage(QRect(kOrigin + (i % 10) * kCell, kOrigin + (i / 10) * kCell, kCell, kCell),
                                  files.Icons[size_t(i % kIcons)]);
            painter.end();
            benchmark::DoNotOptimize(surface.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCards);
    state.counters["per card"] = benchmark::Counter(double(state.iterations()) * kCards,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IconsCardBareQPainter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
