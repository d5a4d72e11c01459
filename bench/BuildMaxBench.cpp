// Build max: a 540-card deck built by one worker per processor against the
// same deck built by a single worker. Both go through BuildMax (copy,
// validation and build of each slice), so the difference is the spread
// over the processors. Speed-up = time of Threads:1 / time of Threads:n.
// The workers' cards are dropped, so a deck without output directives only
// draws; the SAVE deck writes every card as Build max is used.
#include "platform/SystemHelpers.h"
#include "run/BuildMax.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Cards of 6.3 x 8.8 cm at 100 DPI drawn three times oversampled, with a
// paper colour per page, a rounded border, counters and colour registers:
// each card is a fill, a border, the reduction and the store.
const char* const kScript = "CARDS=540\nCARDSIZE=6.3,8.8\nDPI=100\nOVERSAMPLE=3\n"
                            "PAGE=21,29.7,PORTRAIT,HV,#F4E1C1|#C1D8F4|#D4F4C1\n"
                            "BORDER=ROUNDED,#203040,0.15\n"
                            "COUNTER=1-540,A,{§*7}\nCOLORS=1-540,#A0B0C0,#102030\n";

// The same number of poker cards at 300 DPI, each with four lines of text
// and a counter: more drawing per byte of card, so less bound by the
// memory that all processors share.
const char* const kTextScript = "CARDS=540\nCARDSIZE=6.3,8.8\nDPI=300\n"
                                "FONT=Arial,14,B,#202020\n"
                                "TEXT=1-540,\"Werewolf of the Northern Woods\",0.3,0.3,5.7,1,center,center\n"
                                "FONT=Times New Roman,11,T,#000000\n"
                                "TEXT=1-540,\"When this card is played, every other player draws two cards and "
                                "discards one of their choice; then the night falls again.\",0.5,2.6,5.3,3,left,wordwrap\n"
                                "FONT=Arial,12,T,#FFFFFF\nTEXT=1-540,\"Rare\",4.4,6,1.6,0.7,center,center,30\n"
                                "FONT=DejaVu Sans,9,T,#404040\nTEXT=1-540,\"{§}/540\",4.5,8.2,1.5,0.4,right,bottom\n";

// What Build max is for: the text deck writing each card to a PNG file.
const QByteArray kSaveScript = QByteArray(kTextScript) + "SAVE=1-540,cards/card{\u00a7}.png\n";

// threads 0: one worker per processor.
void BuildMaxRun(benchmark::State& state, int threads, const QByteArray& deck)
{
    if (threads <= 0)
        threads = ProcessorCount();
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("bench.qlr"));
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write(deck);
    file.close();
    THeadlessHost host(nullptr, false);
    TDMBase settings;
    TScriptSession session(host, settings);
    session.LoadScript(script);
    session.Log().SetEnabled(false);
    TBuildMaxOptions options;
    options.Threads = threads;
    for (auto _ : state) {
        const TBuildMaxResult result = BuildMax(session, options);
        if (!result.Completed)
            state.SkipWithError("the build did not complete");
    }
    state.counters["threads"] = threads;
    state.counters["cards"] = 540;
}

// BM_BuildMax<deck>OneThread and BM_BuildMax<deck>AllCores for each deck.
const bool kRegistered = [] {
    const std::pair<const char*, QByteArray> decks[] = {{"", kScript}, {"Text", kTextScript}, {"Save", kSaveScript}};
    const std::pair<const char*, int> spreads[] = {{"OneThread", 1}, {"AllCores", 0}};
    for (const auto& [deck, script] : decks) {
        for (const auto& [spread, threads] : spreads) {
            const std::string name = std::string("BM_BuildMax") + deck + spread;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [script = script, threads = threads](benchmark::State& state) {
                                             BuildMaxRun(state, threads, script);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(3);
        }
    }
    return true;
}();

} // namespace
