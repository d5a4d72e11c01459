// The LINK pass: validating a script that links a CSV file of 12 columns
// and a workbook, at 1,000 / 10,000 / 100,000 rows (the work should grow
// linearly with the rows).
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <benchmark/benchmark.h>

namespace {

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

void WriteXlsx(const QString& path, int rows)
{
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Cards");
    const char* header[] = {"name", "cost", "type", "power"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), header[c], nullptr);
    for (int r = 1; r <= rows; ++r) {
        worksheet_write_string(sheet, lxw_row_t(r), 0, QStringLiteral("Card %1").arg(r).toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 1, r % 10, nullptr);
        worksheet_write_string(sheet, lxw_row_t(r), 2, "Unit", nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 3, r % 7 + 0.5, nullptr);
    }
    workbook_close(book);
}

void Validate(benchmark::State& state, const QString& fileName, void (*write)(const QString&, int))
{
    QTemporaryDir dir;
    write(dir.filePath(fileName), int(state.range(0)));
    TDMBase settings;
    THeadlessHost host(nullptr, false);
    TLog log;
    log.SetEnabled(false);
    TEngine engine(log, host, settings);
    for (auto _ : state) {
        TDeck deck;
        deck.Folder = dir.path() + QLatin1Char('/');
        deck.FileName = dir.filePath(QStringLiteral("deck.txt"));
        engine.Validate(deck, QStringLiteral("LINK = ") + fileName);
        benchmark::DoNotOptimize(deck.LinkedRowCount);
    }
    state.SetComplexityN(state.range(0));
}

void BM_LinkCsv12Columns(benchmark::State& state)
{
    Validate(state, QStringLiteral("data.csv"), WriteCsv);
}
BENCHMARK(BM_LinkCsv12Columns)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LinkXlsx(benchmark::State& state)
{
    Validate(state, QStringLiteral("data.xlsx"), WriteXlsx);
}
BENCHMARK(BM_LinkXlsx)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
