// The main window: the script editor, the side panel of actions, the log
// panel with its status line, the card range boxes, the card preview and
// the progress bar. It owns the settings module (created first, freed
// last), the script session with its log and engine, and the fonts of the
// program folder. Hidden (/HIDE, or without a display), it is created the
// same way but never shown, and its host writes to standard error.
#pragma once

#include "app/MainWindowSettings.h"
#include "run/BatchRun.h"
#include "run/ProgramFonts.h"
#include "shell/TDMBase.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
class QsciScintilla;
class THost;
class TMainSession;
struct TBuildRequest;
struct TValidateOptions;
class TScriptSession;
class TfrmDeckCompare;
class TCardPreview;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(bool hidden, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The command line, once: the script opened, validated, built and its
    // outputs written (batch mode); the window closes when that is done.
    TBatchOutcome ProcessCommandLine(const QStringList& arguments);

    TScriptSession& Session();
    TDMBase& Settings() { return m_settings; }
    const TMainWindowSettings& WindowSettings() const { return m_window; }
    QAction* Action(const QString& name) const;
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
    // Shows the card (1 when the store has no such card).
    void ShowCard(int card);

    // Text and range of the editor, for the session.
    QString EditorText() const;
    void SetEditorText(const QString& text);
    QString StartText() const;
    QString EndText() const;
    // "Build card" runs: the Cancel button stays hidden, edits do not
    // restart the auto-build timer and the status line keeps still.
    bool SingleCard() const { return m_singleCard; }
    // The user typed a range.
    bool UserRange() const { return m_userRange; }
    bool PartialOn() const;
    int CaretLine() const;

    // LINKAUTO: while on, the link timer validates and builds again when a
    // linked file changes.
    void SetLinkTimer(bool on);
    // Files removed when the window closes (kept on-line sheets).
    void DeleteAtExit(const QString& file);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateWidgets();
    void CreateActions();
    void LayoutSidePanel();
    void LoadFonts();
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& key, void (TfrmMain::*slot)());
    bool StoreHasCards();

    // Actions.
    void actNewExecute();
    void actOpenExecute();
    void actSaveExecute();
    void actSaveAsExecute();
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
    std::unique_ptr<TMainSession> m_session;
    TProgramFonts m_fonts;
    bool m_singleCard = false;
    bool m_printAfterBuild = false;
    bool m_userRange = false;
    bool m_loading = false;
    int m_shownCard = 1;
    bool m_linkAuto = false;
    QStringList m_deleteAtExit;
    std::unique_ptr<TfrmDeckCompare> m_deckCompare;
    bool m_deckCompareOn = false;

    QWidget* pnLeft = nullptr;
    QsciScintilla* meEditBase = nullptr;
    QPlainTextEdit* meLog = nullptr;
    QLabel* labLog = nullptr;
    QLabel* dbiCard = nullptr;
    QLineEdit* edStart = nullptr;
    QLineEdit* edEnd = nullptr;
    QProgressBar* pbCard = nullptr;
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
};
