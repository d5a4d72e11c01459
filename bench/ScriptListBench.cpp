// A script list of 10 small decks, each validated, built and written to PNG
// files in one program run (the list's own cost per script: loading,
// validation, build and output). Set against starting the program once per
// deck, timed by hand:
//   time (for d in deck*.qlr; do quillor "$d" /CREATEPNG /HIDE; done)
// with the decks this benchmark writes (QUILLOR_BENCH_KEEP=folder keeps them).
#include "run/ScriptList.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kListScripts = 10;

// Nine poker cards at 150 DPI: a fill, a border, a title and a counter.
QByteArray ListBenchDeck(int n)
{
    return "CARDS=9\nCARDSIZE=6.3,8.8\nDPI=150\nBORDER=ROUNDED,#203040,0.15\n"
           "FONT=Arial,14,B,#202020\nTEXT=1-9,\"Deck "
        + QByteArray::number(n) + " card {\xc2\xa7}\",0.3,0.3,5.7,1,center,center\n";
}

void ScriptListToPng(benchmark::State& state)
{
    QTemporaryDir temporary;
    const QString folder = qEnvironmentVariableIsEmpty("QUILLOR_BENCH_KEEP") ? temporary.path()
                                                                              : qEnvironmentVariable("QUILLOR_BENCH_KEEP");
    QDir().mkpath(folder);
    QByteArray list;
    for (int n = 1; n <= kListScripts; ++n) {
        const QByteArray name = "deck" + QByteArray::number(n) + ".qlr";
        QFile deck(folder + QLatin1Char('/') + QString::fromLatin1(name));
        deck.open(QIODevice::WriteOnly);
        deck.write(ListBenchDeck(n));
        list += name + "\n";
    }
    const QString listFile = folder + QStringLiteral("/list.txt");
    QFile file(listFile);
    file.open(QIODevice::WriteOnly);
    file.write(list);
    file.close();

    THeadlessHost host(nullptr, false);
    TDMBase settings;
    TScriptSession session(host, settings);
    session.Log().SetEnabled(false);
    for (auto _ : state) {
        const TScriptListRun run = RunListFile(listFile, TListOutput::Png, session);
        if (run.Built != kListScripts)
            state.SkipWithError("a script of the list did not build");
    }
    // Seconds per script (shown with its unit prefix, e.g. 620ms).
    state.counters["per_script"] = benchmark::Counter(double(kListScripts) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(ScriptListToPng)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
