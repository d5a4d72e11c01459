// The editing aids' cost per user step, each beside the floor it stands on:
// the syntax line and data preview refreshed after a caret move in a
// 10,000-line script, against the bare control's caret move with nothing
// listening; and "Replace all" in a 100,000-line script, against
// QString::replace on the same text. The ratios are what the aids add.
#include "app/TfrmMain.h"
#include "app/aids/TEditingAids.h"
#include "app/aids/TFindBars.h"

#include <Qsci/qsciscintilla.h>

#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

QString AidsBenchScript(int n)
{
    static const char* const kinds[] = {
        "TEXT=1-%1,\"Werewolf %1\",0,0,6,2,center,WWCENTER",
        "[name%1]=CALC(%1*2+1)",
        "; a comment about card %1",
        "FONT=Arial,12,B,#FF0000",
        "RECTANGLE=1,<frame%1>,#00FF00,EMPTY,0.1",
        "IMAGE=1,\"card%1.png\",0,0,6,9,P",
    };
    QStringList lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines << QString::fromUtf8(kinds[i % std::size(kinds)]).replace(QStringLiteral("%1"), QString::number(i));
    return lines.join(QLatin1Char('\n'));
}

// Caret positions spread over the script, in the middle of their lines.
std::vector<long> AidsCaretStops(const QsciScintilla& editor, int count)
{
    std::vector<long> stops;
    const int lines = editor.lines();
    for (int k = 0; k < count; ++k) {
        const int line = int((long(k) * 7919) % lines);
        const long start = long(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
        const long end = long(editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
        stops.push_back(start + (end - start) * 2 / 3);
    }
    return stops;
}

void BM_AidsCaretMoveWithSyntaxLine(benchmark::State& state)
{
    TfrmMain window(true);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.SetEditorText(AidsBenchScript(int(state.range(0))));
    QsciScintilla& editor = window.Editor();
    TEditingAids& aids = window.EditingAids();
    const std::vector<long> stops = AidsCaretStops(editor, 256);
    size_t k = 0;
    for (auto _ : state) {
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, stops[k++ % stops.size()]);
        aids.UpdateHintAndPreview();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AidsCaretMoveWithSyntaxLine)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same window's caret move without the refresh: what the editor and
// the card preview already do per move, so that the aids' own share shows.
void BM_AidsCaretMoveWindowOnly(benchmark::State& state)
{
    TfrmMain window(true);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.SetEditorText(AidsBenchScript(int(state.range(0))));
    QsciScintilla& editor = window.Editor();
    const std::vector<long> stops = AidsCaretStops(editor, 256);
    size_t k = 0;
    for (auto _ : state)
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, stops[k++ % stops.size()]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AidsCaretMoveWindowOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AidsCaretMoveBareControl(benchmark::State& state)
{
    QsciScintilla editor(nullptr);
    editor.setUtf8(true);
    editor.setText(AidsBenchScript(int(state.range(0))));
    const std::vector<long> stops = AidsCaretStops(editor, 256);
    size_t k = 0;
    for (auto _ : state)
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, stops[k++ % stops.size()]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AidsCaretMoveBareControl)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each round replaces a word and then puts it back, so the text stays the
// same size from round to round.
void BM_AidsReplaceAll(benchmark::State& state)
{
    TfrmMain window(true);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.SetEditorText(AidsBenchScript(int(state.range(0))));
    TFindBars& bars = window.EditingAids().FindBars();
    window.Dialogs().Message = [](const QString&) {};
    bool forth = true;
    for (auto _ : state) {
        // The texts set without the incremental search typing runs.
        const QSignalBlocker searchQuiet(bars.SearchEdit());
        const QSignalBlocker replaceQuiet(bars.ReplaceEdit());
        bars.SearchEdit().setText(forth ? QStringLiteral("Werewolf") : QStringLiteral("Vampire"));
        bars.ReplaceEdit().setText(forth ? QStringLiteral("Vampire") : QStringLiteral("Werewolf"));
        bars.ReplaceAll();
        forth = !forth;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AidsReplaceAll)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AidsReplaceAllQString(benchmark::State& state)
{
    QString text = AidsBenchScript(int(state.range(0)));
    bool forth = true;
    for (auto _ : state) {
        if (forth)
            text.replace(QStringLiteral("Werewolf"), QStringLiteral("Vampire"), Qt::CaseInsensitive);
        else
            text.replace(QStringLiteral("Vampire"), QStringLiteral("Werewolf"), Qt::CaseInsensitive);
        benchmark::DoNotOptimize(text.size());
        forth = !forth;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AidsReplaceAllQString)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
