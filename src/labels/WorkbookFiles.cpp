#include "labels/WorkbookFiles.h"

#include "labels/FunctionSupport.h"

#include <QFile>
#include <QStringList>

#include <xlsxwriter.h>

namespace {

// A cell that reads as a number is written as one.
void WriteCell(lxw_worksheet* sheet, int row, int col, const QString& text)
{
    double value = 0;
    if (!text.trimmed().isEmpty() && ReadNumber(text, value))
        worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), value, nullptr);
    else
        worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), nullptr);
}

} // namespace

bool CreateWorkbookFile(const QString& fileName, const QString& sheetName, const QString& fieldNames)
{
    if (!fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return false; // only .xlsx is written here
    lxw_workbook* book = workbook_new(QFile::encodeName(fileName).constData());
    if (!book)
        return false;
    const QString name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.toUtf8().constData());
    const QStringList fields = SplitOutsideQuotes(fieldNames, u",");
    for (int row = 0; row <= 10 && sheet; ++row)
        for (int col = 0; col < fields.size(); ++col)
            WriteCell(sheet, row, col, fields[col].trimmed());
    return workbook_close(book) == LXW_NO_ERROR;
}
