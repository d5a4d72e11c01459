// The text of a poker card (6.3 x 8.8 cm at 300 dots per inch): six TEXT
// lines, two of them fitted to their boxes, one turned, one outlined, with
// the FONT lines between them, run through the build's handlers on a card
// surface as the build runs them. Reported per card. Beside it the same
// text drawn plainly and fitted, to show what fitting costs.
#include "deck/TDeck.h"
#include "engine/TCardContext.h"
#include "engine/TDirectiveCall.h"
#include "engine/TEngine.h"
#include "engine/THandlerTable.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "toolkit/CommandIds.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct TLine {
    int Id;
    QString Params;
};

// One validated deck and its card surface, for every benchmark.
class TTextBench {
public:
    TTextBench()
    {
        deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
        deck.Window.SetGuiAttached(false);
        if (!engine.Validate(deck, QStringLiteral("CARDS=54\nCARDSIZE=6.3,8.8\nDPI=300\n")))
            qFatal("the bench deck is not valid");
        deck.Run.ResetDrawingState();
        surface.Begin(deck.Script().CardWidthPx, deck.Script().CardHeightPx);
    }

    // The lines on a fresh card; false when a line failed.
    bool DrawCard(const std::vector<TLine>& lines, int card)
    {
        deck.Run.ResetCardState();
        surface.Painter().fillRect(surface.Image().rect(), Qt::white);
        bool ok = true;
        for (size_t i = 0; i < lines.size(); ++i) {
            TDirectiveCall call;
            call.Id = lines[i].Id;
            call.Params = lines[i].Params;
            call.LineIndex = int(i) + 3;
            TCardContext context(engine.CardServices(), deck.Script(), deck.Run, surface, card);
            ok = DirectiveHandlers().Find(call.Id)(context, call) && ok;
        }
        return ok;
    }

    TDeck& Deck() { return deck; }

private:
    QTemporaryDir folder;
    THeadlessHost host{nullptr, false};
    TDMBase settings;
    TLog log;
    TEngine engine{log, host, settings};
    TDeck deck{TDeckEnvironment{&host, TDeckEnvironment::Snapshot(settings)}};
    TCardSurface surface;
};

TTextBench& Bench()
{
    static TTextBench bench;
    return bench;
}

const std::vector<TLine>& CardLines()
{
    static const std::vector<TLine> lines = {
        {Cmd::FONT, QStringLiteral("Arial,14,B,#202020,#FFFFFF")},
        {Cmd::TEXT, QStringLiteral("1-54,\"Werewolf of the Northern Woods\",0.3,0.3,5.7,1,center,center")},
        {Cmd::FONT, QStringLiteral("Times New Roman,28,FT,#800000")},
        {Cmd::TEXT, QStringLiteral("1-54,\"A card title far too long for its line\",0.3,1.4,5.7,1,center,center")},
        {Cmd::TEXT, QStringLiteral("1-54,\"When this card is played, every other player draws two cards and "
                                   "discards one of their choice; then the night falls again.\",0.5,2.6,5.3,3,"
                                   "left,wordwrap")},
        {Cmd::FONT, QStringLiteral("Arial,12,T,#FFFFFF")},
        {Cmd::TEXT, QStringLiteral("1-54,\"Rare\",4.4,6,1.6,0.7,center,center,30")},
        {Cmd::FONT, QStringLiteral("Arial,26,BT,#0050A0")},
        {Cmd::TEXT, QStringLiteral("1-54,\"Outlined\",0.3,6.8,5.7,1.1,center,center,0,,0.02")},
        {Cmd::FONT, QStringLiteral("DejaVu Sans,9,T,#404040")},
        {Cmd::TEXT, QStringLiteral("1-54,\"{\u00A7}/54\",4.5,8.2,1.5,0.4,right,bottom")},
    };
    return lines;
}

void BM_TextCardOfSixLines(benchmark::State& state)
{
    TTextBench& bench = Bench();
    int card = 1;
    for (auto _ : state) {
        if (!bench.DrawCard(CardLines(), card))
            state.SkipWithError("a line did not draw");
        card = card % 54 + 1;
    }
    state.counters["card"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextCardOfSixLines)->Unit(benchmark::kMillisecond);

// One body text drawn plainly, and fitted from 28 points down.
const QString kBody = QStringLiteral("1-54,\"When this card is played, every other player draws two cards and "
                                     "discards one of their choice; then the night falls again.\",0.5,2.6,5.3,3,"
                                     "left,wordwrap");

void BM_TextPlain(benchmark::State& state)
{
    const std::vector<TLine> lines = {{Cmd::FONT, QStringLiteral("Times New Roman,16,T")}, {Cmd::TEXT, kBody}};
    for (auto _ : state)
        Bench().DrawCard(lines, 1);
}
BENCHMARK(BM_TextPlain)->Unit(benchmark::kMicrosecond);

void BM_TextFitted(benchmark::State& state)
{
    const std::vector<TLine> lines = {{Cmd::FONT, QStringLiteral("Times New Roman,28,TF")}, {Cmd::TEXT, kBody}};
    for (auto _ : state)
        Bench().DrawCard(lines, 1);
    state.counters["fitted_pt"] = Bench().Deck().Run.Counters.TextFit;
}
BENCHMARK(BM_TextFitted)->Unit(benchmark::kMicrosecond);

// The same fitted text when its size was already right: only the drawing
// of the off-screen picture and one measure.
void BM_TextFittedAtItsSize(benchmark::State& state)
{
    const std::vector<TLine> lines = {{Cmd::FONT, QStringLiteral("Times New Roman,16,TF")}, {Cmd::TEXT, kBody}};
    for (auto _ : state)
        Bench().DrawCard(lines, 1);
}
BENCHMARK(BM_TextFittedAtItsSize)->Unit(benchmark::kMicrosecond);

void BM_TextTurned(benchmark::State& state)
{
    const std::vector<TLine> lines = {{Cmd::FONT, QStringLiteral("Arial,12,T")},
                                      {Cmd::TEXT, QStringLiteral("1-54,\"Rare\",4.4,6,1.6,0.7,center,center,30")}};
    for (auto _ : state)
        Bench().DrawCard(lines, 1);
}
BENCHMARK(BM_TextTurned)->Unit(benchmark::kMicrosecond);

// The card surface's fill alone, what every iteration above includes.
void BM_TextEmptyCard(benchmark::State& state)
{
    const std::vector<TLine> lines;
    for (auto _ : state)
        Bench().DrawCard(lines, 1);
}
BENCHMARK(BM_TextEmptyCard)->Unit(benchmark::kMicrosecond);

} // namespace
