// Saving one edited cell of a 10,000-row workbook through the sheet editor
// (only the sheet's entry is rewritten, its untouched rows copied as they
// stand, the other entries copied as stored), against unpacking and packing
// the same file unchanged with QuaZip: the floor of any save that goes
// through the zip. Both sides are timed the same way, by the wall clock on
// the benchmark's own thread. The editor writes as every save of the
// program does (a temporary file, synced, renamed over the old one); the
// unpack-and-pack is timed written the same way (argument 1) and written
// straight to its file (argument 0).
#include "labels/WorkbookSheetEditor.h"
#include "labels/XlsxWriter.h"
#include "toolkit/ReplacingFile.h"

#include <QTemporaryDir>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kEditRows = 10000;

QString EditBenchWorkbook(const QTemporaryDir& dir)
{
    TXlsxSheet sheet{QStringLiteral("Cards"), {}};
    sheet.Rows.append({XlsxCellOf(QStringLiteral("name")), XlsxCellOf(QStringLiteral("cost")),
                       XlsxCellOf(QStringLiteral("type")), XlsxCellOf(QStringLiteral("text"))});
    for (int r = 0; r < kEditRows; ++r)
        sheet.Rows.append({XlsxCellOf(QStringLiteral("Card %1").arg(r)), XlsxCellOf(QString::number(r % 10)),
                           XlsxCellOf(QStringLiteral("Unit")), XlsxCellOf(QStringLiteral("Text of card %1").arg(r))});
    const QString file = dir.filePath(QStringLiteral("cards.xlsx"));
    WriteXlsx(file, {sheet, TXlsxSheet{QStringLiteral("Notes"), {{XlsxCellOf(QStringLiteral("x"))}}}});
    return file;
}

void BM_SaveOneEditedCell(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = EditBenchWorkbook(dir);
    TWorkbookSheetEditor editor;
    QString error;
    editor.Open(file, QStringLiteral("Cards"), error);
    int n = 0;
    for (auto _ : state) {
        editor.SetCellText(kEditRows / 2, 1, QString::number(++n));
        if (!editor.Save(error))
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_SaveOneEditedCell)->UseRealTime()->Unit(benchmark::kMillisecond);

bool UnzipAndZip(const QString& file, QIODevice& device)
{
    QuaZip in(file);
    if (!in.open(QuaZip::mdUnzip))
        return false;
    QuaZip out(&device);
    out.setAutoClose(false);
    if (!out.open(QuaZip::mdCreate))
        return false;
    for (bool more = in.goToFirstFile(); more; more = in.goToNextFile()) {
        QuaZipFile from(&in);
        from.open(QIODevice::ReadOnly);
        const QByteArray bytes = from.readAll();
        QuaZipFile to(&out);
        to.open(QIODevice::WriteOnly, QuaZipNewInfo(in.getCurrentFileName()));
        to.write(bytes);
        to.close();
    }
    out.close();
    return out.getZipError() == ZIP_OK;
}

void BM_UnzipAndZipUnchanged(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = EditBenchWorkbook(dir);
    const QString copy = dir.filePath(QStringLiteral("copy.xlsx"));
    const bool replacing = state.range(0) != 0;
    for (auto _ : state) {
        bool ok = false;
        if (replacing) {
            ok = WriteFileReplacing(copy, [&file](QIODevice& device, QString*) { return UnzipAndZip(file, device); });
        } else {
            QFile out(copy);
            ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && UnzipAndZip(file, out);
        }
        if (!ok)
            state.SkipWithError("the copy was not written");
    }
    state.SetLabel(replacing ? "temporary file, synced, renamed" : "written straight");
}
BENCHMARK(BM_UnzipAndZipUnchanged)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
