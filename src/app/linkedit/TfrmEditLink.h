// The link editor of a linked text or CSV file: the file's rows in a grid,
// columns added, deleted and renamed on the table in memory, written back
// whole when saved, each line and cell that was not edited as the file had it.
#pragma once

#include "app/linkedit/TLinkEditorWindow.h"
#include "app/linkedit/TLinkGridModel.h"

#include <functional>

class TfrmEditLinkAdd;
class TfrmEditLinkDel;

class TfrmEditLink : public TLinkEditorWindow {
    Q_OBJECT
public:
    explicit TfrmEditLink(TLinkEditorHost host, QWidget* parent = nullptr);

    // Reads the file into the grid; false (with a message) when unreadable.
    bool LoadFile();
    bool actSaveExecute() override;

    // The column dialogs; tests answer them through these.
    std::function<bool(TfrmEditLinkAdd&)> RunAddDialog;
    std::function<bool(TfrmEditLinkDel&)> RunChoiceDialog;
    std::function<QString(const QString& oldName)> AskNewName;

    void AddColumn() override;
    void DeleteColumn() override;
    void RenameColumn() override;
    // The same without dialogs: empty, or the refusal shown.
    QString AddColumn(const QString& name, int size);
    QString DeleteColumn(const QString& name);
    QString RenameColumn(const QString& name, const QString& newName);

    TLinkGridModel& Model() { return m_model; }

private:
    // The table as saved now, in the order shown.
    TLinkGrid CurrentGrid() const;
    void ShowGrid(const TLinkGrid& grid);
    // A change of the columns on the table as shown; its refusal, or the
    // table shown anew and modified.
    QString ChangeColumns(const std::function<QString(TLinkGrid&)>& change);

    TLinkGridModel m_model;
};
