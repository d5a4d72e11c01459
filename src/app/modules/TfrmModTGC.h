// The Game Crafter dialog: log-in with the user's name, password (never
// kept) and API key (kept in the keyring, or a file only the user reads),
// the folders, designers, games and decks of the account, the upload of the
// card pictures of its tab's deck with decks and cards made in a game (the
// DECK entries of that deck's own script), the delete and
// the download of a remote deck; its log shows what happened.
#pragma once

#include "app/modules/ModuleWidgets.h"
#include "output/TgcModule.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TScriptSession;
class TSecretStore;

class TfrmModTGC : public QDialog {
public:
    explicit TfrmModTGC(TScriptSession& session, QWidget* parent = nullptr);
    ~TfrmModTGC() override;

    // What the dialog asks the user; tests put their own answers here.
    struct TDialogs {
        std::function<void(const QString& text)> Message;
        std::function<bool(const QString& question)> AskYesNo;
        // A line of text (the prompt, the text proposed); false when cancelled.
        std::function<bool(const QString& prompt, QString& text)> Input;
        std::function<QString(const QString& start)> PickColor;
    };
    TDialogs& Dialogs() { return m_dialogs; }
    // Where the API key is kept; tests give their own.
    void SetSecretStore(std::unique_ptr<TSecretStore> store);

    void Login();
    void Logout();
    void CreateFolder();
    void ReadGames();
    void ReadDecks();
    void UploadFiles();
    void DeleteDeck();
    void DownloadDeck();
    void EditName();
    void AddLog(const QString& text);

private:
    void SetLoggedIn(bool on);
    void CheckTools();
    void CheckBorder();
    // The settings and the API key of the user named.
    void ReadSettings();
    void FillCombo(QComboBox* combo, const std::vector<TTgcItem>& items, bool sorted);
    QString SelectedId(QComboBox* combo, const std::vector<TTgcItem>& items) const;
    void Say(const QString& text);

    TScriptSession& m_session;
    std::vector<TTgcDeck> m_decks;
    TTgcClient m_client;
    TTgcModule m_module;
    TModuleSettings m_settings;
    std::unique_ptr<TSecretStore> m_secrets;
    TDialogs m_dialogs;

    QLineEdit* edtUsername = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtAPIKey = nullptr;
    QLabel* lblKeyNote = nullptr;
    QCheckBox* cbDebug = nullptr;
    QLabel* lblTools = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnLogout = nullptr;
    QComboBox* cboFolder = nullptr;
    QComboBox* cboDesigner = nullptr;
    QComboBox* cboGame = nullptr;
    QComboBox* cboCardType = nullptr;
    QComboBox* cboDeck = nullptr;
    QCheckBox* cbCreateDeck = nullptr;
    QCheckBox* cbProofed = nullptr;
    QLineEdit* edtBorder = nullptr;
    QLineEdit* edtBorderColor = nullptr;
    QCheckBox* cbBorderColorDeck = nullptr;
    QCheckBox* cbBorderBleed = nullptr;
    QLineEdit* edtPrefix = nullptr;
    QButtonGroup* rgoFormat = nullptr;
    QListWidget* clbDecks = nullptr;
    QPlainTextEdit* meLog = nullptr;
    QList<QWidget*> m_loggedInControls;
};
