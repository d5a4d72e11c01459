// The main window's script tabs and files: tabs added, closed, stepped
// through and versioned; scripts made, opened (one, a folder, a recent
// one, a dropped one), saved and renamed; the recent files and the scripts
// reopened at start. The file work itself is the script session's.
#include "app/TMainSession.h"
#include "app/TfrmMain.h"
#include "app/aids/TEditingAids.h"
#include "app/aids/THintPanels.h"
#include "app/editor/TScriptEditor.h"
#include "app/linkdata/LinkedData.h"
#include "app/linkedit/LinkEditors.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TTagList.h"
#include "app/setup/TFileDialogs.h"
#include "app/tabs/TScriptTab.h"
#include "deck/TDeck.h"
#include "editors/TfrmWizLib.h"
#include "images/PictureCache.h"
#include "platform/AppPaths.h"
#include "platform/FileHelpers.h"
#include "run/AutoLayout.h"
#include "run/ScriptTabFiles.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/TextFile.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

int TfrmMain::TabCount() const
{
    return pcEdit->count();
}

TScriptTab& TfrmMain::Tab(int screenIndex) const
{
    return *static_cast<TScriptTab*>(pcEdit->widget(screenIndex));
}

TScriptTab& TfrmMain::CurrentTab() const
{
    return *static_cast<TScriptTab*>(pcEdit->currentWidget());
}

const TDeck* TfrmMain::CurrentDeck() const
{
    return pcEdit && pcEdit->currentWidget() ? &CurrentTab().Session().Deck() : nullptr;
}

TScriptTab* TfrmMain::TabOf(const TDeck* deck) const
{
    for (TScriptTab* tab : m_tabs)
        if (deck && &tab->Session().Deck() == deck)
            return tab;
    return nullptr;
}

QsciScintilla& TfrmMain::Editor() const
{
    return CurrentTab().Editor();
}

TScriptTab& TfrmMain::AddTab()
{
    auto* tab = new TScriptTab(*this, *m_host, m_settings);
    m_tabs.append(tab);
    TScriptTab* self = tab;
    connect(&tab->Editor(), &QsciScintilla::textChanged, this, [this, self] {
        if (self->Loading())
            return;
        self->Session().Deck().SetModified(true);
        // The status line's word on the last validation no longer holds
        // for the text as it now stands.
        if (self == &CurrentTab() && !Log().StatusText().isEmpty())
            Log().SetStatus(QString());
        if (self == &CurrentTab() && chkAutoBuild->isChecked() && !m_singleCard && !m_autoBuildSuspended) {
            timAutoBuild->stop();
            timAutoBuild->setInterval(1000);
            timAutoBuild->start();
        }
    });
    ReleaseEditorKeys(*tab);
    pcEdit->setCurrentIndex(pcEdit->addTab(tab, QStringLiteral("New deck")));
    pcEditChange();
    return *tab;
}

void TfrmMain::ReleaseEditorKeys(TScriptTab& tab)
{
    auto* editor = qobject_cast<TScriptEditor*>(&tab.Editor());
    if (!editor)
        return;
    QList<QKeySequence> keys;
    for (const QAction* action : actions())
        keys.append(action->shortcuts());
    editor->ReleaseKeys(keys);
}

void TfrmMain::CloseCurrentTab()
{
    if (m_busy)
        return;
    if (m_tabs.size() <= 1) {
        Tell(QStringLiteral("You can't close the last tab"));
        return;
    }
    if (!ConfirmSave(true, true))
        return;
    RemoveTab(&CurrentTab());
    pcEditChange();
}

void TfrmMain::RemoveTab(TScriptTab* tab)
{
    // The comparison window shows the decks' stores: it lets go of them and
    // shows the remaining ones.
    const bool compare = m_deckCompareOn;
    if (compare)
        SetDeckCompare(false);
    // The preview lets go of the deck and the editor that go with the tab.
    if (m_cardPreview && m_cardPreview->Deck() == &tab->Session().Deck()) {
        disconnect(m_previewRectFollow);
        m_cardPreview->SetEditor(nullptr);
        m_cardPreview->SetDeck(nullptr);
    }
    // The windows of the tab's table session (the virtual table, the
    // simulator) are told by the session as the tab goes.
    m_tabs.removeOne(tab);
    pcEdit->removeTab(pcEdit->indexOf(tab));
    delete tab;
    if (compare)
        SetDeckCompare(true);
}

void TfrmMain::SelectNextTab(int step)
{
    const int count = pcEdit->count();
    if (count > 0)
        pcEdit->setCurrentIndex(((pcEdit->currentIndex() + step) % count + count) % count);
    pcEditChange();
}

void TfrmMain::AddVersion()
{
    const QString text = EditorText();
    const QString file = Session().Deck().Script().FileName;
    TScriptTab& tab = AddTab();
    tab.Session().EditText(text);
    if (file.isEmpty())
        return;
    const QString version = NextVersionName(file);
    tab.Session().Deck().SetFolder(WithTrailingSlash(QFileInfo(version).absolutePath()));
    tab.Session().SaveScriptAs(version);
    AddRecentFile(version);
    pcEditChange();
}

void TfrmMain::pcEditChange()
{
    if (m_tabs.isEmpty() || !pcEdit->currentWidget())
        return;
    ShowDeckStatus();
    ShowDeckRange();
    UpdateDeckActions();
    chkPreview->setText(QStringLiteral("View ") + QString::number(Session().Deck().CardStore.StorageSlot()));
    // The preview shows the deck's own current card: saving the script or
    // coming back to its tab leaves the card where the user left it.
    ShowCard(Session().Deck().CardStore.CurrentCard());
}

void TfrmMain::ShowDeckStatus()
{
    if (!CurrentDeck())
        return;
    const TDeck& deck = Session().Deck();
    const QString file = deck.Script().FileName;
    stPanels[0]->setText(file.isEmpty() ? QString() : QStringLiteral("Open folder"));
    stPanels[1]->setText(file);
    stPanels[2]->setText(deck.Window.StatusText);
    for (int k = 0; k < pcEdit->count(); ++k) {
        const QString name = Tab(k).Session().Deck().Script().FileName;
        // A tab's caption shows its "&" as it is.
        pcEdit->setTabText(k, name.isEmpty() ? QStringLiteral("New deck")
                                             : TRecentFiles::CaptionOf(QFileInfo(name).fileName()));
        pcEdit->setTabToolTip(k, name);
    }
}

QString TfrmMain::OpenScriptNames() const
{
    QStringList names;
    for (TScriptTab* tab : m_tabs)
        names.append(tab->Session().Deck().Script().FileName);
    return names.join(QLatin1Char('\n'));
}

bool TfrmMain::ConfirmSave(bool whenNo, bool alwaysAsk)
{
    const TDeck& deck = Session().Deck();
    if (!deck.Window.Modified || (!alwaysAsk && m_window.NewTabNewOpen))
        return true;
    const QString question = QStringLiteral("Do you want to save changes?");
    const QMessageBox::StandardButton answer = m_dialogs.AskSave
        ? m_dialogs.AskSave(question)
        : QMessageBox::question(this, QStringLiteral("Quillor"), question,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return SaveScript();
    return answer == QMessageBox::No ? whenNo : false;
}

bool TfrmMain::LoadScript(const QString& file)
{
    // A zip project is unpacked under the zip meters.
    const bool project = LowerFileExt(file) == QLatin1String(".zip");
    if (project)
        ShowZipProgress(true);
    const bool loaded = Session().LoadScript(file);
    if (project)
        ShowZipProgress(false);
    if (loaded)
        ShowScriptReplaced();
    pcEditChange();
    return loaded;
}

void TfrmMain::ShowScriptReplaced()
{
    CurrentTab().Editor().markerDeleteAll();
    CurrentTab().ShowValidation();
    ShowDeckRange();
    pbCard->setValue(pbCard->minimum());
    // The list is refilled only while it is shown: a hidden one is emptied
    // here so that it never comes back with the old script's entries.
    if (m_cardPreview) {
        m_cardPreview->TagList().SetEntries({});
        m_cardPreview->HidePreviewRect();
    }
    // The direct editor's rows were the old script's: what it has not
    // written yet is written, and it closes ("Edit" released).
    if (TLinkedData* linked = LinkedDataOf(*this))
        linked->DirectEditButton().setChecked(false);
    // "Deck valid" spoke of the script that is gone.
    if (!Log().StatusText().isEmpty())
        Log().SetStatus(QString());
}

void TfrmMain::OpenScript(const QString& file)
{
    if (!QFileInfo::exists(file)) {
        Log().Add(QStringLiteral("I can't find the deck file <") + file + QLatin1Char('>'));
        Session().Deck().SetValidatedBuilt(false, false);
        UpdateDeckActions();
        return;
    }
    LoadScript(file);
    AddRecentFile(file);
    Editor().setFocus();
}

void TfrmMain::OpenFolder(const QString& folder)
{
    const QStringList scripts = FolderScripts(folder);
    for (qsizetype k = 0; k < scripts.size(); ++k) {
        if (k > 0)
            AddTab();
        LoadScript(scripts.at(k));
    }
    AddRecentFile(folder);
}

bool TfrmMain::SaveScript(const QString& proposed)
{
    TScriptSession& session = Session();
    if (session.Deck().Script().FileName.isEmpty()) {
        const QString file = m_dialogs.SaveFile
            ? m_dialogs.SaveFile(proposed)
            : SharedFileDialogs().SaveScriptDialog(proposed, session.Deck().Script().Folder);
        if (file.isEmpty())
            return false;
        session.Deck().SetFileName(file);
        session.Deck().SetFolder(WithTrailingSlash(QFileInfo(file).absolutePath()));
    }
    // A zip project is packed under the zip meters.
    const bool project = LowerFileExt(session.Deck().Script().FileName) == QLatin1String(".zip");
    if (project)
        ShowZipProgress(true);
    const bool saved = session.SaveScript();
    if (project)
        ShowZipProgress(false);
    if (!saved) {
        pcEditChange();
        return false;
    }
    // The linked files as they stand now are what "No" at a later save
    // question puts back.
    BackUpLinkedFiles(*this, [](TDeck& deck) { deck.RenewLinkEditorBackups(); });
    // Pictures whose file changed or went away since they were read are not
    // drawn from memory again.
    TPictureCache::Shared().Purge();
    AddRecentFile(session.Deck().Script().FileName);
    pcEditChange();
    return true;
}

bool TfrmMain::SaveScriptAs()
{
    TDeck& deck = Session().Deck();
    const QString previous = deck.Script().FileName;
    deck.SetFileName(QString());
    if (SaveScript(previous))
        return true;
    deck.SetFileName(previous);
    pcEditChange();
    return false;
}

bool TfrmMain::RenameScript()
{
    const QString previous = Session().Deck().Script().FileName;
    if (!SaveScriptAs())
        return false;
    const QString file = Session().Deck().Script().FileName;
    Session().Deck().SetFolder(WithTrailingSlash(QFileInfo(file).absolutePath()));
    if (RenameDropsOldFile(previous, file))
        QFile::remove(previous);
    return true;
}

bool TfrmMain::CloseOtherTabs()
{
    if (m_busy)
        return false;
    TScriptTab* keep = &CurrentTab();
    while (m_tabs.size() >= 2) {
        TScriptTab* last = m_tabs.last() == keep ? m_tabs.at(m_tabs.size() - 2) : m_tabs.last();
        pcEdit->setCurrentWidget(last);
        if (!ConfirmSave(true, true))
            return false;
        RemoveTab(last);
    }
    pcEdit->setCurrentWidget(keep);
    actNewExecute();
    return true;
}

void TfrmMain::AddRecentFile(const QString& name)
{
    m_recent.Add(name);
    FillRecentMenu();
}

void TfrmMain::FillRecentMenu()
{
    popMRU->clear();
    for (const QString& caption : m_recent.Captions()) {
        QAction* item = popMRU->addAction(caption);
        connect(item, &QAction::triggered, this, [this, caption] { ReopenRecent(caption); });
    }
    Action(QStringLiteral("actReopen"))->setEnabled(!m_recent.IsEmpty());
}

void TfrmMain::ReopenRecent(const QString& caption)
{
    const QString name = TRecentFiles::NameOf(caption);
    const QFileInfo info(name);
    if (info.isDir()) {
        if (CloseOtherTabs())
            OpenFolder(name);
        return;
    }
    if (!info.exists()) {
        const QString text = QStringLiteral("File <") + name + QStringLiteral("> not found");
        Tell(text);
        m_recent.Remove(name);
        FillRecentMenu();
        return;
    }
    if (!ConfirmSave(true, true))
        return;
    AddRecentFile(name);
    LoadScript(name);
    Editor().setFocus();
}

void TfrmMain::RestoreLastWork()
{
    const QStringList files = ReadLastWork();
    for (qsizetype k = 0; k < files.size(); ++k) {
        if (k > 0)
            AddTab();
        const QString& file = files.at(k);
        if (!file.isEmpty() && QFileInfo::exists(file)) {
            LoadScript(file);
            AddRecentFile(file);
        }
    }
    pcEdit->setCurrentIndex(0);
    pcEditChange();
}

void TfrmMain::SaveLastWork()
{
    QStringList files;
    for (int k = 0; k < pcEdit->count(); ++k)
        files.append(Tab(k).Session().Deck().Script().FileName);
    WriteLastWork(files);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    QStringList names;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            names.append(url.toLocalFile());
    DropFiles(names);
    event->acceptProposedAction();
}

void TfrmMain::DropFiles(const QStringList& names)
{
    if (names.isEmpty())
        return;
    const QString name = names.last();
    QsciScintilla& editor = Editor();
    TDeck& deck = Session().Deck();
    switch (DropKindOf(name)) {
    case TDropKind::None:
        return;
    case TDropKind::Data:
        editor.insert(DroppedLinkLine(name));
        deck.SetModified(true);
        if (AskYesNo(QStringLiteral("Do you want to create a layout based on this file?"))) {
            // The black-and-white layout of the labels the link gives.
            TScriptSession& session = Session();
            session.Validate();
            const QString text = session.ScriptText();
            TAutoLayoutOptions options;
            options.VisualOptions = TDMBase::VisualOptionsText();
            QString refusal;
            const QStringList layout = BuildAutoLayout(session.Deck(), options, &refusal);
            session.EditText(text + AutoLayoutAppendix(text, layout));
            if (!refusal.isEmpty())
                Tell(refusal + QStringLiteral(": that label is left out of the layout"));
            if (AskYesNo(QStringLiteral("Do you want to validate and build the deck?"))) {
                actValidateExecute();
                if (session.Deck().Window.Validated && !m_settings.BuildAfterValidate)
                    actBuildExecute();
            }
        }
        // Already marked modified: marking it again would drop the
        // validation and build just made.
        editor.setFocus();
        UpdateDeckActions();
        return;
    case TDropKind::Picture:
        editor.insert(DroppedPictureLine(name));
        break;
    case TDropKind::Folder:
        DropFolder(name);
        return;
    case TDropKind::Script:
        if (ConfirmSave(true, true))
            OpenScript(name);
        return;
    }
    deck.SetModified(true);
    editor.setFocus();
    UpdateDeckActions();
}

bool TfrmMain::AskYesNo(const QString& question)
{
    return m_dialogs.AskYesNo ? m_dialogs.AskYesNo(question) : m_host->AskYesNo(question, false);
}

// ---- Actions ----

void TfrmMain::actNewExecute()
{
    if (!ConfirmSave(true, false))
        return;
    QString text;
    const QString templateFile = AppPaths::FileToRead(QStringLiteral("newScriptTemplate.txt"));
    if (QFileInfo::exists(templateFile))
        ReadTextFile(templateFile, text);
    StartNewScript(text, false);
}

void TfrmMain::actNewLibraryExecute()
{
    if (!ConfirmSave(true, false))
        return;
    TfrmWizLib library(this);
    if (m_dialogs.AskYesNo)
        library.AskYesNo = m_dialogs.AskYesNo;
    if (m_dialogs.Message)
        library.Message = m_dialogs.Message;
    library.LoadLibrary();
    if (library.exec() != QDialog::Accepted || !library.Confirmed())
        return;
    // Shown for the user to read first: neither validated nor built.
    StartNewScript(library.Result().join(QLatin1Char('\n')), true);
}

void TfrmMain::StartNewScript(const QString& text, bool generated)
{
    // An auto-build still pending from an edit of the script before would
    // build the new one.
    timAutoBuild->stop();
    // With new_tab_new_open a new script always gets a tab of its own.
    if (m_window.NewTabNewOpen)
        AddTab();
    Session().NewScript(text);
    if (generated)
        Session().Deck().SetModified(true);
    ShowScriptReplaced();
    Editor().setFocus();
    pcEditChange();
    // New deck: the hint about a template of one's own.
    if (!generated && m_aids && m_aids->Hints().HintWanted(19))
        m_aids->Hints().ShowHintPanel(19);
}

void TfrmMain::actOpenExecute()
{
    if (!ConfirmSave(true, false))
        return;
    const QString folder = Session().Deck().Script().Folder;
    const QString file = m_dialogs.OpenFile
        ? m_dialogs.OpenFile(folder)
        : SharedFileDialogs().OpenScriptDialog(true, folder);
    if (file.isEmpty())
        return;
    if (m_window.NewTabNewOpen && !EditorText().isEmpty())
        AddTab();
    OpenScript(file);
}

void TfrmMain::actOpenAllExecute()
{
    const QString start = Session().Deck().Script().Folder;
    if (!CloseOtherTabs())
        return;
    const QString folder = m_dialogs.BrowseFolder
        ? m_dialogs.BrowseFolder(start)
        : QFileDialog::getExistingDirectory(this, QStringLiteral("Select a folder"), start);
    if (!folder.isEmpty())
        OpenFolder(folder);
}

void TfrmMain::actSaveExecute()
{
    SaveScript();
}

void TfrmMain::actSaveAsExecute()
{
    SaveScriptAs();
}

void TfrmMain::actRenameExecute()
{
    RenameScript();
}
