// An HTML text on a poker card (6.3 x 8.8 cm at 300 dots per inch): three
// paragraphs with two font tags and one inline picture, drawn by HTMLTEXT
// through the in-process engine as the build runs it, per card. Beside it
// the engine alone laying out and painting the same finished document, and
// the document builder alone, so that what the directive adds shows; the
// engine and the card's text also with each layout engine A can use
// (litehtml, its own, and QTextDocument). Engine E (the kept chromium) per
// card against a fresh chromium screenshot per card and against engine A;
// fitted cards with and without the stores that start later cards near the
// answer; nested tables drawn, or refused past their bound.
#include "deck/TDeck.h"
#include "engine/TCardContext.h"
#include "engine/TDirectiveCall.h"
#include "engine/TEngine.h"
#include "engine/THandlerTable.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "platform/ChromiumBrowser.h"
#include "platform/OutsideProgram.h"
#include "text/html/HtmlBrowserEngines.h"
#include "text/html/HtmlEngine.h"
#include "text/html/HtmlEngineCall.h"
#include "text/html/HtmlText.h"
#include "toolkit/CommandIds.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct TLine {
    int Id;
    QString Params;
};

const QString kText = QStringLiteral(
    "<title>The Werewolf</title><br>At night the werewolf wakes and chooses a (moon) victim among the "
    "villagers.<br>In the morning the village votes: <rule>a player voted out leaves the game</rule> and "
    "shows the card.");

class THtmlBench {
public:
    THtmlBench()
    {
        deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
        deck.Window.SetGuiAttached(false);
        QImage moon(64, 64, QImage::Format_RGB32);
        moon.fill(Qt::darkBlue);
        moon.save(folder.filePath(QStringLiteral("moon.png")));
        Revalidate();
    }

    // The engine takes the settings in with a validation: a benchmark that
    // changes one validates again.
    void Revalidate()
    {
        if (!engine.Validate(deck, QStringLiteral("CARDS=54\nCARDSIZE=6.3,8.8\nDPI=300\n")))
            qFatal("the bench deck is not valid");
        deck.Run.ResetDrawingState();
        surface.Begin(deck.Script().CardWidthPx, deck.Script().CardHeightPx);
    }

    bool Run(const std::vector<TLine>& lines, int card)
    {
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

    // The card's lines, its HTMLTEXT with these flags (and main font tag).
    bool DrawCard(int card, const QString& flags = QStringLiteral("A"), const QString& font = QString())
    {
        deck.Run.ResetCardState();
        surface.Painter().fillRect(surface.Image().rect(), Qt::white);
        return Run({{Cmd::HTMLFONT, QStringLiteral("title,Arial,14,B,#802020,center")},
                    {Cmd::HTMLFONT, QStringLiteral("rule,Times New Roman,10,I,#202080")},
                    {Cmd::HTMLFONT, QStringLiteral("body,Arial,40")},
                    {Cmd::HTMLIMAGE, QStringLiteral("1-54,(moon),moon.png,0.6,0.6")},
                    {Cmd::HTMLTEXT, QStringLiteral("1-54,\"") + kText + QStringLiteral("\",0.5,0.5,5.3,7.8,#FFFFFF,0,")
                                        + flags + QStringLiteral(",,") + font}},
                   card);
    }
    TDMBase& Settings() { return settings; }

    // The request of the card's HTMLTEXT line (its rectangle is 626 pixels
    // wide), after the card's HTMLFONT and HTMLIMAGE lines ran.
    THtmlDocumentRequest CardRequest()
    {
        DrawCard(1);
        THtmlDocumentRequest request;
        request.LayoutWidth = 626;
        return request;
    }

    // The finished document of the card's HTMLTEXT line.
    QString Document()
    {
        DrawCard(1);
        THtmlDocumentRequest request;
        request.LayoutWidth = surface.Image().width();
        return HtmlBodyForEngineA(BuildHtmlDocument(deck.Run, kText, request), QStringLiteral("#FFFFFF"));
    }

    TDeck deck{TDeckEnvironment{&host, TDeckEnvironment::Snapshot(settings)}};
    TCardSurface surface;

private:
    QTemporaryDir folder;
    THeadlessHost host{nullptr, false};
    TDMBase settings;
    TLog log;
    TEngine engine{log, host, settings};
};

THtmlBench& Bench()
{
    static THtmlBench bench;
    return bench;
}

void BM_HtmlTextCard(benchmark::State& state)
{
    THtmlBench& bench = Bench();
    int card = 1;
    for (auto _ : state) {
        if (!bench.DrawCard(card))
            state.SkipWithError("a line failed");
        card = card % 54 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HtmlTextCard)->Unit(benchmark::kMillisecond);

// The layout of argument 0 (litehtml, engine A's) or 1 (QTextDocument).
THtmlLayout LayoutOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? THtmlLayout::Litehtml : THtmlLayout::TextDocument;
}

// The engine alone: the same document laid out and painted at the same size,
// with each layout.
void BM_HtmlEngineAlone(benchmark::State& state)
{
    THtmlBench& bench = Bench();
    const QString document = bench.Document();
    const int width = 5.3 / 2.54 * 300;
    const int height = 7.8 / 2.54 * 300;
    const THtmlLayout layout = LayoutOf(state);
    for (auto _ : state) {
        const QImage painted =
            PaintHtmlDocument(document, width, height, HtmlCanvasScale(1, 0), 0xFFFFFF, nullptr, layout);
        benchmark::DoNotOptimize(painted.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HtmlEngineAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A card's HTML text with each layout: the document built, laid out,
// painted and laid onto the card by the compositor (what HTMLTEXT does
// besides reading its line).
void BM_HtmlCardWithLayout(benchmark::State& state)
{
    THtmlBench& bench = Bench();
    const THtmlDocumentRequest request = bench.CardRequest();
    THtmlRender render;
    render.DestRect = TRect{59, 59, 685, 980};
    render.Width = 626;
    render.Height = 921;
    render.Layout = LayoutOf(state);
    QImage card = bench.surface.Image().copy();
    for (auto _ : state) {
        render.Html = HtmlBodyForEngineA(BuildHtmlDocument(bench.deck.Run, kText, request), QStringLiteral("#FFFFFF"));
        const THtmlSize size = RenderHtmlDocument(card, render, TPictureOptions{});
        benchmark::DoNotOptimize(size.Height);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HtmlCardWithLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The document builder alone, per card.
void BM_HtmlDocumentBuilder(benchmark::State& state)
{
    THtmlBench& bench = Bench();
    const THtmlDocumentRequest request = bench.CardRequest();
    for (auto _ : state) {
        const QString document = BuildHtmlDocument(bench.deck.Run, kText, request);
        benchmark::DoNotOptimize(document.constData());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HtmlDocumentBuilder)->Unit(benchmark::kMicrosecond);

// HTMLTEXT per card by engine: 0 A, 1 E (the kept chromium; N off so the
// page is kept too), over 540 cards.
void BM_HtmlTextCardByEngine(benchmark::State& state)
{
    THtmlBench& bench = Bench();
    if (state.range(0) == 1 && ChromePath().isEmpty()) {
        state.SkipWithError("chromium is not installed");
        return;
    }
    bench.Settings().Main.FlagNHtml = false;
    bench.Revalidate();
    const QString flags = state.range(0) == 0 ? QStringLiteral("A") : QStringLiteral("E");
    int card = 1;
    for (auto _ : state) {
        if (!bench.DrawCard(card, flags))
            state.SkipWithError("a line failed");
        card = card % 54 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HtmlTextCardByEngine)->Arg(0)->Arg(1)->Iterations(540)->Unit(benchmark::kMillisecond);

// What engine E would cost without the kept browser: the card's finished
// document photographed by a chromium started for it (chromium --screenshot).
void BM_HtmlFreshChromiumPerCard(benchmark::State& state)
{
    THtmlBench& bench = Bench();
    if (ChromePath().isEmpty()) {
        state.SkipWithError("chromium is not installed");
        return;
    }
    QTemporaryDir folder;
    TBrowserEngineCall call;
    call.File = folder.filePath(QStringLiteral("card.html"));
    QFile file(call.File);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(bench.Document().toUtf8());
    file.close();
    THtmlRender render;
    render.DestRect = TRect{59, 59, 685, 980};
    render.Width = 626;
    render.Height = 921;
    QImage card = bench.surface.Image().copy();
    for (auto _ : state) {
        if (!RenderHtmlExternal(card, render, call, TPictureOptions{}))
            state.SkipWithError("no screenshot");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HtmlFreshChromiumPerCard)->Iterations(20)->Unit(benchmark::kMillisecond);

// Fitted cards (engine A, the text reduced to its box from a 40-unit font):
// 0 F alone, 1 F with the fit cache of store_adjust, 2 S (the line's store).
// The counter gives the renderings per card.
void BM_HtmlFittedCard(benchmark::State& state)
{
    THtmlBench& bench = Bench();
    bench.Settings().Main.StoreAdjust = state.range(0) == 1;
    bench.Revalidate();
    bench.deck.Run.ClearPrecomputedSizes();
    bench.deck.Run.ClearHtmlFitSizes();
    const QString flags = state.range(0) == 2 ? QStringLiteral("AS") : QStringLiteral("AF");
    const int before = HtmlRenderingCount();
    int card = 1;
    for (auto _ : state) {
        if (!bench.DrawCard(card, flags, QStringLiteral("body")))
            state.SkipWithError("a line failed");
        card = card % 54 + 1;
    }
    bench.Settings().Main.StoreAdjust = false;
    bench.Revalidate();
    state.counters["renderings/card"] = double(HtmlRenderingCount() - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HtmlFittedCard)->Arg(0)->Arg(1)->Arg(2)->Iterations(108)->Unit(benchmark::kMillisecond);

// An HTMLTEXT of nested tables on the card, with engine A (arg 1: 0) or I
// (1) and a depth of arg 0: 8 tables are drawn, deeper ones refused before
// their layout, which each level would make some 2.4 times as long.
void BM_HtmlNestedTables(benchmark::State& state)
{
    THtmlBench& bench = Bench();
    const int depth = int(state.range(0));
    const QString text = QStringLiteral("<table><tr><td>").repeated(depth) + QStringLiteral("x")
                         + QStringLiteral("</td></tr></table>").repeated(depth);
    const QString params = QStringLiteral("1-54,\"") + text + QStringLiteral("\",0.5,0.5,5.3,7.8,#FFFFFF,0,")
                           + (state.range(1) == 0 ? QStringLiteral("A") : QStringLiteral("I"));
    for (auto _ : state) {
        bench.deck.Run.FailedOutputs.clear();
        bench.Run({{Cmd::HTMLTEXT, params}}, 1);
    }
    state.counters["refused"] = double(bench.deck.Run.FailedOutputs.size());
}
BENCHMARK(BM_HtmlNestedTables)
    ->Args({8, 0})->Args({9, 0})->Args({20, 0})->Args({10000, 0})
    ->Args({8, 1})->Args({9, 1})->Args({20, 1})->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
