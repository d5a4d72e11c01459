// The main window: the script tabs (each with its editor and its deck),
// the side panel of actions, the log panel with its status line, the card
// range boxes, the card preview, the progress bar and the status bar. It
// owns the settings module (created first, freed last), the tabs with their
// script sessions, the recent-files list and the fonts of the program
// folder. Hidden (/HIDE, or without a display), it is created the same way
// but never shown, and its host writes to standard error.
//
// Keys given to two things elsewhere have one meaning here:
//   Ctrl+P   the search's Previous (the frame-name character is inserted
//            from the Insert menu, without a key);
//   Ctrl+F1  the black-and-white automatic layout (the editor's context
//            help is F1 only).
// No two actions of the window share a key (a test checks it).
#pragma once

#include "app/MainWindowSettings.h"
#include "app/PlatformGlue.h"
#include "run/BatchRun.h"
#include "run/ProgramFonts.h"
#include "run/ScriptTabFiles.h"
#include "shell/TDMBase.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QMenu;
class QTabWidget;
class QTimer;
class QWidget;
class QsciScintilla;
class THost;
class TMainSession;
class TScriptTab;
class TLog;
class TDeck;
struct TBuildRequest;
struct TValidateOptions;
class TScriptSession;
class TfrmDeckCompare;
class TCardPreview;
class TEditingAids;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(bool hidden, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The command line, once: the script opened, validated, built and its
    // outputs written (batch mode); the window closes when that is done.
    TBatchOutcome ProcessCommandLine(const QStringList& arguments);

    // The session of the current tab.
    TScriptSession& Session();
    // The one log of every tab.
    TLog& Log() { return *m_log; }

    // ---- Script tabs and files ----
    // The tabs in screen order, and the current one.
    int TabCount() const;
    TScriptTab& Tab(int screenIndex) const;
    TScriptTab& CurrentTab() const;
    QTabWidget& TabWidget() const { return *pcEdit; }
    QsciScintilla& Editor() const;
    // What the window asks the user; tests put their own answers here.
    struct TDialogs {
        std::function<QString(const QString& folder)> OpenFile;
        std::function<QString(const QString& proposed)> SaveFile;
        std::function<QString(const QString& folder)> BrowseFolder;
        std::function<QMessageBox::StandardButton(const QString& question)> AskSave;
        std::function<void(const QString& text)> Message;
        std::function<bool(const QString& question)> AskYesNo;
    };
    TDialogs& Dialogs() { return m_dialogs; }
    // Loads the file into the current tab (a ".zip" project unpacked).
    bool LoadScript(const QString& file);
    // LoadScript, the file at the top of the recent files; or "I can't find
    // the deck file <file>" in the log.
    void OpenScript(const QString& file);
    // Every script directly in the folder, the first in the current tab and
    // the others in new tabs; the folder goes to the recent files.
    void OpenFolder(const QString& folder);
    // Saves the current script, asking for a name (proposed) when it has
    // none; false when cancelled or not written.
    bool SaveScript(const QString& proposed = QString());
    bool SaveScriptAs();
    bool RenameScript();
    // Closes every tab but the current one after its save question; false
    // when one was refused.
    bool CloseOtherTabs();
    // "Do you want to save changes?" for a modified current deck: Yes saves,
    // No gives whenNo, Cancel false. Not asked with new_tab_new_open on
    // unless alwaysAsk.
    bool ConfirmSave(bool whenNo, bool alwaysAsk);
    TScriptTab& AddTab();
    // The current tab closed after its save question; the last tab stays.
    void CloseCurrentTab();
    void SelectNextTab(int step);
    // A new tab with the current script's text under its next version name.
    void AddVersion();
    // The main window's handling of a tab change.
    void pcEditChange();
    // The status-bar panels and the tab captions.
    void ShowDeckStatus();
    // The current tab's deck; none while the first tab is being made.
    const TDeck* CurrentDeck() const;
    // The tab of a deck; none for a deck of no tab (a build thread's copy).
    TScriptTab* TabOf(const TDeck* deck) const;
    // Every tab's file name, one per line, in the order the tabs were made.
    QString OpenScriptNames() const;
    TRecentFiles& RecentFiles() { return m_recent; }
    void AddRecentFile(const QString& name);
    // A recent-files item chosen: a folder opens all its scripts, a missing
    // file leaves the menu, a file is loaded into the current tab.
    void ReopenRecent(const QString& caption);
    void RestoreLastWork();
    void SaveLastWork();
    // Files dropped on the window: only the last one counts.
    void DropFiles(const QStringList& names);
    // A dropped folder: the new-deck wizard's stored choices and a card for
    // each of the folder's pictures, after the script.
    void DropFolder(const QString& folder);
    // The build's progress on the status bar.
    TTaskbarProgress& Taskbar() { return m_taskbar; }
    TfrmWait& WaitWindow() { return *m_wait; }
    TDMBase& Settings() { return m_settings; }
    const TMainWindowSettings& WindowSettings() const { return m_window; }
    TMainWindowSettings& EditWindowSettings() { return m_window; }
    QAction* Action(const QString& name) const;
    // A menu of the menu bar (mnuFile, mnuEdit, mnuBuild, mnuOutput,
    // mnuInsert, mnuModules, mnuHelp) or of one of them (mnuTabs).
    QMenu* MenuOf(const QString& name) const;
    // A message through the test's answer or the host.
    void Tell(const QString& text);
    // The snippet and tag panels placed and sized as custom_panel,
    // tag_panel and their widths say.
    void ApplyPanelModes();
    // The log and the tag list in the editor's colours.
    void ApplyEditorColors();
    // The card store's slot 1 or 2 (Alt+1, Alt+2); the slot already
    // selected is only reported.
    void SelectStorage(int slot);
    // The comparison window on (a column per open deck, shown) or off
    // (hidden and emptied); the "Comp" button follows.
    void SetDeckCompare(bool on);
    bool DeckCompare() const { return m_deckCompareOn; }
    TfrmDeckCompare& DeckCompareWindow() { return *m_deckCompare; }

    // The deck's state in the window's actions.
    void UpdateDeckActions();
    // Panels locked while a build or an output runs; the Cancel button shown
    // when it can be cancelled.
    void SetBusy(bool busy, bool cancellable);
    void SetRangeBoxes(int start, int end);
    // The build range the user chose (as typed into the Start and End
    // boxes): the build keeps to it.
    void SetUserRange(int start, int end);
    // Shows the card (1 when the store has no such card).
    void ShowCard(int card);
    // The card the current deck shows (1 before it has any).
    int ShownCard() const;
    // The card preview panel and its deck windows; none in a hidden run.
    TCardPreview* CardPreviewPanel() const { return m_cardPreview; }

    // Text of the current editor, for the session; set as an edit.
    QString EditorText() const;
    void SetEditorText(const QString& text);
    QString StartText() const;
    QString EndText() const;
    // "Build card" runs: the Cancel button stays hidden, edits do not
    // restart the auto-build timer and the status line keeps still.
    bool SingleCard() const { return m_singleCard; }
    // A run that writes no log lines at all (the simulator building the
    // script before every sample).
    void SetSilent(bool on) { m_silent = on; }
    bool Silent() const { return m_silent; }
    // The "Auto build" box: edits build the current card again.
    bool AutoBuildOn() const;
    // While suspended, edits start no auto-build (the visual editor's round trip).
    void SuspendAutoBuild(bool suspend);
    bool AutoBuildSuspended() const { return m_autoBuildSuspended; }
    // The user typed a range for the current deck.
    bool UserRange() const;
    bool PartialOn() const;
    int CaretLine() const;

    // LINKAUTO: while on, the link timer validates and builds again when a
    // linked file changes.
    void SetLinkTimer(bool on);
    // Files removed when the window closes (kept on-line sheets).
    void DeleteAtExit(const QString& file);
    // The seed numbers of the validations and builds, which the log window
    // shows; any thread may add one. The oldest go past kSeedLinesKept.
    static constexpr int kSeedLinesKept = 1000;
    void AddSeedLine(const QString& line);
    QString SeedText() const;
    // The two zip meters beside the card while a file is packed or unpacked.
    void ShowZipProgress(bool show);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateWidgets();
    void CreateActions();
    // The Start and End boxes' numbers become the deck's user range.
    void TakeUserRange();
    // The Start and End boxes of the current deck.
    void ShowDeckRange();
    // The fonts of the program folder, under a message window listing them.
    void LoadProgramFonts();
    // The deck windows of the settings (show_preview, show_canvas,
    // log_visible) for the first deck; their buttons into the settings.
    void ShowStartPanels();
    void KeepPanelButtons();
    // The panels' widths as the user left them, for the settings.
    void KeepPanelWidths();
    // The tab's editor leaves the keys of the window's actions to them.
    void ReleaseEditorKeys(TScriptTab& tab);
    void LayoutSidePanel();
    void LoadFonts();
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& key, void (TfrmMain::*slot)());
    bool StoreHasCards();

    // Actions.
    void actNewExecute();
    // The new-deck wizard's script as a new script.
    void actNewWizardExecute();
    // The script library's chosen script as a new script.
    void actNewLibraryExecute();
    // A new script holding the text (in a new tab when the setting asks and
    // the current one holds text); a generated text counts as a change.
    void StartNewScript(const QString& text, bool generated);
    // Another script in the current tab: the tag list, the editor's
    // completions and marks, the range boxes and the status line no longer
    // show what the last one's validation found.
    void ShowScriptReplaced();
    void actOpenExecute();
    void actOpenAllExecute();
    void actSaveExecute();
    void actSaveAsExecute();
    void actRenameExecute();
    void actTabAddExecute() { AddTab(); }
    void actTabDelExecute() { CloseCurrentTab(); }
    void actTabNextExecute() { SelectNextTab(1); }
    void actTabPrevExecute() { SelectNextTab(-1); }
    void actTabVersionExecute() { AddVersion(); }
    void FillRecentMenu();
    // The tab and its deck gone; the current tab is the tab widget's next.
    void RemoveTab(TScriptTab* tab);
    bool AutoSaveBeforeBuild();
    void actExitExecute();
    void actValidateExecute();
    void actBuildExecute();
    // Validate with the options; when the input dialog asked for the build
    // ("Confirm + Build"), Build deck follows in the given modes.
    void ValidateDeck(const TValidateOptions& options, const TBuildRequest& modes);
    // Build deck in the modes the request gives (a single card, not
    // interactive, STORE off); the range is the Start and End boxes'.
    void BuildDeck(const TBuildRequest& modes);
    void actValBuildExecute();
    void actBuildCardExecute();
    void actBuildPreVisualExecute();
    void actStopExecute();
    void actBuildMaxExecute();
    void actRangeAllExecute();
    void actPrintExecute();
    void actCreatePdfExecute();
    void actSaveImgExecute();
    void actSaveImgMtExecute();
    void actCreateGifExecute();
    void actBatchStdExecute();
    void actBatchStdAsyncExecute();
    void actBatchPdfExecute();
    void actBatchPdfAsyncExecute();
    void actStoreSaveExecute();
    void actStoreLoadExecute();
    void actCreateTiffExecute();
    void actConvertPdfExecute();
    void actPrintScriptExecute();
    void actSelectStorage1Execute() { SelectStorage(1); }
    void actSelectStorage2Execute() { SelectStorage(2); }
    void CreateBatchFile(bool pdf, bool asynchronous);
    void timAutoBuildTimer();
    void timLinkAutoTimer();

    TDMBase m_settings;
    TMainWindowSettings m_window;
    bool m_hidden = false;
    std::unique_ptr<THost> m_host;
    std::unique_ptr<TLog> m_log;
    // The tabs in the order they were made (the deck list); the screen
    // order is the tab widget's.
    QList<TScriptTab*> m_tabs;
    TDialogs m_dialogs;
    // A Yes/No question through the test's answer or the host (No by default).
    bool AskYesNo(const QString& question);
    TRecentFiles m_recent;
    TTaskbarProgress m_taskbar;
    std::unique_ptr<TfrmWait> m_wait;
    // A command line that ran a batch: the window's placement stays as the
    // user left it.
    bool m_batchRun = false;
    // A build or an output runs.
    bool m_busy = false;
    TProgramFonts m_fonts;
    bool m_singleCard = false;
    bool m_silent = false;
    bool m_printAfterBuild = false;
    bool m_linkAuto = false;
    bool m_autoBuildSuspended = false;
    QStringList m_deleteAtExit;
    mutable QMutex m_seedLock;
    QStringList m_seedLines; // under m_seedLock
    std::atomic<bool> m_seedsPending{false};
    std::unique_ptr<TfrmDeckCompare> m_deckCompare;
    bool m_deckCompareOn = false;
    bool m_panelsSized = false;
    bool m_panelButtonsKept = false;

    QWidget* pnLeft = nullptr;
    QWidget* pnTag = nullptr;
    QTabWidget* pcEdit = nullptr;
    QMenu* popMRU = nullptr;
    QMenu* popTab = nullptr;
    QLabel* stPanels[3] = {nullptr, nullptr, nullptr};
    QProgressBar* pbTaskbar = nullptr;
    QPlainTextEdit* meLog = nullptr;
    QLabel* labLog = nullptr;
    QLabel* dbiCard = nullptr;
    QLineEdit* edStart = nullptr;
    QLineEdit* edEnd = nullptr;
    QProgressBar* pbCard = nullptr;
    QProgressBar* pbZipArchive = nullptr;
    QProgressBar* pbZipItem = nullptr;
    QPushButton* btnCancel = nullptr;
    QCheckBox* chkAutoBuild = nullptr;
    QCheckBox* chkPartial = nullptr;
    QCheckBox* chkPreview = nullptr;
    QPushButton* btnComp = nullptr;
    QTimer* timStart = nullptr;
    QTimer* timAutoBuild = nullptr;
    QTimer* timLinkAuto = nullptr;
    struct TSideButton {
        QPushButton* Button;
        int Row;
        int Layout;
    };
    std::vector<TSideButton> m_sideButtons;

    // ---- The card preview and the deck's preview, canvas and log windows ----
    // (CardPreviewWiring.cpp)
    TCardPreview* m_cardPreview = nullptr;
    // The preview's hooks into the window and the editor, its actions (F7,
    // the preview rectangle's steps and unit switch).
    void WireCardPreview();
    // A build's request with the highlights of the window (F7's line,
    // Ctrl+F7's all lines); after it, the editor's line colours.
    TBuildRequest WithHighlights(const TBuildRequest& modes) const;
    void ShowHighlights();
    bool m_previewWired = false;
    QMetaObject::Connection m_previewRectFollow;

    // ---- The editing aids: syntax line, data preview, hints, editing
    // commands, search, small dialogs and tool windows (aids/) ----
public:
    TEditingAids& EditingAids() { return *m_aids; }

private:
    void WireEditingAids();
    TEditingAids* m_aids = nullptr;
};
