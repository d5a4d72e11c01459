#include "labels/WorkbookFiles.h"

#include "labels/FunctionSupport.h"
#include "labels/XlsxWriter.h"

#include <QStringList>

bool CreateWorkbookFile(const QString& fileName, const QString& sheetName, const QString& fieldNames)
{
    if (!fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return false; // .xls can only be read here
    TXlsxSheet sheet;
    sheet.Name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
    QList<TXlsxCell> row;
    for (const QString& field : SplitOutsideQuotes(fieldNames, u","))
        row.append(XlsxCellOf(field.trimmed()));
    for (int r = 0; r <= 10; ++r)
        sheet.Rows.append(row);
    return WriteXlsx(fileName, {sheet});
}
