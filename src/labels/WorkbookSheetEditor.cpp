/*
 * Applies cell and row edits to the in-memory rows that TWorkbookSheetFile read. Open must succeed
 * before edits take effect; the editing methods change the rows by reference, and Save passes them
 * to the file object. Rows, Origin, Dirty and Template are parallel lists, so growing, inserting
 * or removing a row touches the four together. Origin holds the row's index in the file or -1,
 * which tells whether a move disturbs rows that exist there.
 */
#include "labels/WorkbookSheetEditor.h"

#include <QFileInfo>

#include <algorithm>

TWorkbookSheetEditor::TWorkbookSheetEditor() = default;
TWorkbookSheetEditor::~TWorkbookSheetEditor() = default;

bool TWorkbookSheetEditor::Open(const QString& fileName, const QString& sheetName, QString& error)
{
    // A fresh file object comes first, so a refused or failed Open leaves nothing open and drops
    // the edits of the workbook opened before.
    m_file = std::make_unique<TWorkbookSheetFile>();
    if (!SaveRefusal(fileName).isEmpty()) {
        error = SaveRefusal(fileName);
        return false;
    }
    QString reason;
    if (!m_file->Read(fileName, sheetName, reason)) {
        error = QStringLiteral("Unable to edit workbook <") + fileName + QStringLiteral(">: ") + reason;
        return false;
    }
    return true;
}

bool TWorkbookSheetEditor::IsOpen() const { return m_file->IsOpen(); }
QString TWorkbookSheetEditor::FileName() const { return m_file->FileName(); }
QString TWorkbookSheetEditor::SheetName() const { return m_file->SheetName(); }
QStringList TWorkbookSheetEditor::SheetNames() const { return m_file->SheetNames(); }
int TWorkbookSheetEditor::RowCount() const { return int(m_file->Rows().Rows.size()); }
int TWorkbookSheetEditor::ColumnCount() const { return m_file->Rows().Columns; }
bool TWorkbookSheetEditor::Modified() const { return m_file->Rows().Modified; }

TSheetCell TWorkbookSheetEditor::Cell(int row, int column) const
{
    const QList<QList<TSheetCell>>& rows = m_file->Rows().Rows;
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
        return {};
    return rows[row][column];
}

void TWorkbookSheetEditor::SetCellText(int row, int column, const QString& text)
{
    SetCellText(row, column, text, Cell(row, column).Kind);
}

void TWorkbookSheetEditor::SetCellText(int row, int column, const QString& text, TSheetCellKind readAs)
{
    if (!IsOpen() || row < 0 || column < 0 || row >= kMaxSheetRows || column >= kMaxSheetColumns)
        return;
    TSheetRows& sheet = m_file->Rows();
    // Writing to row 7 of a 5-row sheet adds rows 5, 6 and 7, with -1 as Origin and Template
    // because no row of the file stands behind them.
    while (sheet.Rows.size() <= row) {
        sheet.Rows.append(QList<TSheetCell>(sheet.Columns));
        sheet.Origin << -1;
        sheet.Dirty << QSet<int>();
        sheet.Template << -1;
    }
    if (column >= sheet.Columns) {
        sheet.Columns = column + 1;
        for (auto& r : sheet.Rows)
            r.resize(sheet.Columns);
    }
    TSheetCell& cell = sheet.Rows[row][column];
    // Setting the same text again leaves the sheet unmodified, except over a formula, where the
    // text has to replace the formula even when it equals its result.
    if (cell.Text == text && !cell.Formula)
        return;
    cell = TWorkbookSheetFile::CellOfText(text, readAs);
    sheet.Dirty[row].insert(column);
    sheet.Modified = true;
}

QString TWorkbookSheetEditor::RowMoveRefusal(int row) const
{
    return m_file->RowMoveRefusal(row);
}

QString TWorkbookSheetEditor::InsertRow(int row, int copyOf)
{
    TSheetRows& sheet = m_file->Rows();
    if (!IsOpen() || row < 0 || row > sheet.Rows.size())
        return QStringLiteral("There is no row ") + QString::number(row + 1);
    if (copyOf < -1 || copyOf >= sheet.Rows.size())
        return QStringLiteral("There is no row ") + QString::number(copyOf + 1);
    // Rows that were never in the file shift nothing.
    const bool inFile = std::any_of(sheet.Origin.begin() + row, sheet.Origin.end(), [](int o) { return o >= 0; });
    if (inFile) {
        const QString refusal = RowMoveRefusal(row);
        if (!refusal.isEmpty())
            return refusal;
    }
    QList<TSheetCell> cells(sheet.Columns);
    QSet<int> dirty;
    int copied = -1;
    if (copyOf >= 0) {
        // The values with their kinds; the file's row, when there is one,
        // lends its formatting (a date stays a date only with its format).
        cells = sheet.Rows[copyOf];
        for (int c = 0; c < cells.size(); ++c) {
            // The new row has no values in the file, so the cells holding one are marked dirty to
            // be written at the save.
            if (cells[c].Kind != TSheetCellKind::Empty || cells[c].Formula)
                dirty.insert(c);
            cells[c].Formula = false;
        }
        // Columns edited or cleared in the source row count as well; otherwise the old file value
        // in the template row would reappear in the copy.
        dirty.unite(sheet.Dirty[copyOf]);
        // Copying a row that is itself an unsaved copy passes on its template: a copy of file row
        // 5 and a copy of that copy both carry 5.
        copied = sheet.Origin[copyOf] >= 0 ? sheet.Origin[copyOf] : sheet.Template[copyOf];
    }
    sheet.Rows.insert(row, cells);
    sheet.Origin.insert(row, -1);
    sheet.Dirty.insert(row, dirty);
    sheet.Template.insert(row, copied);
    sheet.Modified = true;
    return QString();
}

QString TWorkbookSheetEditor::RemoveRow(int row)
{
    TSheetRows& sheet = m_file->Rows();
    if (!IsOpen() || row < 0 || row >= sheet.Rows.size())
        return QStringLiteral("There is no row ") + QString::number(row + 1);
    // Removing trailing rows that exist only in memory shifts nothing in the file and so needs no
    // refusal check.
    const bool inFile = std::any_of(sheet.Origin.begin() + row, sheet.Origin.end(), [](int o) { return o >= 0; });
    if (inFile) {
        const QString refusal = RowMoveRefusal(row);
        if (!refusal.isEmpty())
            return refusal;
    }
    sheet.Rows.removeAt(row);
    sheet.Origin.removeAt(row);
    sheet.Dirty.removeAt(row);
    sheet.Template.removeAt(row);
    sheet.Modified = true;
    return QString();
}

bool TWorkbookSheetEditor::Save(QString& error)
{
    return m_file->Write(error);
}

QString TWorkbookSheetEditor::SaveRefusal(const QString& fileName)
{
    if (QFileInfo(fileName).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("The workbook <") + fileName +
               QStringLiteral("> is in the .xls format, which is read-only here: save it as .xlsx to edit it");
    return QString();
}
