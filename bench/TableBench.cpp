// The virtual table with 540 cards and 50 tokens. BM_TableResetAndLayout:
// the table reset (a deck of the 540 cards, the tokens) and every card laid
// out face up ("Display deck"), with the window's scene following. And a
// stack of 100 cards on one card dragged over 100 moves, per move:
// /0 through the table (the model moves the card and its stack, the scene
// follows), /1 a bare QGraphicsScene holding the same pictures, the same
// 101 items moved directly. The ratio of the two is the table's own cost.
#include "BenchDeck.h"
#include "table/TTableSession.h"
#include "table/ui/TTableScene.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

namespace {

constexpr int kCards = 540;
constexpr int kTokens = 50;
constexpr int kStack = 100;
constexpr int kMoves = 100;

// 540 small cards built once, as the table shows them.
TBenchDeck& TableDeck()
{
    static TBenchDeck* deck = [] {
        auto* made = new TBenchDeck(QStringLiteral("CARDS=540\nCARDSIZE=2.54,3.81\nDPI=40\n"
                                                   "RECTANGLE=1-540,0.1,0.1,2.3,3.6,#203040,#F0E0C0\n"
                                                   "DECK=1-540,all,#FF0000,90\n"
                                                   "TOKEN={1D6},40,40,,,50\n"));
        made->Build();
        return made;
    }();
    return *deck;
}

bool HaveWidgets(benchmark::State& state)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    state.SkipWithError("needs a QApplication");
    return false;
}

// The table of the deck with its scene, laid out: every card face up in
// rows, then 100 of them gathered on the first one's place.
struct TLaidTable {
    TTableSession Session{TableDeck().deck.Run, TableDeck().deck.CardStore};
    TTableModel& Model = Session.Model();
    std::unique_ptr<TTableScene> Scene;

    TLaidTable()
    {
        Session.TakeScriptEntries();
        TTableGeometry view;
        view.ViewWidth = 1600;
        view.ViewHeight = 1200;
        Model.SetGeometry(view);
        Scene = std::make_unique<TTableScene>(Model);
        Model.RedrawTable();
        Model.Select(Model.DeckNamed(QStringLiteral("all")));
        Model.DisplayDeck();
    }
};

void BM_TableResetAndLayout(benchmark::State& state)
{
    if (!HaveWidgets(state))
        return;
    TLaidTable table;
    for (auto _ : state) {
        table.Model.ResetTable();
        table.Model.Select(table.Model.DeckNamed(QStringLiteral("all")));
        table.Model.DisplayDeck();
        benchmark::DoNotOptimize(table.Model.ObjectCount());
    }
    state.counters["objects"] = table.Model.ObjectCount();
}
BENCHMARK(BM_TableResetAndLayout)->Unit(benchmark::kMillisecond);

void BM_TableDragStack(benchmark::State& state)
{
    if (!HaveWidgets(state))
        return;
    TLaidTable table;
    TTableModel& model = table.Model;
    // The first 101 cards piled on the first card's place.
    std::vector<int> pile;
    for (int i = 0; i < model.ObjectCount() && int(pile.size()) <= kStack; ++i)
        if (model.Object(i).IsCard())
            pile.push_back(i);
    const QRectF spot = model.Object(pile[0]).Location;
    for (int index : pile) {
        model.Select(index);
        model.DragSelection(spot, {});
    }
    model.Options().MoveStacks = true;
    model.Options().BringToFront = false;
    model.Select(-1);
    model.MouseDown(pile[0], false, {});
    if (int(model.StackMembers().size()) != kStack) {
        state.SkipWithError("the stack was not collected");
        return;
    }

    // The bare scene: the same pictures, the same items moved.
    QGraphicsScene bare;
    std::vector<QGraphicsPixmapItem*> items;
    for (const TTableObject* object : model.DrawingOrder()) {
        auto* item = bare.addPixmap(QPixmap::fromImage(object->Picture));
        item->setPos(object->Location.topLeft());
        items.push_back(item);
    }
    std::vector<QGraphicsPixmapItem*> moving;
    for (int index : pile)
        moving.push_back(items[size_t(model.Object(index).Layer)]);

    const bool throughTable = state.range(0) == 0;
    double step = 1;
    for (auto _ : state) {
        for (int move = 0; move < kMoves; ++move) {
            const QPointF offset(step, move % 2 ? -step : step);
            if (throughTable) {
                model.DragSelection(model.Object(pile[0]).Location.translated(offset), {});
            } else {
                for (QGraphicsPixmapItem* item : moving)
                    item->setPos(item->pos() + offset);
            }
        }
        step = -step;
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
    state.counters["per_move"] =
        benchmark::Counter(double(state.iterations() * kMoves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableDragStack)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
