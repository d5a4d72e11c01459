// The direct data editor's work per keystroke with auto build on: one cell
// of a 10,000-row linked CSV file changed, the file saved, the script
// validated as Build card validates it and the current card built. Against
// it, the validation and card build alone, so the save's share shows.
#include "BenchDeck.h"
#include "labels/DirectSheet.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const int kDirectRows = 10000;

const QString kDirectScript = QStringLiteral("LINK = cards.csv\nCARDSIZE=6,9\nDPI=100\nFONT=Arial,12,,#000000\n"
                                             "TEXT=,[name],0.5,0.5,5,2\nTEXT=,[flavor],0.5,3,5,3\n");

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

void RebuildCard(TQuietEngine& quiet, TDeck& deck)
{
    TValidateOptions check;
    check.SingleCard = true;
    check.HideScript = true;
    quiet.engine.Validate(deck, kDirectScript, check);
    TBuildRequest request;
    request.FromMainWindow = false;
    request.SingleCard = true;
    request.Interactive = false;
    request.First = 5000;
    request.Last = 5000;
    quiet.engine.Build(deck, request);
}

void BM_DirectEditSaveAndRebuild(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("cards.csv"));
    WriteDirectCsv(csv);
    TQuietEngine quiet;
    TDeck deck{TDeckEnvironment{&quiet.host, TDeckEnvironment::Snapshot(quiet.settings)}};
    deck.Window.SetGuiAttached(false);
    deck.EditScript().Folder = dir.path() + QLatin1Char('/');
    deck.EditScript().FileName = dir.filePath(QStringLiteral("deck.qlr"));
    TDirectData data;
    QString error;
    if (!data.Load(csv, QString(), QString(), QLatin1Char(','), error)) {
        state.SkipWithError("the CSV file did not load");
        return;
    }
    const bool save = state.range(0) != 0;
    int keystroke = 0;
    for (auto _ : state) {
        if (save) {
            data.SetCell(data.RowOfCard(5000), 0, QStringLiteral("Card ") + QString::number(++keystroke));
            if (!data.Save(error)) {
                state.SkipWithError("the CSV file was not saved");
                return;
            }
        }
        RebuildCard(quiet, deck);
        benchmark::DoNotOptimize(deck.Script().CardCount);
    }
    state.SetLabel(save ? "edit, save, validate, build card" : "validate, build card");
}
BENCHMARK(BM_DirectEditSaveAndRebuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
