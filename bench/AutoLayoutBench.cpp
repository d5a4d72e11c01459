// /AUTOMONO on a deck linked to wide data (1,000, 4,000 and 16,384 columns,
// the bound of a link) and to long data (100,000 and 1,000,000 rows): the
// whole run through batch mode's own entry (the validation, the layout, the
// validation of the script with it, the save). Its cost should grow with
// the columns and the rows alone: the time per column (per row, the
// counters) at the largest size within 1.5 times that at the smallest.
//
// Against an earlier commit, in one run: bench/autolayout/time_automono.py
// runs the same sizes through the whole program built at each commit.
#include "run/BatchRun.h"
#include "run/CommandLine.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "toolkit/TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

const QString kDeck = QStringLiteral("CARDSIZE=6,9\nDPI=30\nLINK=data.csv\n");

// columns x rows of short texts that repeat down a column, short enough
// that a million of them stay within the bound of a label's value.
void WriteData(const QString& path, int columns, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the data file");
    QByteArray line;
    for (int c = 0; c < columns; ++c)
        line += (c ? "," : "") + QByteArray("field") + QByteArray::number(c);
    file.write(line + '\n');
    for (int r = 0; r < rows; ++r) {
        line = "n" + QByteArray::number(r % 10);
        for (int c = 1; c < columns; ++c)
            line += ",v" + QByteArray::number((r + c) % 7);
        file.write(line + '\n');
    }
}

void BM_AutoMono(benchmark::State& state)
{
    const int columns = int(state.range(0));
    const int rows = int(state.range(1));
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("deck.qlr"));
    WriteData(dir.filePath(QStringLiteral("data.csv")), columns, rows);
    THeadlessHost host{nullptr, false};
    TDMBase settings;
    TLog log;
    log.SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        if (!WriteTextFile(script, kDeck))
            throw std::runtime_error("cannot write the script");
        TScriptSession session(host, settings, &log);
        state.ResumeTiming();
        const TBatchOutcome outcome = RunCommandLine(ParseCommandLine({script, QStringLiteral("/AUTOMONO")}), session);
        if (outcome.ExitStatus != 0)
            throw std::runtime_error(outcome.Error.toStdString());
    }
    QString saved;
    ReadTextFile(script, saved);
    if (!saved.contains(QStringLiteral("ENDVISUAL")))
        throw std::runtime_error("no layout was saved");
    // Seconds per column and per row.
    const auto per = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_column"] = benchmark::Counter(columns, per);
    state.counters["per_row"] = benchmark::Counter(rows, per);
}
BENCHMARK(BM_AutoMono)
    ->ArgNames({"columns", "rows"})
    ->Args({1000, 3})
    ->Args({4000, 3})
    ->Args({16384, 3})
    ->Args({4, 100000})
    ->Args({4, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
