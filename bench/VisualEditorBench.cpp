// Opening the visual editor on a section of 60 objects (the window made, the
// work area prepared, the section read and every object drawn by the
// build's handlers into its layer), and the layers alone, against building
// the same lines as one card of a deck. Each reports the time per object (items per second); the
// ratio of the two is what the editor adds to drawing each line once. Both
// draw a poker card at 300 dpi (744 x 1039 pixels) and run on this thread
// in turn.
#include "BenchDeck.h"

#include "deck/VisualBlocks.h"
#include "editors/TLayeredView.h"
#include "editors/TfrmVisual.h"
#include "visual/VisualRenderer.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QListWidget>
#include <QMouseEvent>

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

// The editor given the deck and the section, as the main window gives them:
// the card's size, count and labels come from the deck.
void OpenOn(TfrmVisual& editor, TBenchDeck& bench)
{
    editor.SetEngine(&bench.engine);
    editor.SetDeck(&bench.deck);
    editor.SetCurrentCard(1);
    editor.PrepareWorkArea();
    editor.LoadVisualSection(bench.deck.Script().GetVisualSection(Script().split(QLatin1Char('\n')), 0));
}

void BM_VisualEditorOpen(benchmark::State& state)
{
    TBenchDeck bench(Script());
    for (auto _ : state) {
        TfrmVisual editor;
        OpenOn(editor, bench);
        benchmark::DoNotOptimize(editor.CommandList().count());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VisualEditorOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of the opening that grows with the objects, without the window:
// the editor's copy of the deck, its renderer and every object's layer, at
// the card's own pixel size.
void BM_VisualLayersDrawn(benchmark::State& state)
{
    TBenchDeck bench(Script());
    TVisualCard card = VisualCardOf(bench.deck);
    card.WorkWidth = bench.deck.Script().CardWidthPx;
    card.WorkHeight = bench.deck.Script().CardHeightPx;
    TVisualModel model(card);
    model.Load(bench.deck.Script().GetVisualSection(Script().split(QLatin1Char('\n')), 0).split(QLatin1Char('\n')));
    for (auto _ : state) {
        const std::unique_ptr<TDeck> drawDeck = VisualEditorDeck(bench.deck);
        TVisualRenderer renderer(bench.engine, *drawDeck);
        int layers = 0;
        for (const TVisualObject& object : model.Objects())
            layers += renderer.RenderObject(model, object.Id).has_value();
        benchmark::DoNotOptimize(layers);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VisualLayersDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VisualSectionBuiltAsOneCard(benchmark::State& state)
{
    TBenchDeck bench(Script());
    for (auto _ : state)
        bench.Build();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VisualSectionBuiltAsOneCard)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Dragging: a press on one object, 100 mouse moves and the release, in the
// editor on the same 60 objects (each move placing the object through the
// visual model and its layer following; the release drawing it again),
// against a QGraphicsView moving a plain movable item among 60 items by the
// same events. Both report the time per move.
namespace {

constexpr int kMoves = 100;

void SendDrag(QWidget* viewport, QPoint from)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QPoint at = from;
    for (int k = 1; k <= kMoves; ++k) {
        at = from + QPoint(k % 50, k / 2);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

} // namespace

void BM_VisualEditorDrag(benchmark::State& state)
{
    TBenchDeck bench(Script());
    TfrmVisual editor;
    editor.resize(1180, 820);
    OpenOn(editor, bench);
    editor.show();
    QApplication::processEvents();
    TLayeredView& view = editor.WorkView();
    // The first rectangle, at the top left of the card.
    const int id = editor.Model().Objects()[0].Id;
    for (auto _ : state) {
        state.PauseTiming();
        // The object back where it was (the press made an undo step).
        if (editor.Model().CanUndo())
            editor.Action(QStringLiteral("actUndo"))->trigger();
        editor.ClearSelection();
        const QRectF place = view.LayerPlace(id);
        const QPoint from = view.mapFromScene(place.center());
        state.ResumeTiming();
        SendDrag(view.viewport(), from);
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_VisualEditorDrag)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GraphicsViewDragPlainItem(benchmark::State& state)
{
    QGraphicsScene scene(0, 0, 744, 1039);
    QGraphicsRectItem* first = nullptr;
    for (int k = 0; k < kObjects; ++k) {
        auto* item = scene.addRect(QRectF((k % 6) * 110 + 15, (k / 6) * 90 + 20, 100, 80), QPen(Qt::black), QBrush(Qt::red));
        item->setFlag(QGraphicsItem::ItemIsMovable);
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        item->setZValue(k + 1);
        if (!first)
            first = item;
    }
    QGraphicsView view(&scene);
    view.resize(900, 800);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        first->setPos(0, 0);
        const QPoint from = view.mapFromScene(first->sceneBoundingRect().center());
        state.ResumeTiming();
        SendDrag(view.viewport(), from);
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_GraphicsViewDragPlainItem)->Unit(benchmark::kMillisecond)->UseRealTime();
