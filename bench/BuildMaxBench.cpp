// Build max: a 540-card deck built by one worker per processor against the
// same deck built by a single worker. Both go through BuildMax (copy,
// validation and build of each slice), so the difference is the spread
// over the processors. Speed-up = time of Threads:1 / time of Threads:n.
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

void BuildMaxRun(benchmark::State& state, int threads)
{
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("bench.qlr"));
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write(kScript);
    file.close();
    THeadlessHost host(nullptr, false);
    TDMBase settings;
    TScriptSession session(host, settings);
    session.LoadScript(script);
    session.Log().SetEnabled(false);
    TBuildMaxOptions options;
    options.Threads = threads;
    int built = 0;
    options.Inspect = [&built](const TDeck&) { ++built; };
    for (auto _ : state) {
        const TBuildMaxResult result = BuildMax(session, options);
        if (!result.Completed)
            state.SkipWithError("the build did not complete");
    }
    state.counters["threads"] = threads;
    state.counters["cards"] = 540;
}

void BM_BuildMaxOneThread(benchmark::State& state)
{
    BuildMaxRun(state, 1);
}
BENCHMARK(BM_BuildMaxOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void BM_BuildMaxAllCores(benchmark::State& state)
{
    BuildMaxRun(state, ProcessorCount());
}
BENCHMARK(BM_BuildMaxAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace
