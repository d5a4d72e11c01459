// Editing the cells and rows of one sheet of an .xlsx, .xlsm or .ods
// workbook in place: the edits are kept beside the cells as read, and
// saving has the file rewritten with only the rows that changed
// (TWorkbookSheetFile).
#pragma once

#include "labels/WorkbookSheetFile.h"

#include <QString>
#include <QStringList>

#include <memory>

class TWorkbookSheetEditor {
public:
    TWorkbookSheetEditor();
    ~TWorkbookSheetEditor();

    // Reads the sheet named sheetName (any case, the last match) or the
    // first sheet; false with a message naming the file otherwise.
    bool Open(const QString& fileName, const QString& sheetName, QString& error);
    bool IsOpen() const;
    QString FileName() const;
    QString SheetName() const;
    QStringList SheetNames() const;

    // The sheet's rows as edited, each as long as ColumnCount.
    int RowCount() const;
    int ColumnCount() const;
    TSheetCell Cell(int row, int column) const;

    // The text becomes the cell's value, read as the cell's kind (a text
    // that does not read so makes a text cell); an empty cell takes a number
    // when the text reads as one. The cell's style stays.
    void SetCellText(int row, int column, const QString& text);
    // The same with the text read as the given kind: an editor that saves
    // while the user types keeps the kind the cell had when it was opened,
    // whatever the half-typed texts between made of it.
    void SetCellText(int row, int column, const QString& text, TSheetCellKind readAs);
    // An empty text, or why rows cannot move on this sheet (formulas, merged
    // cells, tables, names or other ranges that refer to rows at or below).
    QString RowMoveRefusal(int row) const;
    // A new row at row (0..RowCount); the refusal when not allowed. Empty,
    // or with copyOf a copy of that row as it stands: its values with their
    // kinds, and the formatting of its row and cells in the file.
    QString InsertRow(int row, int copyOf = -1);
    QString RemoveRow(int row);

    bool Modified() const;
    // Writes the file; false with a message when it could not be written
    // (the old file then untouched), also when another program changed the
    // sheet or its texts since they were read. The edits are then the
    // file's state.
    bool Save(QString& error);

    // Why a workbook of that name cannot be saved here (.xls is read-only:
    // nothing writes that format); empty when it can.
    static QString SaveRefusal(const QString& fileName);

private:
    std::unique_ptr<TWorkbookSheetFile> m_file = std::make_unique<TWorkbookSheetFile>();
};
