// The link editor of a workbook sheet (.xlsx, .xlsm, .ods): cells and rows
// edited through the workbook sheet editor, which rewrites only that sheet
// inside the file. An .xls workbook is shown read-only.
#pragma once

#include "app/linkedit/TLinkEditorWindow.h"
#include "labels/WorkbookSheetEditor.h"

#include <QAbstractTableModel>

// The sheet's data rows as a table, the field names of its first row as
// column titles. Row moves the sheet refuses leave the model unchanged.
class TSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TSheetModel(TWorkbookSheetEditor& sheet, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_sheet(sheet) {}

    void Reload();
    // Rows shown without a sheet editor (an .xls file), not editable.
    void SetReadOnlyRows(const QList<QStringList>& rows);
    QString Refusal() const { return m_refusal; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    QString CellText(int sheetRow, int column) const;

    TWorkbookSheetEditor& m_sheet;
    QList<QStringList> m_readOnly;
    bool m_isReadOnly = false;
    QString m_refusal;
};

class TfrmEditADO : public TLinkEditorWindow {
    Q_OBJECT
public:
    explicit TfrmEditADO(TLinkEditorHost host, QWidget* parent = nullptr);

    // Opens the sheet (the first for an empty name); a sheet that cannot be
    // opened leaves the window empty, the reason in the log.
    bool OpenSheet(const QString& fileName, const QString& sheetName);
    bool actSaveExecute() override;

    void AddColumn() override;
    void DeleteColumn() override;
    void RenameColumn() override;

    TWorkbookSheetEditor& Sheet() { return m_sheet; }
    TSheetModel& Model() { return m_model; }

protected:
    bool CanSort() const override { return false; }
    QString RowRefusal() const override { return m_model.Refusal(); }

private:
    void ColumnsStay();

    TWorkbookSheetEditor m_sheet;
    TSheetModel m_model{m_sheet};
};
