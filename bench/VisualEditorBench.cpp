// Opening the visual editor on a section of 60 objects (the window made, the
// work area prepared, the section read and every object drawn by the
// build's handlers into its layer), against building the same lines as one
// card of a deck. Each reports the time per object (items per second); the
// ratio of the two is what the editor adds to drawing each line once. Both
// draw a poker card at 300 dpi (744 x 1039 pixels) and run on this thread
// in turn.
#include "BenchDeck.h"

#include "deck/VisualBlocks.h"
#include "editors/TfrmVisual.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kObjects = 60;

// Rectangles, ellipses, rounded boxes, stars, lines and texts over the
// card, with an EDGE and a FONT the later ones are drawn with.
QString Section()
{
    QString lines;
    for (int k = 0; k < kObjects; ++k) {
        const int x = (k % 6) * 15 + 2;
        const int y = (k / 6) * 9 + 2;
        const QString place = QStringLiteral("%1%,%2%,14%,8%").arg(x).arg(y);
        switch (k % 6) {
        case 0: lines += QStringLiteral("RECTANGLE=1,") + place + QStringLiteral(",#C62828,#FFCDD2,0.05\n"); break;
        case 1: lines += QStringLiteral("ELLIPSE=1,") + place + QStringLiteral(",#1565C0,#BBDEFB,0.05\n"); break;
        case 2: lines += QStringLiteral("ROUNDRECT=1,") + place + QStringLiteral(",#2E7D32,#C8E6C9,0.05\n"); break;
        case 3: lines += QStringLiteral("STAR=1,") + place + QStringLiteral(",5,0,50,#F9A825,#FFF59D\n"); break;
        case 4: lines += QStringLiteral("LINE=1,") + place + QStringLiteral(",#000000,0.05\n"); break;
        default: lines += QStringLiteral("TEXT=1,\"Line %1\",").arg(k) + place + QStringLiteral(",CENTER\n"); break;
        }
        if (k == 20)
            lines += QStringLiteral("EDGE=1,DASH\n");
        if (k == 2)
            lines += QStringLiteral("FONT=DejaVu Sans,10,BT,#000000\n");
    }
    return lines;
}

QString Script()
{
    return QStringLiteral("CARDS=1\nCARDSIZE=6.3,8.8\nDPI=300\nVISUAL=\n") + Section() + QStringLiteral("ENDVISUAL\n");
}

void BM_VisualEditorOpen(benchmark::State& state)
{
    TBenchDeck bench(Script());
    const QString section = bench.deck.Script().GetVisualSection(Script().split(QLatin1Char('\n')), 0);
    const TDeckScript& script = bench.deck.Script();
    for (auto _ : state) {
        TfrmVisual editor;
        editor.SetEngine(&bench.engine);
        editor.SetDeck(&bench.deck);
        editor.SetCardWidth(6.3);
        editor.SetCardHeight(8.8);
        editor.SetCardPixelWidth(script.CardWidthPx);
        editor.SetCardPixelHeight(script.CardHeightPx);
        editor.SetCardCount(1);
        editor.SetCurrentCard(1);
        editor.PrepareWorkArea({}, {});
        editor.LoadVisualSection(section);
        benchmark::DoNotOptimize(editor.CommandList().count());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VisualEditorOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VisualSectionBuiltAsOneCard(benchmark::State& state)
{
    TBenchDeck bench(Script());
    for (auto _ : state)
        bench.Build();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VisualSectionBuiltAsOneCard)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
