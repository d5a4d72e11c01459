// Saving one edited cell of a 10,000-row workbook through the sheet editor
// (only the sheet's entry is rewritten, the others copied as stored),
// against unpacking and packing the same file unchanged with QuaZip: the
// floor of any save that goes through the zip.
#include "labels/WorkbookSheetEditor.h"
#include "labels/XlsxWriter.h"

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
BENCHMARK(BM_SaveOneEditedCell)->Unit(benchmark::kMillisecond);

void BM_UnzipAndZipUnchanged(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = EditBenchWorkbook(dir);
    const QString copy = dir.filePath(QStringLiteral("copy.xlsx"));
    for (auto _ : state) {
        QuaZip in(file);
        in.open(QuaZip::mdUnzip);
        QuaZip out(copy);
        out.open(QuaZip::mdCreate);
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
        benchmark::DoNotOptimize(out.getZipError());
    }
}
BENCHMARK(BM_UnzipAndZipUnchanged)->Unit(benchmark::kMillisecond);

} // namespace
