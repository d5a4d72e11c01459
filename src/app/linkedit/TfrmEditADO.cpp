/*
 * Shows one sheet of a workbook as an editable table and saves its changes. The model takes its
 * cells from one of two sources, the sheet editor or a fixed list of rows, and a flag decides
 * which one answers every call. Model row r is sheet row r + 1, because sheet row 0 supplies the
 * titles. The window opens the file, then resets the model so that the views ask for everything
 * again. A refused row change leaves its reason in the model, where the window picks it up.
 */
#include "app/linkedit/TfrmEditADO.h"

#include "labels/LinkReader.h"
#include "labels/LinkRows.h"

// Goes back to the sheet editor as the source and drops any fixed rows. Call it after the sheet
// has been opened, since the reset makes the views ask for counts and cells at once.
void TSheetModel::Reload()
{
    beginResetModel();
    m_isReadOnly = false;
    m_readOnly.clear();
    endResetModel();
}

void TSheetModel::SetReadOnlyRows(const QList<QStringList>& rows)
{
    beginResetModel();
    m_isReadOnly = true;
    m_readOnly = rows;
    endResetModel();
}

int TSheetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The sheet's first row names the fields: it is the title row here.
    const qsizetype rows = m_isReadOnly ? m_readOnly.size() : m_sheet.RowCount();
    // Five sheet rows give four data rows. A sheet with no rows at all would give -1, which the
    // lower bound turns into 0.
    return int(std::max<qsizetype>(0, rows - 1));
}

int TSheetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_isReadOnly)
        return m_sheet.ColumnCount();
    // The fixed rows may differ in length, so the widest one sets the count. Shorter rows show
    // empty cells at their end.
    qsizetype columns = 0;
    for (const QStringList& row : m_readOnly)
        columns = std::max(columns, row.size());
    return int(columns);
}

QVariant TSheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return CellText(index.row() + 1, index.column());
}

bool TSheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (m_isReadOnly || !index.isValid() || role != Qt::EditRole)
        return false;
    // The cell is read back after the write, because what counts is whether its text really
    // changed. Typing the same text again returns false and emits nothing.
    const QString before = m_sheet.Cell(index.row() + 1, index.column()).Text;
    m_sheet.SetCellText(index.row() + 1, index.column(), value.toString());
    if (m_sheet.Cell(index.row() + 1, index.column()).Text == before)
        return false;
    emit dataChanged(index, index);
    return true;
}

QVariant TSheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (const QString title = CellText(0, section); !title.isEmpty())
        return title;
    // An untitled column goes by its letters, as the sheet names it.
    QString name;
    // Letters count from 1 without a zero digit, hence the c - 1 in both places. Section 27 starts
    // as c = 28: 27 % 26 = 1 gives B, c becomes 27 / 26 = 1, which puts A in front, and the name
    // is AB.
    for (int c = section + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString TSheetModel::CellText(int sheetRow, int column) const
{
    // value() yields an empty row or text when the position is out of range, so short rows need no
    // check here.
    if (m_isReadOnly)
        return m_readOnly.value(sheetRow).value(column);
    return m_sheet.Cell(sheetRow, column).Text;
}

Qt::ItemFlags TSheetModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return m_isReadOnly ? flags : flags | Qt::ItemIsEditable;
}

bool TSheetModel::insertRows(int row, int count, const QModelIndex& parent)
{
    m_refusal.clear();
    if (m_isReadOnly) {
        // The model does not know the file's name; the bare extension is enough to get the refusal
        // text.
        m_refusal = TWorkbookSheetEditor::SaveRefusal(QStringLiteral(".xls"));
        return false;
    }
    if (parent.isValid() || count != 1)
        return false;
    // Asked before beginInsertRows, because a row once announced to the views can no longer be
    // refused quietly. Inserting at model row 0 means sheet row 1, so the title row stays first.
    m_refusal = m_sheet.RowMoveRefusal(row + 1);
    if (!m_refusal.isEmpty())
        return false;
    beginInsertRows(parent, row, row);
    m_refusal = m_sheet.InsertRow(row + 1);
    endInsertRows();
    return m_refusal.isEmpty();
}

bool TSheetModel::removeRows(int row, int count, const QModelIndex& parent)
{
    m_refusal.clear();
    if (m_isReadOnly) {
        m_refusal = TWorkbookSheetEditor::SaveRefusal(QStringLiteral(".xls"));
        return false;
    }
    // With five sheet rows, model rows 0 to 3 can go; row 4 gives 4 + 1 >= 5 and is turned down.
    // The title row is out of reach, as the lowest sheet row removed is 1. These cases return
    // false with an empty refusal text.
    if (parent.isValid() || count != 1 || row < 0 || row + 1 >= m_sheet.RowCount())
        return false;
    m_refusal = m_sheet.RowMoveRefusal(row + 1);
    if (!m_refusal.isEmpty())
        return false;
    beginRemoveRows(parent, row, row);
    m_refusal = m_sheet.RemoveRow(row + 1);
    endRemoveRows();
    return m_refusal.isEmpty();
}

TfrmEditADO::TfrmEditADO(TLinkEditorHost host, QWidget* parent) : TLinkEditorWindow(std::move(host), parent)
{
    AttachModel(&m_model);
}

// A format that cannot be saved goes through the reader into the fixed rows, any other through the
// sheet editor. Both paths run between BeginLoad and EndLoad, on failure too.
bool TfrmEditADO::OpenSheet(const QString& fileName, const QString& sheetName)
{
    SetFileName(fileName);
    BeginLoad();
    QString error;
    bool ok = false;
    if (!TWorkbookSheetEditor::SaveRefusal(fileName).isEmpty()) {
        // Shown for reading only: nothing here writes that format.
        TLinkReadOptions options;
        TLinkTable table;
        const auto reader = MakeXlsLinkReader(options);
        ok = reader->Read(fileName, sheetName, table, error);
        QList<QStringList> rows;
        // The reader delivers each row as one string joined by the table's separator, so it is
        // split back into cells here.
        for (const QString& row : table.Rows)
            rows << row.split(table.Separator);
        m_model.SetReadOnlyRows(ok ? rows : QList<QStringList>());
    } else {
        ok = m_sheet.Open(fileName, sheetName, error);
        // Done whether or not the sheet opened, so that the model leaves the read-only state of an
        // earlier file.
        m_model.Reload();
    }
    if (!ok)
        m_host.Note(error);
    EndLoad();
    NoteFileState();
    SetModified(false);
    return ok;
}

bool TfrmEditADO::actSaveExecute()
{
    const QString refusal = TWorkbookSheetEditor::SaveRefusal(m_fileName);
    if (!refusal.isEmpty()) {
        m_host.Tell(refusal);
        return false;
    }
    if (!m_sheet.IsOpen() || !MayOverwrite())
        return false;
    QString error;
    // A sheet without changes is not written, yet the save still counts as done and returns true.
    if (m_sheet.Modified() && !m_sheet.Save(error)) {
        m_host.Tell(error);
        return false;
    }
    // Noted after the write, so that the state kept is that of the file as just saved.
    NoteFileState();
    SetModified(false);
    return true;
}

void TfrmEditADO::ColumnsStay()
{
    m_host.Tell(QStringLiteral("The columns of a workbook sheet are changed in the workbook's own program"));
}

void TfrmEditADO::AddColumn() { ColumnsStay(); }
void TfrmEditADO::DeleteColumn() { ColumnsStay(); }
void TfrmEditADO::RenameColumn() { ColumnsStay(); }
