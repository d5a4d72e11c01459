// "Library": the scripts of the script library listed by name (sorted
// without regard to case), the text of the one selected, "Update" to fetch
// the library again, and "Confirm" giving the chosen script's lines. The
// library is fetched only when the user says so, and its scripts are only
// shown: the caller opens the chosen one as a new script.
#pragma once

#include "run/ScriptLibrary.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TfrmWizLib : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWizLib(QWidget* parent = nullptr);

    // What the window asks and tells; tests put their own answers here.
    std::function<bool(const QString& question)> AskYesNo;
    std::function<void(const QString& text)> Message;
    // Where the library comes from; the setting's address to begin with.
    QString Address;

    // Reads the library file (asking to download it when there is none)
    // into the list.
    void LoadLibrary();
    // Reads and parses file into the sections and fills the list.
    void LoadLibraryFile(const QString& file);
    void ClearLibrary();
    // Downloads the library from address into file.
    bool Download(const QString& file, const QString& address);

    // The names as the list shows them.
    QStringList ListedNames() const;
    // Selects the row of the list (the memo follows).
    void SelectRow(int row);
    QString ShownScript() const;

    // The buttons.
    void Confirm();
    void Update();

    bool Confirmed() const { return m_confirmed; }
    QStringList Result() const { return m_result; }

private:
    void ShowSelected();
    bool Ask(const QString& question);
    void Tell(const QString& text);

    QList<TLibrarySection> m_sections;
    QStringList m_result;
    bool m_confirmed = false;

    QListWidget* lboList = nullptr;
    QPlainTextEdit* memScript = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnConfirm = nullptr;
};
