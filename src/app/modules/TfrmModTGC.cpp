/*
 * Signs in to The Game Crafter, lists the account's folders, designers, games and decks, and
 * uploads, downloads or deletes decks there. m_client holds the login, m_module runs the requests
 * over it and keeps the lists they return, and the combos show those lists. Login must come first,
 * as most controls are disabled until it succeeds; then designers lead to games and games to
 * decks, each step using the choice made before it. UploadFiles gathers the widgets into options
 * for TTgcExport. Settings are loaded by the constructor and saved by the destructor, with the API
 * key going through a separate store.
 */
#include "app/modules/TfrmModTGC.h"

#include "app/FormPlacementIO.h"
#include "app/modules/ModuleWidgets.h"
#include "app/insert/TfrmColor.h"
#include "deck/TDeck.h"
#include "output/TgcExport.h"
#include "run/ScriptSession.h"
#include "output/TgcCardTypes.h"
#include "platform/AppPaths.h"
#include "platform/OutsideProgram.h"
#include "platform/SecretStore.h"
#include "toolkit/ValueChecks.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QString kPlacement = QStringLiteral("form_tgc");

// Where the API key goes without a keyring: the user's configuration
// folder (the program's folder of the tests when they set one).
QString SecretFile()
{
    // A folder override wins; without one the file goes into a subfolder of the user's generic
    // configuration folder, usually ~/.config/quillor/tgc_secrets on Linux. The folder is made at
    // once, because a file cannot be written into a folder that does not exist.
    QString folder = AppPaths::FolderOverride();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quillor");
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("tgc_secrets"));
}

// Returns the widget with its own type, so that a widget can be created, named and assigned in one
// expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The hourglass while a request runs.
auto Busy()
{
    // Override cursors stack, so each set needs its restore. The guard does that on every way out
    // of the caller, but only if it is kept in a variable: an unnamed result would restore the
    // cursor at once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

// The list of decks is taken from the script here, once; edits to the script made while the dialog
// is open do not reach it. The session is held by reference and must outlive the dialog.
TfrmModTGC::TfrmModTGC(TScriptSession& session, QWidget* parent)
    : QDialog(parent), m_session(session),
      m_decks(TgcDecks(session.Deck().Script().Table.Decks, session.Deck().Script().CardCount)),
      m_client(ReadTgcSettings()), m_module(m_client),
      m_settings(AppPaths::FileToRead(QStringLiteral("mod_TGC.ini"))),
      m_secrets(std::make_unique<TSecretStore>(SystemKeyring(), QStringLiteral("tgc"), SecretFile()))
{
    setObjectName(QStringLiteral("frmModTGC"));
    setWindowTitle(QStringLiteral("The Game Crafter"));
    // AddLog writes to meLog, which is created further down, so nothing may log through the client
    // or the module before that.
    m_client.Log = [this](const QString& line) { AddLog(line); };
    m_module.Log = m_client.Log;
    // The slots ask and report through these hooks instead of calling the boxes themselves, so
    // replacing a hook changes the dialog's questions without touching the slots.
    m_dialogs.Message = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    m_dialogs.AskYesNo = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };
    // The text goes in as the starting value and comes out changed only on OK. A cancel returns
    // false and leaves it alone; OK on an empty field returns true with an empty text, so a caller
    // that needs a name must test for it.
    m_dialogs.Input = [this](const QString& prompt, QString& text) {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, prompt, prompt, QLineEdit::Normal, text, &ok);
        if (ok)
            text = answer;
        return ok;
    };
    m_dialogs.PickColor = [this](const QString& start) { return ::PickColor(start, nullptr, this); };

    // The account.
    edtUsername = Named(new QLineEdit(this), "edtUsername");
    edtPassword = Named(new QLineEdit(this), "edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    edtAPIKey = Named(new QLineEdit(this), "edtAPIKey");
    // Shows the key while it is being typed and masks it afterwards, so that a long key can be
    // checked on entry.
    edtAPIKey->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    QPushButton* help = ModuleButton(this, QStringLiteral("?"), "btnHelpAPIKey");
    lblKeyNote = Named(new QLabel(this), "lblKeyNote");
    lblKeyNote->setWordWrap(true);
    cbDebug = Named(new QCheckBox(QStringLiteral("Debug"), this), "cbDebug");
    lblTools = Named(new QLabel(this), "lblTools");
    btnLogin = ModuleButton(this, QStringLiteral("Login"), "btnLogin");
    btnLogout = ModuleButton(this, QStringLiteral("Logout"), "btnLogout");
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(edtAPIKey, 1);
    keyRow->addWidget(help);
    auto* account = new QFormLayout;
    account->addRow(QStringLiteral("Username"), edtUsername);
    account->addRow(QStringLiteral("Password"), edtPassword);
    account->addRow(QStringLiteral("API key public"), keyRow);
    account->addRow(lblKeyNote);
    auto* loginRow = new QHBoxLayout;
    loginRow->addWidget(btnLogin);
    loginRow->addWidget(btnLogout);
    loginRow->addWidget(cbDebug);
    loginRow->addWidget(lblTools, 1);
    account->addRow(loginRow);

    // Where the cards go.
    cboFolder = Named(new QComboBox(this), "cboFolder");
    cboDesigner = Named(new QComboBox(this), "cboDesigner");
    cboGame = Named(new QComboBox(this), "cboGame");
    cboDeck = Named(new QComboBox(this), "cboDeck");
    cboCardType = Named(new QComboBox(this), "cboCardType");
    // The row number is used as the card type, both in the settings file and in the upload. The
    // order of the captions therefore matters: inserting one in the middle would shift the saved
    // choices.
    cboCardType->addItems(TgcCardTypeCaptions());
    cboCardType->setMaxVisibleItems(16);
    QPushButton* createFolder = ModuleButton(this, QStringLiteral("Create new folder"), "btnCreateFolder");
    QPushButton* readGames = ModuleButton(this, QStringLiteral("Read games"), "btnGetGames");
    QPushButton* readDecks = ModuleButton(this, QStringLiteral("Read decks"), "btnGetDecks");
    QPushButton* deleteDeck = ModuleButton(this, QStringLiteral("Delete deck"), "btnDeleteDeck");
    QPushButton* downloadDeck = ModuleButton(this, QStringLiteral("Download deck"), "btnDownloadDeck");
    cbCreateDeck = Named(new QCheckBox(QStringLiteral("Create deck(s) in game"), this), "cbCreateDeck");
    cbProofed = Named(new QCheckBox(QStringLiteral("Proofed"), this), "cbProofed");
    auto* remote = new QGridLayout;
    // Adds a caption and field in columns 0 and 1, with up to two extras in columns 2 and 3. The
    // caption and field also join the controls that need a login; the extras do not, and have to
    // be listed with the others further down.
    const auto row = [&](int at, const QString& caption, QWidget* field, QWidget* a = nullptr, QWidget* b = nullptr) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        remote->addWidget(label, at, 0);
        remote->addWidget(field, at, 1);
        if (a)
            remote->addWidget(a, at, 2);
        if (b)
            remote->addWidget(b, at, 3);
        m_loggedInControls << label << field;
    };
    row(0, QStringLiteral("Folder"), cboFolder, createFolder);
    row(1, QStringLiteral("Designer"), cboDesigner, readGames);
    row(2, QStringLiteral("Game"), cboGame, cbCreateDeck, cbProofed);
    row(3, QStringLiteral("Card type"), cboCardType);
    row(4, QStringLiteral("Deck"), cboDeck, readDecks, deleteDeck);
    remote->addWidget(downloadDeck, 5, 3);

    // The pictures.
    edtBorder = Named(new QLineEdit(this), "edtBorder");
    edtBorderColor = Named(new QLineEdit(this), "edtBorderColor");
    QPushButton* pick = ModuleButton(this, QStringLiteral("Pick"), "btnBorderColor");
    cbBorderColorDeck = Named(new QCheckBox(QStringLiteral("Use border color from DECK directives"), this), "cbBorderColorDeck");
    cbBorderBleed = Named(new QCheckBox(QStringLiteral("Use BLEED directive"), this), "cbBorderBleed");
    edtPrefix = Named(new QLineEdit(this), "edtPrefix");
    auto* formatBox = Named(new QGroupBox(QStringLiteral("File format"), this), "rgoFormat");
    auto* formatLayout = new QHBoxLayout(formatBox);
    rgoFormat = new QButtonGroup(formatBox);
    // The button ids are the format numbers, 0 for .png and 1 for .jpg. The settings save this id
    // and UploadFiles passes it on, so the ids must keep their meaning.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(i == 0 ? QStringLiteral(".png") : QStringLiteral(".jpg"), formatBox);
        button->setObjectName(QStringLiteral("rgoFormat%1").arg(i));
        rgoFormat->addButton(button, i);
        formatLayout->addWidget(button);
    }
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(edtBorderColor, 1);
    colourRow->addWidget(pick);
    auto* pictures = new QFormLayout;
    pictures->addRow(QStringLiteral("Border width (inches)"), edtBorder);
    pictures->addRow(QStringLiteral("Border color"), colourRow);
    pictures->addRow(cbBorderColorDeck);
    pictures->addRow(cbBorderBleed);
    pictures->addRow(QStringLiteral("Card prefix"), edtPrefix);
    pictures->addRow(formatBox);

    // The decks to upload.
    clbDecks = Named(new QListWidget(this), "clbDecks");
    // The rows are added in the order of m_decks, and UploadFiles matches them by index. Sorting
    // this list or removing a row would give decks each other's names and ticks.
    for (const TTgcDeck& entry : m_decks) {
        auto* item = new QListWidgetItem(entry.Name, clbDecks);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
    }
    QPushButton* editName = ModuleButton(this, QStringLiteral("Edit name"), "btnEditName");
    QPushButton* upload = ModuleButton(this, QStringLiteral("Upload files"), "btnUploadFiles");
    auto* deckButtons = new QHBoxLayout;
    deckButtons->addWidget(editName);
    deckButtons->addWidget(upload);
    auto* deckColumn = new QVBoxLayout;
    auto* decksLabel = new QLabel(QStringLiteral("Decks"), this);
    deckColumn->addWidget(decksLabel);
    deckColumn->addWidget(clbDecks, 1);
    deckColumn->addLayout(deckButtons);

    meLog = Named(new QPlainTextEdit(this), "meLog");
    meLog->setReadOnly(true);
    QPushButton* close = ModuleButton(this, QStringLiteral("Close"), "btnClose");

    auto* middle = new QHBoxLayout;
    middle->addLayout(pictures, 1);
    middle->addLayout(deckColumn, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(account);
    layout->addLayout(remote);
    layout->addLayout(middle);
    layout->addWidget(meLog, 1);
    layout->addLayout(bottom);

    // What is listed here, together with the captions and fields from the row helper, is switched
    // by SetLoggedIn. A new control that needs the account must be added, or it stays enabled
    // while logged out. Login is left out, since CheckTools decides on it.
    m_loggedInControls << btnLogout << createFolder << readGames << readDecks << deleteDeck << downloadDeck
                       << cbCreateDeck << cbProofed << upload << clbDecks << editName << edtBorder << edtBorderColor
                       << pick << cbBorderColorDeck << cbBorderBleed << edtPrefix << formatBox << decksLabel;

    connect(btnLogin, &QPushButton::clicked, this, &TfrmModTGC::Login);
    connect(btnLogout, &QPushButton::clicked, this, &TfrmModTGC::Logout);
    connect(createFolder, &QPushButton::clicked, this, &TfrmModTGC::CreateFolder);
    connect(readGames, &QPushButton::clicked, this, &TfrmModTGC::ReadGames);
    connect(readDecks, &QPushButton::clicked, this, &TfrmModTGC::ReadDecks);
    connect(upload, &QPushButton::clicked, this, &TfrmModTGC::UploadFiles);
    connect(deleteDeck, &QPushButton::clicked, this, &TfrmModTGC::DeleteDeck);
    connect(downloadDeck, &QPushButton::clicked, this, &TfrmModTGC::DownloadDeck);
    connect(editName, &QPushButton::clicked, this, &TfrmModTGC::EditName);
    // The clicked item is not passed on: a double click also makes it the current item, and that
    // is the one EditName works on.
    connect(clbDecks, &QListWidget::itemDoubleClicked, this, &TfrmModTGC::EditName);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtBorder, &QLineEdit::editingFinished, this, &TfrmModTGC::CheckBorder);
    connect(edtBorderColor, &QLineEdit::editingFinished, this, &TfrmModTGC::CheckBorder);
    // An empty answer from the picker keeps the present colour. Setting the text from code does
    // not emit editingFinished, so CheckBorder does not run here.
    connect(pick, &QPushButton::clicked, this, [this] {
        const QString colour = m_dialogs.PickColor(edtBorderColor->text());
        if (!colour.isEmpty())
            edtBorderColor->setText(colour);
    });
    connect(help, &QPushButton::clicked, this, [this] {
        Say(QStringLiteral("To obtain an API Key, login to TGC website, select \"Your Account\", select \"API Keys\", "
                           "insert \"Application Name\", \"Application URL\", and \"Reason\" (the contents are not "
                           "relevant), click on \"Create\" and the website gives you Public and Private Keys, insert "
                           "here the public one."));
    });

    // The upload's own defaults (ReadTgcUploadOptions reads the same keys).
    const TTgcUploadOptions defaults;
    // Widgets are tied to their keys before ReadSettings loads them. The password is given no key,
    // so it has to be typed again each time the dialog is made.
    m_settings.Text("username", edtUsername);
    m_settings.Flag("createdeck", cbCreateDeck, defaults.CreateDecks);
    m_settings.Flag("proofed", cbProofed, defaults.Proofed);
    m_settings.Index("cardtype", cboCardType, defaults.Pictures.CardType);
    m_settings.Text("border", edtBorder, defaults.Pictures.Border);
    m_settings.Text("bordercolor", edtBorderColor, defaults.Pictures.BorderColor);
    m_settings.Flag("bordercolordeck", cbBorderColorDeck, defaults.Pictures.BorderColorFromDecks);
    m_settings.Flag("borderbleed", cbBorderBleed, defaults.Pictures.EdgeFill);
    m_settings.Text("prefix", edtPrefix, defaults.Pictures.Prefix);
    m_settings.Choice("ttsformat", rgoFormat, defaults.Pictures.Format);
    LoadFormPlacement(*this, kPlacement, 900, 760, false);
    ReadSettings();
    // Starts logged out, with the account's controls disabled. CheckTools follows to decide
    // whether Login itself can be used.
    SetLoggedIn(false);
    CheckTools();
}

// Runs while the child widgets still exist, as the base class deletes them later; the log, the
// settings and the key all need them. The remote session is ended first if one is open. The key is
// stored under the user name now in the edit, whether or not a login was tried.
TfrmModTGC::~TfrmModTGC()
{
    if (m_client.LoggedIn())
        m_client.Logout();
    m_settings.Write();
    // The key lives in the keyring (or the user's own file), never in the
    // settings file.
    m_secrets->Store(edtUsername->text(), edtAPIKey->text());
    SaveFormPlacement(*this, kPlacement);
}

// Takes ownership of the new store and drops the old one. ReadSettings then runs again, so that
// the key and the note about where it is kept come from the new store; a key already typed is
// replaced.
void TfrmModTGC::SetSecretStore(std::unique_ptr<TSecretStore> store)
{
    m_secrets = std::move(store);
    ReadSettings();
}

void TfrmModTGC::ReadSettings()
{
    // The settings must be read first: they fill in the user name, and the key is looked up under
    // that name.
    m_settings.Read();
    edtAPIKey->setText(m_secrets->Lookup(edtUsername->text()));
    lblKeyNote->setText(m_secrets->UsesFile()
                            ? QStringLiteral("No keyring answers: the API key is kept unencrypted in ")
                                  + QDir::toNativeSeparators(m_secrets->File()) + QStringLiteral(", readable only by you.")
                            : QStringLiteral("The API key is kept in the system keyring."));
}

// Returns nothing, which lets the slots write "return Say(...)" to report and leave in one
// statement.
void TfrmModTGC::Say(const QString& text)
{
    m_dialogs.Message(text);
}

void TfrmModTGC::AddLog(const QString& text)
{
    // Redaction is applied to the whole text before it is split, so each line that reaches the
    // memo has been through it. The repaint draws the memo at once, because a running request
    // keeps the event loop from doing so.
    for (const QString& line : m_client.Redacted(text).split(QLatin1Char('\n')))
        meLog->appendPlainText(line);
    meLog->repaint();
}

// Only switches the widgets. It neither logs in nor clears the lists, so its callers do that
// themselves.
void TfrmModTGC::SetLoggedIn(bool on)
{
    for (QWidget* widget : std::as_const(m_loggedInControls))
        widget->setEnabled(on);
}

// Login needs both the cURL program and a client that reports itself configured. The label shows
// one message: the result for cURL first, replaced by the client's text if the second test fails.
// The settings are read afresh for the cURL path, so a later call sees a changed one.
void TfrmModTGC::CheckTools()
{
    QString error;
    const bool curl = !FindTool(ReadTgcSettings().Curl, QStringLiteral("curl"), &error).isEmpty();
    lblTools->setText(curl ? QStringLiteral("cURL executable is present") : error);
    QString address;
    const bool secure = m_client.Configured(&address);
    if (!secure)
        lblTools->setText(address);
    btnLogin->setEnabled(curl && secure);
}

// Reads the width as a number after trimming, with a point as the decimal sign: " 0.125 " passes,
// while "0,125" and an empty field bring up the message. It only reports; the text is left as
// typed.
void TfrmModTGC::CheckBorder()
{
    bool ok = false;
    edtBorder->text().trimmed().toDouble(&ok);
    if (!ok)
        Say(QLatin1Char('<') + edtBorder->text() + QStringLiteral("> is not a valid border' size"));
}

// Unsorted, the row numbers equal the indexes in items, which SelectedId relies on. Sorted, they
// do not: "Zebra" and "apple" become "apple", "Zebra", so row 0 is items[1]. Folders and designers
// are therefore filled unsorted, and games and decks, filled sorted, are looked up by name. An
// empty list leaves index -1, which the slots test for.
void TfrmModTGC::FillCombo(QComboBox* combo, const std::vector<TTgcItem>& items, bool sorted)
{
    combo->clear();
    QStringList names;
    for (const TTgcItem& item : items)
        names << item.Name;
    if (sorted)
        names.sort(Qt::CaseInsensitive);
    combo->addItems(names);
    combo->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

// Valid only for a combo filled unsorted from the same items. With nothing selected, or a row
// beyond the list, it gives an empty id, which callers can take as no selection.
QString TfrmModTGC::SelectedId(QComboBox* combo, const std::vector<TTgcItem>& items) const
{
    const int at = combo->currentIndex();
    return at >= 0 && size_t(at) < items.size() ? items[size_t(at)].Id : QString();
}

// The debug flag is set before the request, so that it covers the login too, and the old lists are
// dropped whatever the outcome. A failure disables the account's controls and stops. On success
// folders and designers are read at once; games and decks wait for their own buttons, as they
// depend on a choice.
void TfrmModTGC::Login()
{
    const auto busy = Busy();
    m_client.Debug = cbDebug->isChecked();
    m_module.ResetLists();
    const bool in = m_client.Login(edtUsername->text(), edtPassword->text(), edtAPIKey->text());
    SetLoggedIn(in);
    if (!in) {
        AddLog(QStringLiteral("Login error"));
        return;
    }
    AddLog(QStringLiteral("Logged in"));
    m_module.ReadRootFolder();
    m_module.ReadFolders();
    FillCombo(cboFolder, m_module.Folders(), false);
    m_module.ReadDesigners();
    FillCombo(cboDesigner, m_module.Designers(), false);
}

void TfrmModTGC::Logout()
{
    m_client.Logout();
    m_module.ResetLists();
    // Only the combos filled from the account are emptied; the card type is a local list and keeps
    // its choice.
    for (QComboBox* combo : {cboFolder, cboDesigner, cboGame, cboDeck})
        combo->clear();
    SetLoggedIn(false);
    AddLog(QStringLiteral("Logged out"));
}

// A cancelled or empty name ends it without a request. The new folder is made under the selected
// one. The refill happens only on success, and puts the selection back on the first folder.
void TfrmModTGC::CreateFolder()
{
    QString name;
    if (!m_dialogs.Input(QStringLiteral("Input folder's name:"), name) || name.isEmpty())
        return;
    const auto busy = Busy();
    if (m_module.CreateFolder(name, SelectedId(cboFolder, m_module.Folders())))
        FillCombo(cboFolder, m_module.Folders(), false);
}

void TfrmModTGC::ReadGames()
{
    const QString designer = SelectedId(cboDesigner, m_module.Designers());
    if (designer.isEmpty())
        return Say(QStringLiteral("You must select a designer"));
    // The busy cursor starts after the check, so the message box above appears with the normal
    // one.
    const auto busy = Busy();
    m_module.ReadGames(designer);
    FillCombo(cboGame, m_module.Games(), true);
}

void TfrmModTGC::ReadDecks()
{
    if (cboGame->currentIndex() < 0)
        return Say(QStringLiteral("You must select a game"));
    const auto busy = Busy();
    // The games are shown sorted, so the row number says nothing about the module's list and the
    // id is found by the name.
    m_module.ReadDecks(m_module.GameIdByName(cboGame->currentText()));
    FillCombo(cboDeck, m_module.Decks(), true);
}

// The folder is required for every upload, the game only when decks are to be created in it. The
// checks come before any work, so a refusal sends nothing.
void TfrmModTGC::UploadFiles()
{
    if (cbCreateDeck->isChecked() && cboGame->currentIndex() < 0)
        return Say(QStringLiteral("You must select a game"));
    TTgcUploadOptions options;
    options.FolderId = SelectedId(cboFolder, m_module.Folders());
    if (options.FolderId.isEmpty())
        return Say(QStringLiteral("You must select a folder"));
    options.CreateDecks = cbCreateDeck->isChecked();
    if (options.CreateDecks) {
        options.GameId = m_module.GameIdByName(cboGame->currentText());
        if (options.GameId.isEmpty())
            return Say(QStringLiteral("Unable to find the game"));
    }
    options.Proofed = cbProofed->isChecked();
    TTgcPictureOptions& pictures = options.Pictures;
    pictures.CardType = cboCardType->currentIndex();
    pictures.Border = edtBorder->text();
    pictures.BorderColor = edtBorderColor->text();
    pictures.BorderColorFromDecks = cbBorderColorDeck->isChecked();
    pictures.EdgeFill = cbBorderBleed->isChecked();
    pictures.Prefix = edtPrefix->text();
    pictures.Format = rgoFormat->checkedId();
    // The copy keeps what the script gave for each deck, and the loop replaces only the name and
    // the tick from the row with the same index. m_decks itself stays unchanged. An unticked deck
    // stays in the list with Checked false.
    options.Decks = m_decks;
    for (int i = 0; i < clbDecks->count() && size_t(i) < options.Decks.size(); ++i) {
        options.Decks[size_t(i)].Name = clbDecks->item(i)->text();
        options.Decks[size_t(i)].Checked = clbDecks->item(i)->checkState() == Qt::Checked;
    }
    const auto busy = Busy();
    const TExportResult result = TTgcExport(m_module, options).Run({m_session.Deck(), m_session.Log()});
    for (const QString& line : result.Lines)
        AddLog(line);
}

// Asks before deleting and sends nothing without a yes.
void TfrmModTGC::DeleteDeck()
{
    if (cboDeck->currentIndex() < 0)
        return Say(QStringLiteral("You must select a deck"));
    if (!m_dialogs.AskYesNo(QStringLiteral("Delete deck?")))
        return;
    const auto busy = Busy();
    m_module.DeleteRemoteDeck(m_module.DeckIdByName(cboDeck->currentText()));
    // Clears the selection, so that a second click asks for a deck instead of sending the same
    // name again.
    cboDeck->setCurrentIndex(-1);
    AddLog(QStringLiteral("Deck deleted"));
}

// Saves into a folder named after the deck, next to the script, or in the program's writable
// folder if the script has no file name yet. With a script in /cards and the local name "Heroes"
// that is /cards/Heroes/. If no usable local name is left, "deck" stands in for it.
void TfrmModTGC::DownloadDeck()
{
    if (cboDeck->currentIndex() < 0)
        return Say(QStringLiteral("You must select a deck"));
    const QString name = cboDeck->currentText();
    const QString script = m_session.Deck().Script().FileName;
    const QString base = script.isEmpty() ? AppPaths::WritableFolder() : QFileInfo(script).absolutePath();
    const QString local = TgcLocalFileName(name);
    const QString folder = QDir(base).filePath(local.isEmpty() ? QStringLiteral("deck") : local) + QLatin1Char('/');
    const auto busy = Busy();
    // A negative result means the folder could not be made; zero is not treated as a failure.
    if (m_module.DownloadDeck(m_module.DeckCardsLinkByName(name), folder) < 0)
        Say(QStringLiteral("Unable to create the folder <") + folder + QLatin1Char('>'));
    CheckTools();
}

// Changes only the text of the row. The new name is used when UploadFiles reads the rows, while
// m_decks and the script keep the old one. A cancel leaves the row as it was.
void TfrmModTGC::EditName()
{
    QListWidgetItem* item = clbDecks->currentItem();
    if (!item)
        return Say(QStringLiteral("You must select a name"));
    QString name = item->text();
    if (m_dialogs.Input(QStringLiteral("Input deck's name:"), name))
        item->setText(name);
}
