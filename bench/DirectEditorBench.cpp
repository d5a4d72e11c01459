// The direct data editor's work per keystroke with auto build on: one cell
// of a 10,000-row linked CSV file or .xlsx workbook changed, the file saved,
// the script validated as Build card validates it and the current card
// built. Against it, the validation and card build alone, so the save's
// share shows.
#include "BenchDeck.h"
#include "labels/DirectSheet.h"
#include "labels/XlsxWriter.h"
#include "support/ScriptKey.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Both writers make this many data rows below the header. It must stay above 5000, since that is
// the card edited and built.
const int kDirectRows = 10000;

QString DirectScript(const QString& linked)
{
    return QStringLiteral("LINK = ") + linked
           + QStringLiteral("\nCARDSIZE=6,9\nDPI=100\nFONT=Arial,12,,#000000\n"
                            "TEXT=,[name],0.5,0.5,5,2\nTEXT=,[flavor],0.5,3,5,3\n");
}

// The flavor text is quoted because it holds a comma; unquoted, it would split into two fields
// under a header of five. Row 12 comes out as Card 12,2,Unit,5 and then the quoted text. The file
// closes when the function returns, so the rows are on disk before they are loaded.
void WriteDirectCsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray text = "name,cost,type,power,flavor\n";
    for (int r = 0; r < kDirectRows; ++r)
        text += QStringLiteral("Card %1,%2,Unit,%3,\"A line, with a comma\"\n").arg(r).arg(r % 10).arg(r % 7).toUtf8();
    file.write(text);
}

// Holds the same texts as the CSV file, numbers included, so the two formats can be compared. The
// comma needs no quotes here, as each text has its own cell.
void WriteDirectXlsx(const QString& path)
{
    TXlsxSheet sheet{QStringLiteral("Cards"), {}};
    sheet.Rows.append({XlsxCellOf(QStringLiteral("name")), XlsxCellOf(QStringLiteral("cost")),
                       XlsxCellOf(QStringLiteral("type")), XlsxCellOf(QStringLiteral("power")),
                       XlsxCellOf(QStringLiteral("flavor"))});
    for (int r = 0; r < kDirectRows; ++r)
        sheet.Rows.append({XlsxCellOf(QStringLiteral("Card %1").arg(r)), XlsxCellOf(QString::number(r % 10)),
                           XlsxCellOf(QStringLiteral("Unit")), XlsxCellOf(QString::number(r % 7)),
                           XlsxCellOf(QStringLiteral("A line, with a comma"))});
    WriteXlsx(path, {sheet});
}

// Validation comes first because the build works on the deck it has filled from the script. First
// and Last are both 5000, so one card is built, the same one whose cell the benchmark changes.
void RebuildCard(TQuietEngine& quiet, TDeck& deck, const QString& script)
{
    TValidateOptions check;
    check.SingleCard = true;
    check.HideScript = true;
    quiet.engine.Validate(deck, script, check);
    TBuildRequest request;
    request.FromMainWindow = false;
    request.SingleCard = true;
    request.Interactive = false;
    request.First = 5000;
    request.Last = 5000;
    quiet.engine.Build(deck, request);
}

// Argument 0: 1 edit and save, 0 not; argument 1: 0 CSV, 1 .xlsx.
void BM_DirectEditSaveAndRebuild(benchmark::State& state)
{
    QTemporaryDir dir;
    const bool workbook = state.range(1) != 0;
    const QString linked = workbook ? QStringLiteral("cards.xlsx") : QStringLiteral("cards.csv");
    const QString csv = dir.filePath(linked);
    if (workbook)
        WriteDirectXlsx(csv);
    else
        WriteDirectCsv(csv);
    const QString script = DirectScript(linked);
    TQuietEngine quiet;
    // Declared after the engine because it keeps a pointer to the engine's host, and so is
    // destroyed before it.
    TDeck deck{TDeckEnvironment{&quiet.host, TDeckEnvironment::Snapshot(quiet.settings)}};
    deck.Window.SetGuiAttached(false);
    // The script gives the linked file by bare name, so the deck's folder has to be the temporary
    // one, ending in a slash.
    deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
    deck.EditScript(TestKey()).FileName = dir.filePath(QStringLiteral("deck.qlr"));
    TDirectData data;
    QString error;
    // Loaded once, outside the timed loop: an edit then costs the cell change and the save, not
    // another read into the editor's data.
    if (!data.Load(csv, QString(), QString(), QLatin1Char(','), error)) {
        state.SkipWithError("the linked file did not load");
        return;
    }
    const bool save = state.range(0) != 0;
    int keystroke = 0;
    for (auto _ : state) {
        if (save) {
            // Column 0 is the name, which the script prints on the card. The counter makes each
            // text new (Card 1, Card 2 and so on), so no save repeats the content of the one
            // before.
            data.SetCell(data.RowOfCard(5000), 0, QStringLiteral("Card ") + QString::number(++keystroke));
            if (!data.Save(error)) {
                state.SkipWithError("the linked file was not saved");
                return;
            }
        }
        RebuildCard(quiet, deck, script);
        benchmark::DoNotOptimize(deck.Script().CardCount);
    }
    state.SetLabel(std::string(workbook ? ".xlsx: " : "CSV: ")
                   + (save ? "edit, save, validate, build card" : "validate, build card"));
}
// Wall-clock time is used because CPU time would leave out the waiting on file writes.
BENCHMARK(BM_DirectEditSaveAndRebuild)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
