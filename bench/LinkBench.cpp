// The LINK pass: validating a script that links a CSV file of 12 columns
// and a workbook of 4 columns, at 1,000 / 10,000 / 100,000 rows (the work should grow
// linearly with the rows).
#include "BenchDeck.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"

#include <QFile>
#include <QTemporaryDir>

#include "labels/XlsxWriter.h"
#include "support/ScriptKey.h"

#include <benchmark/benchmark.h>

namespace {

// Writes a header and then rows data lines, numbered from 0. Row 7 becomes "Card
// 7,7,Unit,#FF0007,0,2,1,common,Base,Someone,...": the colour is padded to four digits, and the
// eleventh field is quoted because it holds a comma, which must not split it into a thirteenth
// column.
void WriteCsv(const QString& path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray text = "name,cost,type,color,power,defense,speed,rarity,set,artist,flavor,notes\n";
    for (int r = 0; r < rows; ++r)
        text += QStringLiteral("Card %1,%2,Unit,#FF%3,%4,%5,%6,common,Base,Someone,\"A line, with a comma\",none\n")
                    .arg(r)
                    .arg(r % 10)
                    .arg(r % 10000, 4, 10, QLatin1Char('0'))
                    .arg(r % 7)
                    .arg(r % 5)
                    .arg(r % 3)
                    .toUtf8();
    file.write(text);
}

void WriteXlsxFile(const QString& path, int rows)
{
    TXlsxSheet sheet{QStringLiteral("Cards"), {}};
    sheet.Rows.append({XlsxCellOf(QStringLiteral("name")), XlsxCellOf(QStringLiteral("cost")),
                       XlsxCellOf(QStringLiteral("type")), XlsxCellOf(QStringLiteral("power"))});
    // Counts from 1, below the header row; row 9 gives "Card 9", "9", "Unit" and "2.5".
    for (int r = 1; r <= rows; ++r)
        sheet.Rows.append({XlsxCellOf(QStringLiteral("Card %1").arg(r)), XlsxCellOf(QString::number(r % 10)),
                           XlsxCellOf(QStringLiteral("Unit")), XlsxCellOf(QString::number(r % 7) + QStringLiteral(".5"))});
    WriteXlsx(path, {sheet});
}

// Shared body of both benchmarks: write makes the source file once, before the timed loop, in a
// folder that lasts until the function returns.
void Validate(benchmark::State& state, const QString& fileName, void (*write)(const QString&, int))
{
    QTemporaryDir dir;
    write(dir.filePath(fileName), int(state.range(0)));
    TQuietEngine quiet;
    TEngine& engine = quiet.engine;
    for (auto _ : state) {
        // A new deck each round, so no rows linked by the round before remain in it; making and
        // destroying it is timed too.
        TDeck deck;
        // QTemporaryDir::path() ends without a slash, so one is added. The LINK line below names
        // the file without its folder.
        deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
        deck.EditScript(TestKey()).FileName = dir.filePath(QStringLiteral("deck.txt"));
        engine.Validate(deck, QStringLiteral("LINK = ") + fileName);
        benchmark::DoNotOptimize(deck.Script().LinkedRowCount);
    }
    // The row count is the N against which Complexity() fits the times.
    state.SetComplexityN(state.range(0));
}

void BM_LinkCsv12Columns(benchmark::State& state)
{
    Validate(state, QStringLiteral("data.csv"), WriteCsv);
}
BENCHMARK(BM_LinkCsv12Columns)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LinkXlsx(benchmark::State& state)
{
    Validate(state, QStringLiteral("data.xlsx"), WriteXlsxFile);
}
BENCHMARK(BM_LinkXlsx)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
