// The Tabletop Simulator export of one 540-card deck into a save file
// (the card pictures excluded: their addresses are given), against
// QJsonDocument writing the same object tree alone; and one million hands
// of five drawn from a tagged 54-card deck on one thread and on every core.
#include "ProcessCpu.h"
#include "SimBenchTags.h"
#include "output/TtsExport.h"
#include "table/CardDrawSimulation.h"
#include "deck/DeckRunRegistries.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TRandom.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdlib>
#include <thread>

namespace {

constexpr int kTtsCards = 540;
const QByteArray kEmptySave = R"({"SaveName": "Bench", "ObjectStates": []})";

TTtsDeck BenchTtsDeck()
{
    TTtsDeck deck;
    deck.Name = QStringLiteral("Bench");
    deck.Shuffle = false;
    for (int card = 1; card <= kTtsCards; ++card)
        deck.Fronts.push_back({TtsFileAddress(QStringLiteral("/cards/card%1.png").arg(card)), card, kTtsCards + 1});
    deck.Backs << TtsFileAddress(QStringLiteral("/cards/card%1.png").arg(kTtsCards + 1));
    return deck;
}

void BM_TtsExport540(benchmark::State& state)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("game.json"));
    const TTtsDeck deck = BenchTtsDeck();
    TRandom random(1);
    for (auto _ : state) {
        state.PauseTiming();
        WriteBytesReplacing(file, kEmptySave);
        state.ResumeTiming();
        int guid = kTtsFirstGuid;
        bool added = false;
        ExportTtsDeck(deck, file, file, random, guid, &added);
        if (!added)
            state.SkipWithError("the deck was not added");
    }
}
BENCHMARK(BM_TtsExport540)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the tree the export wrote, written by QJsonDocument alone.
void BM_TtsJsonWriteOnly540(benchmark::State& state)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("game.json"));
    WriteBytesReplacing(file, kEmptySave);
    TRandom random(1);
    int guid = kTtsFirstGuid;
    ExportTtsDeck(BenchTtsDeck(), file, file, random, guid);
    QFile input(file);
    input.open(QIODevice::ReadOnly);
    const QJsonDocument tree = QJsonDocument::fromJson(input.readAll());
    for (auto _ : state)
        WriteBytesReplacing(file, tree.toJson(QJsonDocument::Indented));
}
BENCHMARK(BM_TtsJsonWriteOnly540)->Unit(benchmark::kMillisecond)->UseRealTime();

const TSimDeckData& SimDeck()
{
    static const TSimDeckData data = SimDeckData(SimBenchTags(), 54);
    return data;
}

// Argument: the threads (0: one per core). The CPU of all threads beside the
// real time: on a machine busy with other work the real-time speed-up falls
// short while the total CPU shows whether the threads themselves lose time.
void BM_CardDrawMillionHands(benchmark::State& state)
{
    TSimOptions options;
    options.Samples = 1000000;
    options.HandSize = 5;
    options.Threads = state.range(0) == 0 ? int(std::thread::hardware_concurrency()) : int(state.range(0));
    SimDeck();
    const TAllThreadsCpu cpu;
    for (auto _ : state) {
        const TSimResult result = RunCardDrawSimulation(SimDeck(), options);
        benchmark::DoNotOptimize(result.SamplesRun);
    }
    cpu.Report(state);
    state.counters["threads"] = options.Threads;
    // The machine's load beside the figure: on a shared machine the
    // threads wait for cores others hold.
    double load = 0;
    state.counters["load"] = getloadavg(&load, 1) == 1 ? load : -1;
}
BENCHMARK(BM_CardDrawMillionHands)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
