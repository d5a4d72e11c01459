/*
 * Presents a TLinkGrid, field names plus rows of text cells, as an editable Qt table model. Reads
 * and writes go straight to the grid it holds, and each change is announced through the model
 * signals, on which attached views and proxies depend. The number of fields sets the width; a row
 * may hold fewer cells.
 */
#include "app/linkedit/TLinkGridModel.h"

void TLinkGridModel::SetGrid(const TLinkGrid& grid)
{
    beginResetModel();
    m_grid = grid;
    endResetModel();
}

// Replaces a whole row. An unknown row or identical cells are passed over without a signal, so
// listeners do not take them for a change.
void TLinkGridModel::SetRow(int row, const QStringList& cells)
{
    if (row < 0 || row >= m_grid.Rows.size() || m_grid.Rows[row] == cells)
        return;
    m_grid.Rows[row] = cells;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TLinkGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_grid.Rows.size());
}

int TLinkGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_grid.Fields.size());
}

QVariant TLinkGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // value() gives an empty text where a short row has no such cell.
    return m_grid.Rows.value(index.row()).value(index.column());
}

bool TLinkGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_grid.Rows.size())
        return false;
    QStringList& row = m_grid.Rows[index.row()];
    // Brings the row to the field count first, so that a cell beyond the end of a short row can be
    // written.
    row.resize(m_grid.Fields.size());
    const QString text = value.toString();
    // Unchanged text gives no signal, so committing an editor without a change does not count as
    // an edit.
    if (row[index.column()] == text)
        return false;
    row[index.column()] = text;
    emit dataChanged(index, index);
    return true;
}

QVariant TLinkGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_grid.Fields.value(section);
    return section + 1;
}

Qt::ItemFlags TLinkGridModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TLinkGridModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to the row count is allowed and appends.
    if (parent.isValid() || row < 0 || row > m_grid.Rows.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_grid.InsertRow(row);
    endInsertRows();
    return true;
}

bool TLinkGridModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_grid.Rows.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // The same index each time, as later rows move up: removing 3 rows at 2 takes out the old rows
    // 2, 3 and 4.
    for (int i = 0; i < count; ++i)
        m_grid.RemoveRow(row);
    endRemoveRows();
    return true;
}
