// The script editor: opening a 10,000-line script and colouring all of it
// (words and line colours), against the bare control loading the same text
// without a highlighter. The ratio of the two is what the highlighter costs.
#include "app/editor/TScriptEditor.h"

#include <Qsci/qsciscintilla.h>

#include <benchmark/benchmark.h>

namespace {

// A script of n lines of every kind: directives, labels with functions,
// comments, blocks, text in Greek, Chinese and emoji.
QString EditorBenchScript(int n)
{
    static const char* const kinds[] = {
        "TEXT=1-%1,\"Werewolf %1\",0,0,6,2,center,WWCENTER",
        "[name%1]=CALC(%1*2+1)",
        "; a comment about card %1",
        "IF=[name%1]=3",
        "RECTANGLE=1,0.5,0.5,5,8,#FF0000,EMPTY,0.1",
        "ENDIF",
        "FONT=Arial,12,B,#000000",
        "TEXT=%1,\"αβγ 名字 😀 (%1)\",0,1,6,1,left",
        "IMAGE=1,\"card%1.png\",0,0,6,9,P",
        "BADLINE=%1",
    };
    QStringList lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines << QString::fromUtf8(kinds[i % std::size(kinds)]).replace(QStringLiteral("%1"), QString::number(i));
    return lines.join(QLatin1Char('\n'));
}

void BM_ScriptEditorOpenAndColour(benchmark::State& state)
{
    const QString script = EditorBenchScript(int(state.range(0)));
    QStringList faulty;
    for (int i = 9; i < state.range(0); i += 10)
        faulty << QStringLiteral("BADLINE=%1").arg(i);
    for (auto _ : state) {
        TScriptEditor editor(nullptr);
        editor.SetFaultyLines(faulty);
        editor.setText(script);
        editor.recolor();
        benchmark::DoNotOptimize(editor.LineColorAt(9).HasBack);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScriptEditorOpenAndColour)->Arg(10000)->Unit(benchmark::kMillisecond);

// The control alone: the same text, no highlighter, nothing coloured.
void BM_ScriptEditorBareControl(benchmark::State& state)
{
    const QString script = EditorBenchScript(int(state.range(0)));
    for (auto _ : state) {
        QsciScintilla editor(nullptr);
        editor.setUtf8(true);
        editor.setText(script);
        editor.recolor();
        benchmark::DoNotOptimize(editor.lines());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScriptEditorBareControl)->Arg(10000)->Unit(benchmark::kMillisecond);

// Typing one character in the middle of an open, coloured script and
// colouring what the control then asks for (the changed line), against the
// same edit in the bare control: the control's own bookkeeping of an edit
// grows with the script, the colouring adds only the line.
void BM_ScriptEditorTypeInOpenScript(benchmark::State& state)
{
    const QString script = EditorBenchScript(int(state.range(0)));
    TScriptEditor editor(nullptr);
    editor.setText(script);
    editor.recolor();
    const int line = int(state.range(0)) / 2;
    const auto colourLine = [&editor, line] {
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE,
                             (unsigned long)editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED),
                             editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
    };
    for (auto _ : state) {
        editor.insertAt(QStringLiteral("x"), line, 0);
        colourLine();
        editor.undo();
        colourLine();
    }
}
BENCHMARK(BM_ScriptEditorTypeInOpenScript)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ScriptEditorTypeBareControl(benchmark::State& state)
{
    QsciScintilla editor(nullptr);
    editor.setUtf8(true);
    editor.setText(EditorBenchScript(int(state.range(0))));
    const int line = int(state.range(0)) / 2;
    for (auto _ : state) {
        editor.insertAt(QStringLiteral("x"), line, 0);
        editor.undo();
    }
}
BENCHMARK(BM_ScriptEditorTypeBareControl)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
