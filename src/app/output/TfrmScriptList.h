// The script list window: a list of script files kept as a text file (one
// path a line, relative ones relative to the list file's folder) and run
// unattended: each script is loaded into a tab of its own, validated, built
// and written to the chosen output, the first build that does not complete
// ending the run. One window for the program's whole run, made with the
// main window and shown by its "Script list" action.
#pragma once

#include "run/ScriptList.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QMessageBox>
#include <QWidget>

#include <functional>

class TfrmMain;

class TfrmScriptList : public QWidget {
public:
    explicit TfrmScriptList(TfrmMain& main);
    ~TfrmScriptList() override;

    // What the window asks the user; tests put their own answers here.
    struct TDialogs {
        std::function<QString()> OpenList;      // a list file, or empty
        std::function<QString()> SaveList;      // a list file, or empty
        std::function<QStringList()> AddScripts; // script files, or none
        std::function<QMessageBox::StandardButton(const QString& question)> AskSave;
        std::function<bool(const QString& question)> AskYesNo;
        std::function<void(const QString& text)> Message;
    };
    TDialogs& Dialogs() { return m_dialogs; }

    QStringList Lines() const;
    QString ListFile() const { return m_listFile; }
    bool Modified() const { return m_modified; }
    // The "Output" group: 0 printer, 1 PDF, 2 PDF/A, 3 BMP .. 8 CMYK TIFF,
    // 9 no output.
    int OutputIndex() const;
    void SetOutputIndex(int index);
    bool UseCardCount() const;

    // The actions of the window's buttons.
    void NewList();
    void OpenList();
    bool SaveList();
    bool SaveListAs();
    void AddScripts();
    void RemoveScript();
    void SortList();
    void OpenScript();
    void OpenAllScripts();
    void CreateFromTabs();
    void EraseScript();
    // The list run, after the save question; false when that stopped it.
    bool RunList(TScriptListRun* result = nullptr);
    // A /LIST run: the list file shown in the window and run with that
    // output, its closing message shown as the window's own run shows it.
    TScriptListRun RunListFileShown(const QString& listFile, TListOutput output, bool numberByCount);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // "Do you want to save changes?" for a modified list: false stops.
    bool SaveQuestion();
    bool LoadListFile(const QString& file);
    TScriptListRun RunPaths(const QStringList& paths, TListOutput output, bool numberByCount);
    void SetListFile(const QString& file);
    void SetLines(const QStringList& lines, bool modified);
    void MarkModified() { m_modified = true; }
    QString FullPath(const QString& line) const;
    QString SelectedScript() const;
    void Message(const QString& text);

    TfrmMain& m_main;
    TDialogs m_dialogs;
    QListWidget lbScripts;
    QButtonGroup rgOutput;
    QButtonGroup rgNumber;
    QString m_listFile;
    bool m_modified = false;
    // The choices as read, to write only what changed.
    int m_readOutput = 0;
    int m_readCount = 0;
};

// The window and the main window's "Script list" action that shows it.
void WireScriptListActions(TfrmMain& main);
