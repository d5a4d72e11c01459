/*
 * Edits a linked text file as a grid in memory and writes it back in the order the view shows. A
 * column change takes the table as shown, alters that copy and shows it again, so the order on
 * screen becomes the model's own order. The commands without arguments ask through dialogs and
 * pass the answers to the overloads with arguments, which return a refusal text or an empty
 * string. The file name, separator and field names setting must be in place before loading.
 */
#include "app/linkedit/TfrmEditLink.h"

#include "app/linkedit/TfrmEditLinkAdd.h"
#include "app/linkedit/TfrmEditLinkDel.h"

#include <QInputDialog>
#include <QSortFilterProxyModel>
#include <QTableView>

TfrmEditLink::TfrmEditLink(TLinkEditorHost host, QWidget* parent) : TLinkEditorWindow(std::move(host), parent)
{
    AttachModel(&m_model);
    // The three questions are function objects, so they can be replaced after construction. The
    // add dialog has to be both accepted and confirmed.
    RunAddDialog = [](TfrmEditLinkAdd& dialog) { return dialog.exec() == QDialog::Accepted && dialog.Confirmed(); };
    RunChoiceDialog = [](TfrmEditLinkDel& dialog) { return dialog.exec() == QDialog::Accepted; };
    AskNewName = [this](const QString& oldName) {
        return QInputDialog::getText(this, QStringLiteral("Rename column"), QStringLiteral("Column name"),
                                     QLineEdit::Normal, oldName);
    };
}

bool TfrmEditLink::LoadFile()
{
    TLinkGrid grid;
    QString error;
    // On failure the grid shown before stays as it was, since the new one is handed to the model
    // only after a complete read.
    if (!LoadLinkGrid(m_fileName, m_separator, m_fieldNames, grid, error)) {
        m_host.Tell(error);
        return false;
    }
    ShowGrid(grid);
    NoteFileState();
    return true;
}

void TfrmEditLink::ShowGrid(const TLinkGrid& grid)
{
    BeginLoad();
    m_model.SetGrid(grid);
    EndLoad();
}

TLinkGrid TfrmEditLink::CurrentGrid() const
{
    // The copy brings along everything besides the rows, which are then collected anew through the
    // view. If the view shows source rows 2, 0, 1, the result holds them in that order.
    TLinkGrid grid = m_model.Grid();
    grid.Rows.clear();
    grid.RowLines.clear();
    for (int row = 0; row < View().rowCount(); ++row) {
        grid.Rows << m_model.Grid().Rows.value(SourceRow(row));
        // Each row keeps its line number beside it, so both lists must grow together. A row
        // without an entry gets -1.
        grid.RowLines << m_model.Grid().RowLines.value(SourceRow(row), -1);
    }
    return grid;
}

bool TfrmEditLink::actSaveExecute()
{
    if (m_fileName.isEmpty() || !MayOverwrite())
        return false;
    const int row = CurrentRow();
    QString error;
    if (!SaveLinkGrid(m_fileName, CurrentGrid(), error)) {
        m_host.Tell(error);
        return false;
    }
    NoteFileState();
    SetCurrentRow(row, Grid().currentIndex().column());
    SetModified(false);
    return true;
}

QString TfrmEditLink::ChangeColumns(const std::function<QString(TLinkGrid&)>& change)
{
    TLinkGrid grid = CurrentGrid();
    // The change works on a copy, so a refusal leaves the model, the view and the modified state
    // untouched.
    const QString refusal = change(grid);
    if (!refusal.isEmpty())
        return refusal;
    // The next load reads the file with this setting, so it has to follow what the change did to
    // the table.
    m_fieldNames = grid.ScriptFields;
    ShowGrid(grid);
    SetModified(true);
    return QString();
}

QString TfrmEditLink::AddColumn(const QString& name, int size)
{
    return ChangeColumns([&](TLinkGrid& grid) { return AddLinkColumn(grid, name, size); });
}

QString TfrmEditLink::DeleteColumn(const QString& name)
{
    return ChangeColumns([&](TLinkGrid& grid) { return DeleteLinkColumn(grid, name); });
}

QString TfrmEditLink::RenameColumn(const QString& name, const QString& newName)
{
    if (newName.isEmpty())
        return QString(); // no answer: nothing changes
    return ChangeColumns([&](TLinkGrid& grid) { return RenameLinkColumn(grid, name, newName); });
}

void TfrmEditLink::AddColumn()
{
    TfrmEditLinkAdd dialog(this);
    if (!RunAddDialog(dialog))
        return;
    const QString refusal = AddColumn(dialog.ColumnName(), dialog.ColumnSize());
    if (!refusal.isEmpty())
        m_host.Tell(refusal);
}

void TfrmEditLink::DeleteColumn()
{
    TfrmEditLinkDel dialog(m_model.Grid().Fields, QStringLiteral("Delete column"), this);
    if (!RunChoiceDialog(dialog) || dialog.Chosen().isEmpty())
        return;
    const QString refusal = DeleteColumn(dialog.Chosen());
    if (!refusal.isEmpty())
        m_host.Tell(refusal);
}

void TfrmEditLink::RenameColumn()
{
    TfrmEditLinkDel dialog(m_model.Grid().Fields, QStringLiteral("Rename column"), this);
    if (!RunChoiceDialog(dialog) || dialog.Chosen().isEmpty())
        return;
    // The new name is asked for only once a column is chosen. Cancelling the question gives an
    // empty string, which the overload takes as no change and no refusal.
    const QString refusal = RenameColumn(dialog.Chosen(), AskNewName(dialog.Chosen()));
    if (!refusal.isEmpty())
        m_host.Tell(refusal);
}
