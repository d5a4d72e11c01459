// The workbooks the linked-data module writes: the one a missing LINK file
// is created as, label values exported to a sheet, and rows appended to a
// sheet. All are written in the .xlsx format whatever the name says; an
// existing file is replaced only once the new one is complete.
#pragma once

#include <QString>
#include <QStringList>

struct TXlsxSheet;

// One sheet of the given name (default "Sheet1") with the comma-separated
// field names as header, repeated in 10 rows below it. False when the
// workbook was not written (also for a name that is not .xlsx).
bool CreateWorkbookFile(const QString& fileName, const QString& sheetName, const QString& fieldNames);

// Label lines ("[name]=e1|e2|...") as a new workbook of one sheet: the names
// without brackets in the first row, element i of each label in row i + 1
// of its column. Numbers become number cells.
bool ExportLabelsToWorkbook(const QStringList& labelLines, const QString& fileName, const QString& sheetName);

// Rows of comma-separated values (double quotes around a value holding a
// comma) appended to the sheet of that name (any case; added when missing)
// of a new workbook or, with append, of the existing file. Numbers become
// number cells. Appending keeps the other sheets' values, not their
// formatting or formulas.
bool ExportRowsToWorkbook(const QStringList& rows, const QString& fileName, bool append, const QString& sheetName);

// The sheets of an .xlsx, .xlsm or .ods workbook as cell values; false with
// a message when it cannot be read.
bool ReadWorkbookSheets(const QString& fileName, QList<TXlsxSheet>& sheets, QString& error);
