// What both link editors share: the "Edit link file" tool window with its
// two columns of buttons, the grid (columns 128 pixels wide) over the
// editor's model, the memo of the current cell under a splitter, the
// navigator, rows switched on and off by a ";" before the first cell, the
// card of the current row built, and the "formedit" settings.
#pragma once

#include "app/linkedit/TLinkEditorHost.h"
#include "labels/LinkGrid.h"

#include <QHash>
#include <QWidget>

class QAbstractItemModel;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;

// Asked before writing over a linked file that another program changed
// since it was read (stamp taken then): the user answers; without an answer
// it is not written, and the log says so.
bool MayOverwriteLinkFile(const QString& fileName, const TLinkFileStamp& read,
                          const std::function<bool(const QString&)>& askYesNo,
                          const std::function<void(const QString&)>& log);

class TLinkEditorWindow : public QWidget {
    Q_OBJECT
public:
    TLinkEditorWindow(TLinkEditorHost host, QWidget* parent = nullptr);
    ~TLinkEditorWindow() override;

    // The window's file, separator and the LINK line's field names.
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    QString FileName() const { return m_fileName; }
    void SetSeparator(QChar separator) { m_separator = separator; }
    void AddFieldName(const QString& name) { m_fieldNames << name; }

    bool Modified() const { return m_modified; }
    // Setting it also marks the deck's script as modified.
    void SetModified(bool modified);
    // Writes the data when there is a file; false when not written.
    virtual bool actSaveExecute() = 0;

    // The grid's current row (in the order shown), -1 when none.
    int CurrentRow() const;
    void SetCurrentRow(int row, int column = 0);

    void EnableRow();
    void DisableRow();
    void EnableAllRows();
    void DisableAllRows();
    void EnableOnlyCurrent();
    void SetRangeCurrent();
    void InsertRecord();
    void DeleteRecord();
    virtual void AddColumn();
    virtual void DeleteColumn();
    virtual void RenameColumn();
    void UpdateLists();
    void ToggleEditor();
    void RtfEditor();
    // A pending edit posted, validation, the current card as range, build.
    void BuildCurrentCard();
    // BuildCurrentCard once the event being handled is over; several asks
    // before then make one build.
    void RequestBuild();
    // Column title clicked: ascending, then descending, then ascending.
    void SortByColumn(int column);
    QStringList PickList(int column) const { return m_pickLists.value(column); }

    QTableView& Grid() const { return *m_grid; }
    QPlainTextEdit& Memo() const { return *m_memo; }
    QCheckBox& AutoBuild() const { return *m_autoBuild; }
    QPushButton* Button(const QString& caption) const;
    QSortFilterProxyModel& View() const { return *m_proxy; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The model shown; change signals set the modified flag unless loading.
    void AttachModel(QAbstractItemModel* model);
    void BeginLoad() { m_loading = true; }
    void EndLoad();
    // Rows of the model in the order shown (sorted or not).
    int SourceRow(int viewRow) const;
    // The model's first cell of a row, and a new text for it.
    QString FirstCell(int viewRow) const;
    void SetFirstCell(int viewRow, const QString& text);
    // The rows back in file order, and the file written.
    void Unsort();
    virtual bool CanSort() const { return true; }
    // Why the model refused a row insert or delete.
    virtual QString RowRefusal() const { return QString(); }
    // Asked before writing over a file another program has changed since
    // it was read; headless the answer is No.
    bool MayOverwrite();
    void NoteFileState() { m_stamp = TLinkFileStamp::Of(m_fileName); }

    TLinkEditorHost m_host;
    QString m_fileName;
    QChar m_separator = QLatin1Char(',');
    QStringList m_fieldNames;

private:
    void CellChanged();
    // The memo below the grid filled from the current cell.
    void RefreshMemo();
    void MemoChanged();
    void SetRowsEnabled(bool enabled, int only = -1);
    void SetCurrentRowEnabled(bool enabled);

    QTableView* m_grid;
    QSortFilterProxyModel* m_proxy;
    QPlainTextEdit* m_memo;
    QSplitter* m_splitter;
    QCheckBox* m_autoBuild;
    QPushButton* m_setRange;
    QPushButton* m_hideEditor;
    QHash<int, QStringList> m_pickLists;
    TLinkFileStamp m_stamp;
    bool m_modified = false;
    bool m_loading = false;
    bool m_memoVisible = true;
    bool m_memoFilling = false;
    bool m_buildQueued = false;
    int m_sortColumn = -1;
    bool m_sortDescending = false;
    int m_lastColumn = -1;
};
