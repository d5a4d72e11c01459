// The Tabletop Simulator dialog: "Export decks" puts the DECK entries of its
// tab's script into a save file, "Duplicate objects" copies an object of the save file with
// renumbered names. Its choices live in the script's tabletop settings
// file, read when it opens and written when it closes.
#pragma once

#include "app/modules/ModuleWidgets.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TScriptSession;

class TfrmModTTS : public QDialog {
public:
    TfrmModTTS(TScriptSession& session, QWidget* parent = nullptr);
    ~TfrmModTTS() override;

    // What the dialog asks the user; tests put their own answers here.
    struct TDialogs {
        std::function<QString(const QString& start)> OpenSaveFile;
        std::function<QString(const QString& start)> BrowseFolder;
        std::function<void(const QString& text)> Message;
    };
    TDialogs& Dialogs() { return m_dialogs; }

    // "Execute": the export with the dialog's choices, its report in the memo.
    void Export();
    // "Generate": the checks of the duplicate tab, then the copies.
    void Generate();

private:
    void Say(const QString& text);

    TScriptSession& m_session;
    TModuleSettings m_settings;
    TDialogs m_dialogs;
    QTabWidget* pcoTTS = nullptr;
    QLineEdit* edtTTSfile = nullptr;
    QLineEdit* edtTTSFolder = nullptr;
    QLineEdit* edtScale = nullptr;
    QLineEdit* edtPScale = nullptr;
    QButtonGroup* rgoFormat = nullptr;
    QButtonGroup* rgoPosition = nullptr;
    QPlainTextEdit* memLog = nullptr;
    QLineEdit* edtImagefile = nullptr;
    QLineEdit* edtCurrN = nullptr;
    QLineEdit* edtMaxN = nullptr;
    QCheckBox* chkRandom = nullptr;
    QButtonGroup* rgoObject = nullptr;
};
