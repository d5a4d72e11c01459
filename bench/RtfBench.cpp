// An RTF text on a poker card (6.3 x 8.8 cm at 300 dots per inch): a title,
// two styled paragraphs and a small table, drawn by RTFTEXT as the build
// runs it, per card. Beside it QTextDocument alone laying out and painting
// the same document at the same size and zoom (the ratio is what the line's
// reading, the RTF reader and the compositor add), and the reader alone.
#include "deck/TDeck.h"
#include "engine/TCardContext.h"
#include "engine/TDirectiveCall.h"
#include "engine/TEngine.h"
#include "engine/THandlerTable.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "text/rich/RichTextRenderer.h"
#include "text/rich/RtfReader.h"
#include "toolkit/CommandIds.h"

#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

const QString kRtfText = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl;\\red128\\green32\\blue32;\\red32\\green32\\blue128;\\red230\\green230\\blue200;}"
    "\\pard\\qc\\f0\\fs32\\b\\cf1 The Werewolf\\b0\\cf0\\par"
    "\\pard\\sb120\\f1\\fs22 At night the werewolf wakes and chooses a {\\i victim} among the villagers\\44\\ "
    "who sleep without a sound.\\par"
    "\\pard\\sb120\\qj\\cf2 In the morning the village votes: {\\b a player voted out leaves the game} and "
    "shows the card.\\par"
    "\\trowd\\trgaph60\\clcbpat3\\clbrdrt\\brdrs\\cellx1400\\clbrdrt\\brdrs\\cellx2800"
    "\\pard\\intbl\\cf0 Night\\cell Wake\\cell\\row"
    "\\trowd\\trgaph60\\cellx1400\\cellx2800\\pard\\intbl Day\\cell Vote\\cell\\row"
    "\\pard\\qr\\fs18 Gr\\u252?\\u223?e \\u8364?5\\par}");

class TRtfBench {
public:
    TRtfBench()
    {
        deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
        deck.Window.SetGuiAttached(false);
        if (!engine.Validate(deck, QStringLiteral("CARDS=54\nCARDSIZE=6.3,8.8\nDPI=300\n")))
            qFatal("the bench deck is not valid");
        deck.Run.ResetDrawingState();
        surface.Begin(deck.Script().CardWidthPx, deck.Script().CardHeightPx);
    }

    bool DrawCard(int card)
    {
        deck.Run.ResetCardState();
        surface.Painter().fillRect(surface.Image().rect(), Qt::white);
        TDirectiveCall call;
        call.Id = Cmd::RTFTEXT;
        call.Params = QStringLiteral("1-54,\"") + kRtfText + QStringLiteral("\",0.5,0.5,5.3,7.8,#FFFFFF,0,T");
        call.LineIndex = 3;
        TCardContext context(engine.CardServices(), deck.Script(), deck.Run, surface, card);
        return DirectiveHandlers().Find(call.Id)(context, call);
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

TRtfBench& Bench()
{
    static TRtfBench bench;
    return bench;
}

QByteArray BenchRtfBytes()
{
    QString text = kRtfText;
    text.replace(QStringLiteral("\\44\\"), QStringLiteral(","));
    return RtfBytesOfText(text);
}

// RTFTEXT on a card, per card: the line read, the RTF read, laid out,
// painted and composited.
void BM_RtfTextCard(benchmark::State& state)
{
    TRtfBench& bench = Bench();
    int card = 1;
    for (auto _ : state) {
        if (!bench.DrawCard(card))
            state.SkipWithError("the line failed");
        card = card % 54 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RtfTextCard)->Unit(benchmark::kMillisecond);

// QTextDocument alone: the same document (read once) laid out afresh and
// painted at the card rectangle's size (626 x 921 pixels) and 312 %.
void BM_RtfDocumentAlone(benchmark::State& state)
{
    QTextDocument document;
    if (!ReadRtf(BenchRtfBytes(), document))
        state.SkipWithError("the RTF is not valid");
    const double scale = RichTextZoom(300, 0, 1) / 100.0;
    for (auto _ : state) {
        document.markContentsDirty(0, document.characterCount());
        PrepareRichDocument(document, 626 / scale);
        const QImage painted = PaintRichDocument(document, 626, 921, scale, 0xFFFFFF);
        benchmark::DoNotOptimize(painted.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RtfDocumentAlone)->Unit(benchmark::kMillisecond);

// The RTF reader alone, per card.
void BM_RtfReader(benchmark::State& state)
{
    const QByteArray bytes = BenchRtfBytes();
    for (auto _ : state) {
        QTextDocument document;
        if (!ReadRtf(bytes, document))
            state.SkipWithError("the RTF is not valid");
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RtfReader)->Unit(benchmark::kMicrosecond);

} // namespace
