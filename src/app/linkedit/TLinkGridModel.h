// The table model of a linked text or CSV file in the link editor: the
// cells of a TLinkGrid, field names as column titles.
#pragma once

#include "labels/LinkGrid.h"

#include <QAbstractTableModel>

class TLinkGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A new grid: the views start again.
    void SetGrid(const TLinkGrid& grid);
    const TLinkGrid& Grid() const { return m_grid; }
    // One row changed in place (switched on or off).
    void SetRow(int row, const QStringList& cells);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    TLinkGrid m_grid;
};
