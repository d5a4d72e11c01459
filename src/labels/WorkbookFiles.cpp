/*
 * Builds sheets as lists of cells and hands them to WriteXlsx, which receives the whole workbook
 * in one call. Label lines are turned from one line per label into one column per label, while
 * value rows are split at commas outside quotes. Appending first reads the existing sheets back,
 * since the file is written anew rather than extended.
 */
#include "labels/WorkbookFiles.h"

#include "labels/FunctionSupport.h"
#include "labels/XlsxWriter.h"
#include "toolkit/Quoting.h"

#include <QFileInfo>
#include <QStringList>

namespace {

bool IsXlsxName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

QList<TXlsxCell> RowOf(const QString& values)
{
    QList<TXlsxCell> row;
    // Splitting comes before unquoting: "a,b",3 gives two values, and the quotes are dropped only
    // after they have protected the comma.
    for (const QString& value : SplitOutsideQuotes(values, u","))
        row.append(XlsxCellOf(Unquote(value.trimmed())));
    return row;
}

} // namespace

bool CreateWorkbookFile(const QString& fileName, const QString& sheetName, const QString& fieldNames)
{
    if (!IsXlsxName(fileName))
        return false; // .xls can only be read here
    TXlsxSheet sheet;
    sheet.Name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
    QList<TXlsxCell> row;
    for (const QString& field : SplitOutsideQuotes(fieldNames, u","))
        row.append(XlsxCellOf(field.trimmed()));
    // Eleven passes write the header and the 10 rows repeated below it.
    for (int r = 0; r <= 10; ++r)
        sheet.Rows.append(row);
    return WriteXlsx(fileName, {sheet});
}

bool ExportLabelsToWorkbook(const QStringList& labelLines, const QString& fileName, const QString& sheetName)
{
    TXlsxSheet sheet;
    sheet.Name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
    QList<TXlsxCell> header;
    QList<QStringList> columns;
    qsizetype depth = 0;
    for (const QString& line : labelLines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        QString name = line.left(equals).trimmed();
        if (name.startsWith(u'[') && name.endsWith(u']'))
            name = name.mid(1, name.size() - 2);
        // The quotes a linked value may carry belong to the script, not to
        // the cells.
        const QStringList elements = Unquote(line.mid(equals + 1).trimmed()).split(u'|');
        header.append(TXlsxCell{name, false, false});
        columns.append(elements);
        depth = qMax(depth, elements.size());
    }
    sheet.Rows.append(header);
    // The longest label sets the number of rows. With [A]=x|y|z and [B]=1, depth is 3 and column B
    // is filled with empty cells in its last two rows.
    for (qsizetype r = 0; r < depth; ++r) {
        QList<TXlsxCell> row;
        for (const QStringList& column : columns)
            row.append(r < column.size() ? XlsxCellOf(column[r]) : TXlsxCell{});
        sheet.Rows.append(row);
    }
    return WriteXlsx(fileName, {sheet});
}

bool ExportRowsToWorkbook(const QStringList& rows, const QString& fileName, bool append, const QString& sheetName)
{
    QList<TXlsxSheet> sheets;
    if (append && QFileInfo(fileName).isFile()) {
        QString error;
        if (!ReadWorkbookSheets(fileName, sheets, error))
            return false; // never replace a workbook that could not be read
    }
    const QString name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
    qsizetype found = -1;
    // The loop runs to the end without stopping, so of several sheets whose names match, the last
    // one receives the rows.
    for (qsizetype i = 0; i < sheets.size(); ++i)
        if (sheets[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    if (found < 0) {
        sheets.append(TXlsxSheet{name, {}});
        found = sheets.size() - 1;
    }
    for (const QString& values : rows)
        sheets[found].Rows.append(RowOf(values));
    return WriteXlsx(fileName, sheets);
}
