#include "app/TfrmMain.h"
#include "app/insert/InsertCommands.h"

#include "app/FormPlacementIO.h"
#include "app/SidePanel.h"
#include "app/TMainHost.h"
#include "app/TMainSession.h"
#include "app/TQtPagePrinter.h"
#include "app/TableWindow.h"
#include "app/TfrmDeckCompare.h"
#include "app/editor/EditorMenus.h"
#include "app/editor/TScriptEditor.h"
#include "app/setup/SetupActions.h"
#include "app/output/TfrmScriptList.h"
#include "app/linkdata/LinkedData.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TTagList.h"
#include "app/preview/TfrmCanvas.h"
#include "app/preview/TfrmLog.h"
#include "app/sections/TfrmSections.h"
#include "app/tabs/TScriptTab.h"
#include "deck/TDeckView.h"
#include "deck/TValidationView.h"
#include "app/linkedit/LinkEditors.h"
#include "labels/TSessionInfoView.h"
#include "output/PdfCancelView.h"
#include "platform/AppPaths.h"
#include "run/ScriptSession.h"
#include "shell/THeadlessHost.h"
#include "shell/THost.h"
#include "shell/TLog.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The editor of a deck's tab; none for a deck of no tab.
TScriptEditor* EditorOf(const TfrmMain& window, const TDeck* deck)
{
    TScriptTab* tab = window.TabOf(deck);
    return tab ? qobject_cast<TScriptEditor*>(&tab->Editor()) : nullptr;
}

// What the deck of the window's tab changes in it.
class TMainDeckView : public TDeckView {
public:
    explicit TMainDeckView(TfrmMain& window) : m_window(window) {}

    void SetStatusPanel(const TDeck* deck, int, const QString&) override
    {
        if (deck && deck == m_window.CurrentDeck())
            m_window.ShowDeckStatus();
    }
    void SetTabCaption(const TDeck* deck, const QString&) override
    {
        if (deck && m_window.CurrentDeck())
            m_window.ShowDeckStatus();
    }
    // The boxes show the range being built: the other box keeps the build's
    // other end, not the validation's.
    void SetRangeStartBox(const TDeck* deck, int card) override
    {
        if (deck == m_window.CurrentDeck())
            m_window.SetRangeBoxes(card, deck->Run.RangeEnd());
    }
    void SetRangeEndBox(const TDeck* deck, int card) override
    {
        if (deck == m_window.CurrentDeck())
            m_window.SetRangeBoxes(deck->Run.RangeStart(), card);
    }
    void UpdateDeckActions(const TDeck*) override { m_window.UpdateDeckActions(); }
    void ShowDeckWindow(const TDeck* deck, TDeckPanel window, bool show) override
    {
        // Another tab's windows come with its tab.
        if (TCardPreview* preview = Preview(deck))
            preview->ShowPanel(window, show);
    }
    void AddHighlighterKeywords(const TDeck* deck, const QStringList& words) override
    {
        if (TScriptEditor* editor = EditorOf(m_window, deck))
            editor->AddMacroWords(words);
    }
    void RemoveHighlighterKeywords(const TDeck* deck, const QStringList& words) override
    {
        if (TScriptEditor* editor = EditorOf(m_window, deck))
            editor->RemoveMacroWords(words);
    }
    void SetInspectionTexts(const TDeck* deck, const TInspectionTexts& texts) override
    {
        if (TCardPreview* preview = Preview(deck))
            preview->ShowInspectionTexts(texts);
    }
    void ShowZipProgress(const TDeck* deck, bool show) override
    {
        if (deck && deck == m_window.CurrentDeck())
            m_window.ShowZipProgress(show);
    }
    void RefreshCardView(const TDeck*) override { m_window.ShowCard(1); }

    bool CanvasFollowsBuild(const TDeck* deck) const override
    {
        const TfrmCanvas* canvas = Canvas(deck);
        return canvas && canvas->isVisible() && canvas->RealTime();
    }
    void ShowCanvasDrawing(const TDeck* deck, const QImage& picture) override
    {
        if (TfrmCanvas* canvas = Canvas(deck))
            canvas->SetCanvas(picture, deck->Script().Oversample, deck->Script().Dpi);
    }
    bool HideCanvasForBuild(const TDeck* deck) override
    {
        TfrmCanvas* canvas = Canvas(deck);
        if (!canvas || !canvas->isVisible())
            return false;
        canvas->hide();
        return true;
    }
    void ShowCanvasAfterBuild(const TDeck* deck) override
    {
        if (Canvas(deck))
            m_window.CardPreviewPanel()->SetShowCanvas(true);
    }

private:
    // The card preview when it shows the deck of the window's current tab.
    TCardPreview* Preview(const TDeck* deck) const
    {
        TCardPreview* preview = m_window.CardPreviewPanel();
        return deck && deck == m_window.CurrentDeck() && preview ? preview : nullptr;
    }
    // The canvas window of the deck shown in the window, if it is that deck.
    TfrmCanvas* Canvas(const TDeck* deck) const
    {
        TCardPreview* preview = Preview(deck);
        return preview ? &preview->CanvasWindow() : nullptr;
    }

    TfrmMain& m_window;
};

// What a validation asks of the window: the caret, bookmarks and jump
// marks of the deck's editor, the seed list, the preview rectangle, the
// link timer, the kept on-line sheets and the linked-data boxes.
class TMainValidationView : public TValidationView {
public:
    explicit TMainValidationView(TfrmMain& window) : m_window(window) {}

    void GoToErrorLine(const TDeck* deck, int line, bool moveCaret) override
    {
        TScriptTab* tab = m_window.TabOf(deck);
        if (!tab)
            return;
        QsciScintilla& editor = tab->Editor();
        editor.setFocus(Qt::OtherFocusReason);
        if (moveCaret && line >= 1) {
            editor.setCursorPosition(line - 1, 0);
            editor.ensureLineVisible(line - 1);
        }
    }
    bool BookmarkSet(const TDeck* deck, int n) const override
    {
        const TScriptEditor* editor = EditorOf(m_window, deck);
        return editor && editor->HasBookmark(n);
    }
    // Lines and columns from 1.
    void SetBookmark(const TDeck* deck, int n, int line, int column) override
    {
        if (TScriptEditor* editor = EditorOf(m_window, deck))
            editor->SetBookmark(n, line - 1, column - 1);
    }
    void ClearBookmarks(const TDeck* deck) override
    {
        if (TScriptEditor* editor = EditorOf(m_window, deck))
            editor->ClearBookmarks();
    }
    void AddSeedLine(const QString& line) override { m_window.AddSeedLine(line); }
    void HidePreviewRectangle(const TDeck* deck) override
    {
        if (deck && deck == m_window.CurrentDeck() && m_window.CardPreviewPanel())
            m_window.CardPreviewPanel()->HidePreviewRect();
    }
    void SetLinkTimer(bool on) override { m_window.SetLinkTimer(on); }
    void DeleteAtExit(const QString& file) override { m_window.DeleteAtExit(file); }
    void EnableLabelErrorAction(bool enabled) override
    {
        TValidationView::EnableLabelErrorAction(enabled);
        if (QAction* action = m_window.Action(QStringLiteral("actSearch_labellErr")))
            action->setEnabled(enabled);
    }
    void SaveLinkEditors(const TDeck* deck) override { ::SaveLinkEditors(deck); }
    // The linked-data boxes and direct editor of the window.
    bool LinkFirstRowOnly() const override { return Linked() && Linked()->IsTestLinkFirst(); }
    bool LinkShowsNames() const override { return Linked() && Linked()->IsTestLinkDisabled(); }
    void SetDirectLink(const TDeck* deck, const QString& file, const QString& sheet) override
    {
        if (Linked() && deck == m_window.CurrentDeck())
            Linked()->SetDirectLink(file, sheet);
    }
    void SetDirectMultiField(const TDeck* deck, const QString& field) override
    {
        if (Linked() && deck == m_window.CurrentDeck())
            Linked()->SetDirectMultiField(field);
    }

private:
    TLinkedData* Linked() const { return LinkedDataOf(m_window); }
    TfrmMain& m_window;
};

// The cancel dialog of a PDF being written, while the settings module's
// dialog flag is on (/NOPDFDIAG clears it).
class TMainPdfCancelView : public TPdfCancelView {
public:
    explicit TMainPdfCancelView(TfrmMain& window) : m_window(window) {}

    void Begin(const QString& file, int pages) override
    {
        if (!m_window.Settings().PdfCancelDialog)
            return;
        m_dialog = std::make_unique<QProgressDialog>(QStringLiteral("Writing ") + QFileInfo(file).fileName(),
                                                     QStringLiteral("Cancel"), 0, qMax(pages, 1), &m_window);
        m_dialog->setObjectName(QStringLiteral("dlgPdfCancel"));
        m_dialog->setWindowTitle(QStringLiteral("Creating PDF"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_pages = pages;
        Progress(0);
    }
    bool Progress(int pages) override
    {
        if (!m_dialog)
            return true;
        m_dialog->setLabelText(QStringLiteral("Page %1 of %2").arg(qMin(pages + 1, m_pages)).arg(m_pages));
        // A modal dialog lets the events through here: the Cancel button's among them.
        m_dialog->setValue(pages);
        return !m_dialog->wasCanceled();
    }
    void End() override { m_dialog.reset(); }

private:
    TfrmMain& m_window;
    std::unique_ptr<QProgressDialog> m_dialog;
    int m_pages = 0;
};

struct TPanelButton {
    int Row;
    const char* Action;
    int Layout;
};

// The side panel, row by row.
const TPanelButton kPanelButtons[] = {
    {1, "actNew", 3},          {1, "actNewWizard", 4},    {2, "actOpen", 3},         {2, "actOpenAll", 4},
    {3, "actReopen", 0},       {4, "actNewLibrary", 0},   {5, "actSave", 3},         {5, "actSaveAs", 4},
    {6, "actExit", 0},         {8, "actValidate", 0},     {8, "actValBuild", 0},     {9, "actBuild", 0},
    {10, "actPrint", 0},       {11, "actSaveImg", 3},     {11, "actSaveImgMT", 4},   {12, "actCreatePDF", 3},
    {12, "actConvertPDF", 4},  {13, "actCreateGIF", 1},   {13, "actCreateTIFF", 2},  {14, "actBuildMax", 0},
    {15, "actPrintScript", 0}, {16, "actInsert", 0},      {17, "actLinks", 0},       {18, "actSearch", 3},
    {18, "actReplace", 4},     {19, "actCommentAdd", 5},  {19, "actCommentToggle", 6}, {19, "actCommentRem", 7},
    {20, "actAutoIndAdd", 1},  {20, "actAutoIndRem", 2},  {21, "actHelp", 3},        {21, "actModify", 4},
    {22, "actSetup", 3},       {22, "actInfo", 4},
};

} // namespace

TfrmMain::TfrmMain(bool hidden, QWidget* parent)
    : QMainWindow(parent), m_hidden(hidden)
{
    // The settings module first: everything after reads it.
    m_settings.DataModuleCreate();
    SetDMBase(&m_settings);
    setWindowTitle(QStringLiteral("Quillor - Ver. 1.29.1"));
    setMinimumSize(700, 600);
    ReadMainWindowSettings(m_window);
    ApplyProgramCommands(m_window);

    CreateWidgets();
    if (hidden) {
        // Log lines and messages go to standard error as they happen.
        m_host = std::make_unique<THeadlessHost>(stderr, false);
    } else {
        m_host = std::make_unique<TMainHost>(this, meLog, labLog, pbCard);
        m_host->InstallWindow<TDeckView>(std::make_unique<TMainDeckView>(*this));
        m_host->InstallWindow<TValidationView>(std::make_unique<TMainValidationView>(*this));
        m_host->InstallWindow<TPdfCancelView>(std::make_unique<TMainPdfCancelView>(*this));
        InstallSectionsAndInput(*this, *m_host);
        InstallTableWindow(*this, *m_host);
    }
    SetCurrentHost(m_host.get());
    // The deck's pages go to Qt's printer system; while the print preview
    // lays them out the wait window says so, unless /NOPDFDIAG was given.
    m_host->InstallWindow<TPagePrinter>(std::make_unique<TQtPagePrinter>([this](bool show) {
        if (!show) {
            m_wait->hide();
        } else if (m_settings.PdfCancelDialog && !m_hidden) {
            m_wait->setWindowTitle(QStringLiteral("Print preview"));
            m_wait->SetMessage(QStringLiteral("Please wait..."));
            // Painted now: the preview takes the thread until its pages are laid out.
            ShowPainted(*m_wait);
        }
    }));
    // The all-time build count lives in the settings between sessions.
    m_host->Window<TSessionInfoView>().SetBuildCounts(0, m_window.RunGlobal);
    m_log = std::make_unique<TLog>();
    m_wait = std::make_unique<TfrmWait>();
    CreateActions();
    AddTab();
    WireEditingAids();
    WireEditorMenus(*this);
    // The first tab was made before the editing aids' keys.
    for (TScriptTab* tab : m_tabs)
        ReleaseEditorKeys(*tab);
    // Created at start without owner, freed at exit; the comparison starts off.
    m_deckCompare = std::make_unique<TfrmDeckCompare>();
    m_deckCompare->SetOnClosed([this] { SetDeckCompare(false); });

    LoadFormPlacement(*this, QStringLiteral("form_main"), 1227, 731, true);
    if (m_window.FontAutoload)
        LoadProgramFonts();
    m_recent.Load();
    FillRecentMenu();
    // A hidden window runs a batch: the scripts of the last session stay closed.
    if (m_window.LastWork && !hidden)
        RestoreLastWork();
    pcEditChange();
    ApplySetupToWindow(*this, true);
    if (!hidden)
        ShowStartPanels();

    // The command line runs once the window exists; a hidden program runs
    // it at once (main).
    timStart = new QTimer(this);
    timStart->setObjectName(QStringLiteral("timStart"));
    timStart->setSingleShot(true);
    timStart->setInterval(1000);
    connect(timStart, &QTimer::timeout, this, [this] {
        const TBatchOutcome outcome = ProcessCommandLine(QCoreApplication::arguments().mid(1));
        if (outcome.Close)
            close();
        else
            StartVersionCheck(*this);
    });
    if (!hidden)
        timStart->start();
}

TfrmMain::~TfrmMain()
{
    m_fonts.UnloadAll();
    // A batch run (hidden or not) never showed the window as the user placed
    // it: its placement, recent files and open scripts stay as they were.
    const bool userSession = !m_hidden && !m_batchRun;
    if (!m_settings.NoIniSave && userSession) {
        SaveFormPlacement(*this, QStringLiteral("form_main"));
        m_recent.Save();
        SaveLastWork();
    }
    KeepPanelWidths();
    if (userSession && !m_panelButtonsKept)
        KeepPanelButtons();
    m_window.AutoBuild = chkAutoBuild->isChecked();
    if (TLinkedData* linked = LinkedDataOf(*this)) {
        m_window.TestLink = linked->IsTestLinkFirst();
        m_window.TestLinkDis = linked->IsTestLinkDisabled();
    }
    m_window.RunGlobal = m_host->Window<TSessionInfoView>().AllTimeBuilds();
    WriteMainWindowSettings(m_window, !m_settings.NoIniSave);
    // The log outlives the engine and the deck only as long as it is saved.
    Log().SaveAtExit(m_settings);
    // Its columns show the decks' stores.
    m_deckCompare.reset();
    // The decks go before the host and the log they report to.
    const QList<TScriptTab*> tabs = m_tabs;
    m_tabs.clear();
    qDeleteAll(tabs);
    m_log.reset();
    for (const QString& file : m_deleteAtExit)
        QFile::remove(file);
    SetCurrentHost(nullptr);
    m_settings.DataModuleDestroy();
    SetDMBase(nullptr);
}

TScriptSession& TfrmMain::Session()
{
    return CurrentTab().Session();
}

void TfrmMain::LoadProgramFonts()
{
    // Shown from the first file on; the files are listed as they load.
    std::unique_ptr<TfrmMessage> message;
    m_fonts.LoadAll(AppPaths::ProgramFolder(), Log(), [this, &message](int file, int files, const QString& name) {
        if (m_hidden)
            return;
        if (!message) {
            message = std::make_unique<TfrmMessage>(this);
            message->SetCaption(QStringLiteral("Loading fonts..."));
        }
        message->ShowText(QString::number(file) + QLatin1Char('/') + QString::number(files) + QLatin1Char(' ') + name,
                          false);
        if (!message->isVisible())
            ShowPainted(*message);
    });
}

void TfrmMain::ShowStartPanels()
{
    TDeck& first = m_tabs.first()->Session().Deck();
    first.SetShowPreview(m_window.ShowPreview);
    first.SetShowCanvas(m_window.ShowCanvas);
    first.SetShowLog(m_window.LogVisible);
}

void TfrmMain::KeepPanelButtons()
{
    if (!m_cardPreview)
        return;
    m_panelButtonsKept = true;
    m_window.ShowPreview = m_cardPreview->PanelShown(TDeckPanel::Preview);
    m_window.ShowCanvas = m_cardPreview->PanelShown(TDeckPanel::Canvas);
    m_window.LogVisible = m_cardPreview->PanelShown(TDeckPanel::Log);
}

void TfrmMain::CreateWidgets()
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    pnLeft = new QWidget(splitter);
    pnLeft->setObjectName(QStringLiteral("pnLeft"));
    pnLeft->setMinimumWidth(110);
    pnLeft->installEventFilter(this);

    auto* center = new QSplitter(Qt::Vertical, splitter);
    pcEdit = new QTabWidget(center);
    pcEdit->setObjectName(QStringLiteral("pcEdit"));
    pcEdit->setMovable(true);
    pcEdit->setDocumentMode(true);
    pcEdit->tabBar()->installEventFilter(this);
    // The add-tab button beside the tabs.
    auto* btnTabAdd = new QToolButton(pcEdit);
    btnTabAdd->setObjectName(QStringLiteral("btnTabAdd"));
    btnTabAdd->setText(QStringLiteral("+"));
    btnTabAdd->setToolTip(QStringLiteral("Add new tab"));
    btnTabAdd->setAutoRaise(true);
    pcEdit->setCornerWidget(btnTabAdd, Qt::TopRightCorner);
    connect(btnTabAdd, &QToolButton::clicked, this, [this] { AddTab(); });
    connect(pcEdit, &QTabWidget::currentChanged, this, [this] {
        // The build's progress was another deck's.
        pbCard->setValue(pbCard->minimum());
        if (!m_tabs.isEmpty())
            pcEditChange();
    });
    auto* logPanel = new QWidget(center);
    auto* logLayout = new QVBoxLayout(logPanel);
    logLayout->setContentsMargins(0, 0, 0, 0);
    meLog = new QPlainTextEdit(logPanel);
    meLog->setReadOnly(true);
    labLog = new QLabel(logPanel);
    logLayout->addWidget(meLog);
    logLayout->addWidget(labLog);
    center->setSizes({m_window.FontSize * 60, m_window.LogHeight});

    auto* right = new QWidget(splitter);
    right->setMinimumWidth(m_window.PanRightWidth);
    auto* rightLayout = new QVBoxLayout(right);
    // The card preview replaces the bare card image; dbiCard is its image.
    // Beside it the two zip meters, shown while a file is packed or unpacked.
    m_cardPreview = new TCardPreview(right);
    auto* cardRow = new QHBoxLayout();
    cardRow->addWidget(m_cardPreview, 1);
    for (QProgressBar** meter : {&pbZipArchive, &pbZipItem}) {
        *meter = new QProgressBar(right);
        (*meter)->setObjectName(meter == &pbZipArchive ? QStringLiteral("pbZipArchive") : QStringLiteral("pbZipItem"));
        (*meter)->setOrientation(Qt::Vertical);
        (*meter)->setTextVisible(false);
        (*meter)->setMaximumWidth(12);
        (*meter)->hide();
        cardRow->addWidget(*meter);
    }
    rightLayout->addLayout(cardRow, 1);
    dbiCard = &m_cardPreview->CardImage();
    auto* views = new QHBoxLayout();
    chkPreview = new QCheckBox(QStringLiteral("View 1"), right);
    chkPreview->setObjectName(QStringLiteral("chkPreview"));
    chkPreview->setChecked(true);
    btnComp = new QPushButton(QStringLiteral("Comp"), right);
    btnComp->setObjectName(QStringLiteral("btnComp"));
    btnComp->setCheckable(true);
    btnComp->setToolTip(QStringLiteral("Compare decks"));
    views->addWidget(chkPreview);
    views->addWidget(btnComp);
    rightLayout->addLayout(views);
    auto* range = new QHBoxLayout();
    edStart = new QLineEdit(right);
    edStart->setToolTip(QStringLiteral("Double click to copy to End"));
    edEnd = new QLineEdit(right);
    edEnd->setToolTip(QStringLiteral("Double click to copy to Start"));
    range->addWidget(new QLabel(QStringLiteral("Start"), right));
    range->addWidget(edStart);
    range->addWidget(new QLabel(QStringLiteral("End"), right));
    range->addWidget(edEnd);
    rightLayout->addLayout(range);
    pbCard = new QProgressBar(right);
    pbCard->setObjectName(QStringLiteral("pbCard"));
    rightLayout->addWidget(pbCard);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), right);
    btnCancel->hide();
    rightLayout->addWidget(btnCancel);
    chkAutoBuild = new QCheckBox(QStringLiteral("Auto build"), right);
    chkAutoBuild->setToolTip(QStringLiteral("See in real time the changes in the source script"));
    chkAutoBuild->setChecked(m_window.AutoBuild);
    chkPartial = new QCheckBox(QStringLiteral("Partial"), right);
    chkPartial->setToolTip(QStringLiteral("Render the card until the position of the caret in the editor"));
    chkPartial->setChecked(m_window.Partial);
    rightLayout->addWidget(chkAutoBuild);
    rightLayout->addWidget(chkPartial);
    // The tag panel: the tag and to-do lists, the version list under them
    // (tag_panel places it; ApplyPanelModes).
    pnTag = new QWidget(splitter);
    pnTag->setObjectName(QStringLiteral("pnTag"));
    auto* tagLayout = new QVBoxLayout(pnTag);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    tagLayout->addWidget(&m_cardPreview->Lists(), 1);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    setAcceptDrops(true);

    // Panel 0 "Open folder", panel 1 the file, panel 2 the deck's status;
    // the build's progress at the right.
    for (int k = 0; k < 3; ++k) {
        stPanels[k] = new QLabel(this);
        stPanels[k]->setObjectName(QStringLiteral("stPanel") + QString::number(k));
        statusBar()->addWidget(stPanels[k], k == 1 ? 1 : 0);
    }
    pbTaskbar = new QProgressBar(this);
    pbTaskbar->setObjectName(QStringLiteral("pbTaskbar"));
    pbTaskbar->setMaximumWidth(160);
    pbTaskbar->hide();
    statusBar()->addPermanentWidget(pbTaskbar);
    m_taskbar.SetBar(pbTaskbar);

    // The card image is bound to the store while "View 1" is on.
    connect(chkPreview, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ShowCard(ShownCard());
        else
            dbiCard->clear();
    });
    connect(btnComp, &QPushButton::clicked, this, [this](bool down) { SetDeckCompare(down); });

    // A typed range is the user's: the validation keeps it and THREADS
    // leaves the build in this process.
    connect(edStart, &QLineEdit::textEdited, this, [this] { TakeUserRange(); });
    connect(edEnd, &QLineEdit::textEdited, this, [this] { TakeUserRange(); });
    timLinkAuto = new QTimer(this);
    timLinkAuto->setInterval(1000);
    connect(timLinkAuto, &QTimer::timeout, this, &TfrmMain::timLinkAutoTimer);
    timAutoBuild = new QTimer(this);
    timAutoBuild->setSingleShot(true);
    connect(timAutoBuild, &QTimer::timeout, this, &TfrmMain::timAutoBuildTimer);
}

QAction* TfrmMain::AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                             void (TfrmMain::*slot)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(key);
    addAction(action);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    else
        action->setEnabled(false); // filled by a later part of the window
    return action;
}

QAction* TfrmMain::Action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QMenu* TfrmMain::MenuOf(const QString& name) const
{
    return findChild<QMenu*>(name);
}

void TfrmMain::Tell(const QString& text)
{
    if (m_dialogs.Message)
        m_dialogs.Message(text);
    else
        m_host->ShowMessage(text);
}

void TfrmMain::CreateActions()
{
    using K = QKeySequence;
    AddAction(QStringLiteral("actNew"), QStringLiteral("&New deck"), K(Qt::ALT | Qt::Key_N), &TfrmMain::actNewExecute);
    AddAction(QStringLiteral("actNewWizard"), QStringLiteral("wiz"), K(Qt::ALT | Qt::Key_W),
              &TfrmMain::actNewWizardExecute)
        ->setToolTip(QStringLiteral("Open wizard"));
    AddAction(QStringLiteral("actOpen"), QStringLiteral("&Open deck"), K(Qt::ALT | Qt::Key_O), &TfrmMain::actOpenExecute);
    AddAction(QStringLiteral("actOpenAll"), QStringLiteral("all"), K(), &TfrmMain::actOpenAllExecute);
    QAction* reopen = AddAction(QStringLiteral("actReopen"), QStringLiteral("&Reopen deck >"), K(), nullptr);
    AddAction(QStringLiteral("actNewLibrary"), QStringLiteral("Library"), K(), &TfrmMain::actNewLibraryExecute);
    AddAction(QStringLiteral("actSave"), QStringLiteral("Save"), K(Qt::CTRL | Qt::Key_S), &TfrmMain::actSaveExecute);
    AddAction(QStringLiteral("actSaveAs"), QStringLiteral("as"), K(), &TfrmMain::actSaveAsExecute)
        ->setToolTip(QStringLiteral("Save as"));
    AddAction(QStringLiteral("actRename"), QStringLiteral("Rename"), K(), &TfrmMain::actRenameExecute);
    AddAction(QStringLiteral("actTabAdd"), QStringLiteral("Add new tab"), K(Qt::CTRL | Qt::Key_N),
              &TfrmMain::actTabAddExecute);
    AddAction(QStringLiteral("actTabDel"), QStringLiteral("Close current tab"), K(Qt::CTRL | Qt::Key_F4),
              &TfrmMain::actTabDelExecute);
    AddAction(QStringLiteral("actTabNext"), QStringLiteral("Select next tab"), K(Qt::SHIFT | Qt::Key_F2),
              &TfrmMain::actTabNextExecute);
    AddAction(QStringLiteral("actTabPrev"), QStringLiteral("Select previous tab"), K(Qt::SHIFT | Qt::Key_F1),
              &TfrmMain::actTabPrevExecute);
    AddAction(QStringLiteral("actTabVersion"), QStringLiteral("Add new version"), K(Qt::CTRL | Qt::Key_D),
              &TfrmMain::actTabVersionExecute);
    // The recent files pop up beside the button; the action waits for an item.
    popMRU = new QMenu(this);
    popMRU->setObjectName(QStringLiteral("popMRU"));
    reopen->setMenu(popMRU);
    connect(reopen, &QAction::triggered, this, [this] {
        if (QWidget* button = pnLeft->findChild<QWidget*>(QStringLiteral("btnReopen")))
            popMRU->popup(button->mapToGlobal(QPoint(button->width(), 0)));
    });
    popTab = new QMenu(this);
    popTab->setObjectName(QStringLiteral("popTab"));
    AddAction(QStringLiteral("actExit"), QStringLiteral("E&xit program"), K(Qt::ALT | Qt::Key_X),
              &TfrmMain::actExitExecute);
    AddAction(QStringLiteral("actValidate"), QStringLiteral("&Validate"), K(Qt::ALT | Qt::Key_V),
              &TfrmMain::actValidateExecute);
    AddAction(QStringLiteral("actValBuild"), QStringLiteral("Validate+B&uild"), K(), &TfrmMain::actValBuildExecute);
    AddAction(QStringLiteral("actBuild"), QStringLiteral("&Build deck"), K(Qt::ALT | Qt::Key_B),
              &TfrmMain::actBuildExecute);
    AddAction(QStringLiteral("actBuildCard"), QStringLiteral("Build card"), K(Qt::CTRL | Qt::Key_B),
              &TfrmMain::actBuildCardExecute);
    AddAction(QStringLiteral("actBuildPreVisual"), QStringLiteral("Build pre visual"), K(),
              &TfrmMain::actBuildPreVisualExecute);
    AddAction(QStringLiteral("actBuildMax"), QStringLiteral("Build max"), K(), &TfrmMain::actBuildMaxExecute);
    AddAction(QStringLiteral("actStop"), QStringLiteral("Cancel"), K(), &TfrmMain::actStopExecute);
    AddAction(QStringLiteral("actRangeAll"), QStringLiteral("&All deck"), K(Qt::ALT | Qt::Key_A),
              &TfrmMain::actRangeAllExecute);
    AddAction(QStringLiteral("actPrint"), QStringLiteral("&Print deck"), K(Qt::ALT | Qt::Key_P),
              &TfrmMain::actPrintExecute);
    AddAction(QStringLiteral("actSaveImg"), QStringLiteral("&Save images"), K(Qt::ALT | Qt::Key_S),
              &TfrmMain::actSaveImgExecute);
    AddAction(QStringLiteral("actSaveImgMT"), QStringLiteral("MT"), K(), &TfrmMain::actSaveImgMtExecute)
        ->setToolTip(QStringLiteral("Save images - multi threaded"));
    AddAction(QStringLiteral("actCreatePDF"), QStringLiteral("PDF"), K(Qt::ALT | Qt::Key_C),
              &TfrmMain::actCreatePdfExecute);
    AddAction(QStringLiteral("actConvertPDF"), QStringLiteral("CP"), K(), &TfrmMain::actConvertPdfExecute)
        ->setToolTip(QStringLiteral("Convert PDF to images"));
    AddAction(QStringLiteral("actCreateGIF"), QStringLiteral("GIFa"), K(), &TfrmMain::actCreateGifExecute);
    AddAction(QStringLiteral("actCreateTIFF"), QStringLiteral("TIFF"), K(), &TfrmMain::actCreateTiffExecute);
    AddAction(QStringLiteral("actPrintScript"), QStringLiteral("Print script"), K(), &TfrmMain::actPrintScriptExecute);
    AddAction(QStringLiteral("actSelectStorage1"), QStringLiteral("Select storage 1"), K(Qt::ALT | Qt::Key_1),
              &TfrmMain::actSelectStorage1Execute);
    AddAction(QStringLiteral("actSelectStorage2"), QStringLiteral("Select storage 2"), K(Qt::ALT | Qt::Key_2),
              &TfrmMain::actSelectStorage2Execute);
    AddAction(QStringLiteral("actInsert"), QStringLiteral("Insert >"), K(), nullptr);
    AddAction(QStringLiteral("actLinks"), QStringLiteral("Linked data"), K(), nullptr);
    AddAction(QStringLiteral("actSearch"), QStringLiteral("Find"), K(), nullptr);
    AddAction(QStringLiteral("actReplace"), QStringLiteral("rpl"), K(), nullptr);
    AddAction(QStringLiteral("actCommentAdd"), QStringLiteral("Add"), K(), nullptr);
    AddAction(QStringLiteral("actCommentToggle"), QStringLiteral("Com"), K(), nullptr);
    AddAction(QStringLiteral("actCommentRem"), QStringLiteral("Rem"), K(), nullptr);
    AddAction(QStringLiteral("actAutoIndAdd"), QStringLiteral("Indent."), K(), nullptr);
    AddAction(QStringLiteral("actAutoIndRem"), QStringLiteral("No ind."), K(), nullptr);
    AddAction(QStringLiteral("actHelp"), QStringLiteral("Help (F1)"), K(), nullptr);
    AddAction(QStringLiteral("actModify"), QStringLiteral("(F2)"), K(), nullptr);
    AddAction(QStringLiteral("actSetup"), QStringLiteral("Config"), K(), nullptr);
    AddAction(QStringLiteral("actInfo"), QStringLiteral("&Info"), K(Qt::ALT | Qt::Key_I), nullptr);
    AddAction(QStringLiteral("actStoreSave"), QStringLiteral("Save store as..."), K(), &TfrmMain::actStoreSaveExecute);
    AddAction(QStringLiteral("actStoreLoad"), QStringLiteral("Load..."), K(), &TfrmMain::actStoreLoadExecute);
    AddAction(QStringLiteral("actBatchStd"), QStringLiteral("Batch"), K(), &TfrmMain::actBatchStdExecute);
    AddAction(QStringLiteral("actBatchStdAsync"), QStringLiteral("Batch (async.)"), K(),
              &TfrmMain::actBatchStdAsyncExecute);
    AddAction(QStringLiteral("actBatchPDF"), QStringLiteral("Batch PDF"), K(), &TfrmMain::actBatchPdfExecute);
    AddAction(QStringLiteral("actBatchPDFAsync"), QStringLiteral("Batch PDF (async.)"), K(),
              &TfrmMain::actBatchPdfAsyncExecute);
    QAction* autoBuild = AddAction(QStringLiteral("actAutoBuild"), QStringLiteral("Auto build"), K(Qt::Key_F5),
                                   nullptr);
    autoBuild->setEnabled(true);
    connect(autoBuild, &QAction::triggered, chkAutoBuild, &QCheckBox::toggle);
    QAction* partial = AddAction(QStringLiteral("actPartial"), QStringLiteral("Partial"), K(Qt::Key_F10), nullptr);
    partial->setEnabled(true);
    connect(partial, &QAction::triggered, chkPartial, &QCheckBox::toggle);
    Action(QStringLiteral("actStop"))->setVisible(false);
    connect(btnCancel, &QPushButton::clicked, Action(QStringLiteral("actStop")), &QAction::trigger);

    for (const char* name : {"actTabAdd", "actTabVersion", "actRename", "actTabDel"})
        popTab->addAction(Action(QLatin1String(name)));

    for (const TPanelButton& entry : kPanelButtons) {
        QAction* action = Action(QLatin1String(entry.Action));
        // The caption without its "&": the action's own key (Alt+V, ...)
        // is the button's, and a second mnemonic on the button would make
        // Alt+letter ambiguous, so that it did nothing.
        auto* button = new QPushButton(SideButtonCaption(action->text()), pnLeft);
        button->setObjectName(QStringLiteral("btn") + QLatin1String(entry.Action).mid(3));
        button->setEnabled(action->isEnabled());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] {
            button->setEnabled(action->isEnabled());
            button->setVisible(action->isVisible());
        });
        m_sideButtons.push_back({button, entry.Row, entry.Layout});
    }
    // vbbuttons: Validate and Build deck, or Validate+Build.
    const bool combined = m_window.VbButtons == 1;
    Action(QStringLiteral("actValidate"))->setVisible(!combined);
    Action(QStringLiteral("actBuild"))->setVisible(!combined);
    Action(QStringLiteral("actValBuild"))->setVisible(combined);

    // The menu bar; the window's parts fill their menus (MenuOf). Each menu's
    // Alt letter is one that no action's Alt key takes: Qt runs neither of
    // two that share one.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QMenu* build = menuBar()->addMenu(QStringLiteral("Buil&d"));
    QMenu* output = menuBar()->addMenu(QStringLiteral("O&utput"));
    QMenu* insert = menuBar()->addMenu(QStringLiteral("Inse&rt"));
    QMenu* modules = menuBar()->addMenu(QStringLiteral("&Modules"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    const std::pair<QMenu*, const char*> names[] = {{file, "mnuFile"},       {edit, "mnuEdit"},
                                                    {build, "mnuBuild"},     {output, "mnuOutput"},
                                                    {insert, "mnuInsert"},   {modules, "mnuModules"},
                                                    {help, "mnuHelp"}};
    for (const auto& [bar, name] : names)
        bar->setObjectName(QLatin1String(name));
    for (const char* name : {"actNew", "actNewWizard", "actNewLibrary", "actOpen", "actOpenAll", "actReopen", "actSave",
                             "actSaveAs", "actRename"})
        file->addAction(Action(QLatin1String(name)));
    QMenu* tabs = file->addMenu(QStringLiteral("Tabs"));
    tabs->setObjectName(QStringLiteral("mnuTabs"));
    for (const char* name : {"actTabAdd", "actTabVersion", "actTabDel", "actTabNext", "actTabPrev"})
        tabs->addAction(Action(QLatin1String(name)));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("actPrintScript")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("actExit")));
    for (const char* name : {"actValidate", "actValBuild", "actBuild", "actBuildCard", "actBuildPreVisual",
                             "actBuildMax", "actStop", "actRangeAll", "actAutoBuild", "actPartial"})
        build->addAction(Action(QLatin1String(name)));
    build->addSeparator();
    for (const char* name : {"actSelectStorage1", "actSelectStorage2"})
        build->addAction(Action(QLatin1String(name)));
    for (const char* name : {"actPrint", "actCreatePDF", "actSaveImg", "actSaveImgMT", "actCreateGIF", "actCreateTIFF",
                             "actConvertPDF", "actStoreSave", "actStoreLoad", "actBatchStd", "actBatchStdAsync",
                             "actBatchPDF", "actBatchPDFAsync"})
        output->addAction(Action(QLatin1String(name)));
    WireSetupActions(*this);
    WireScriptListActions(*this);
    WireLinkedDataActions(*this);
    // Last: it reads the key files, which may name any action above.
    WireInsertActions(*this);
    LayoutSidePanel();
}

void TfrmMain::ApplyPanelModes()
{
    auto* splitter = qobject_cast<QSplitter*>(centralWidget());
    QWidget* custom = findChild<QWidget*>(QStringLiteral("pnCustom"));
    if (!splitter)
        return;
    // 0 at the left (after the side panel), 1 at the right, 2 hidden; the
    // snippet panel outside the tag panel on either side.
    struct TPanel {
        QWidget* Panel;
        int Mode;
        int Width;
    };
    const TPanel panels[] = {{custom, m_window.CustomPanel, m_window.PanelCustomWidth},
                             {pnTag, m_window.TagPanel, m_window.PanelTagWidth}};
    int at = splitter->indexOf(pnLeft) + 1;
    for (const TPanel& p : panels)
        if (p.Panel && p.Mode == 0)
            splitter->insertWidget(at++, p.Panel);
    for (auto it = std::rbegin(panels); it != std::rend(panels); ++it)
        if (it->Panel && it->Mode == 1)
            splitter->addWidget(it->Panel);
    for (const TPanel& p : panels) {
        if (!p.Panel)
            continue;
        p.Panel->setVisible(p.Mode == 0 || p.Mode == 1);
        splitter->setStretchFactor(splitter->indexOf(p.Panel), 0);
    }
    // The widths, once the splitter has its own: what a panel gains or
    // loses the editor's column gives or takes.
    QList<int> sizes = splitter->sizes();
    QWidget* column = pcEdit;
    while (column && column->parentWidget() != splitter)
        column = column->parentWidget();
    const int centre = column ? splitter->indexOf(column) : -1;
    int total = 0;
    for (const int size : sizes)
        total += size;
    if (total <= 0 || centre < 0)
        return;
    for (const TPanel& p : panels) {
        const int index = p.Panel ? splitter->indexOf(p.Panel) : -1;
        if (index < 0 || !p.Panel->isVisibleTo(this))
            continue;
        const int width = qMax(p.Panel->minimumWidth(), p.Width);
        sizes[centre] -= width - sizes[index];
        sizes[index] = width;
    }
    // A window too narrow for them all keeps the editor's least width.
    sizes[centre] = qMax(sizes[centre], column->minimumSizeHint().width());
    splitter->setSizes(sizes);
}

void TfrmMain::KeepPanelWidths()
{
    if (QWidget* custom = findChild<QWidget*>(QStringLiteral("pnCustom")); custom && custom->isVisible())
        m_window.PanelCustomWidth = custom->width();
    if (pnTag->isVisible())
        m_window.PanelTagWidth = pnTag->width();
}

void TfrmMain::ApplyEditorColors()
{
    // The log and the tag list take the editor's text and background.
    for (QWidget* widget : {static_cast<QWidget*>(meLog), static_cast<QWidget*>(&m_cardPreview->TagList())}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, ToQColor(TColor(m_window.Colors[0])));
        palette.setColor(QPalette::Base, ToQColor(TColor(m_window.Colors[1])));
        widget->setPalette(palette);
    }
}

void TfrmMain::LayoutSidePanel()
{
    for (const TSideButton& entry : m_sideButtons)
        entry.Button->setGeometry(SideButtonGeometry(entry.Row, entry.Layout, pnLeft->width(), pnLeft->height()));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnLeft && event->type() == QEvent::Resize)
        LayoutSidePanel();
    // The tab row: the middle button closes the tab under the mouse (beside
    // every tab nothing happens), the right one pops up the tab menu. The
    // left button drags (the tab bar moves its tabs itself).
    if (watched == pcEdit->tabBar() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = pcEdit->tabBar()->tabAt(mouse->position().toPoint());
        if (mouse->button() == Qt::MiddleButton) {
            if (index >= 0) {
                pcEdit->setCurrentIndex(index);
                CloseCurrentTab();
            }
            return true;
        }
        if (mouse->button() == Qt::RightButton) {
            popTab->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayoutSidePanel();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The panels' widths need the splitter's own width, which it has now.
    if (!m_panelsSized) {
        m_panelsSized = true;
        ApplyPanelModes();
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Every modified script is asked about, also after a refusal.
    bool close = true;
    if (!m_hidden) {
        for (TScriptTab* tab : m_tabs) {
            pcEdit->setCurrentWidget(tab);
            if (!ConfirmSave(true, true))
                close = false;
        }
    }
    if (close) {
        // The deck windows' buttons as the user leaves them: the
        // application then closes the windows that are still open.
        if (!m_hidden && !m_batchRun)
            KeepPanelButtons();
        event->accept();
    } else {
        event->ignore();
    }
}

TBatchOutcome TfrmMain::ProcessCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return {};
    const TCommandLine line = ParseCommandLine(arguments);
    m_batchRun = m_batchRun || line.Batch || line.Hide;
    dbiCard->clear();
    const TBatchOutcome outcome = RunCommandLine(line, Session());
    if (!outcome.Error.isEmpty() && !outcome.Close && !m_hidden)
        Log().Add(outcome.Error);
    // A script opened in the window from the command line is a recent one
    // as a script opened from the menu is.
    const QString opened = Session().Deck().Script().FileName;
    if (!outcome.Close && !m_hidden && !opened.isEmpty() && !line.ScriptFile.isEmpty())
        AddRecentFile(opened);
    pcEditChange();
    UpdateDeckActions();
    if (!outcome.Close)
        ShowCard(1);
    return outcome;
}

QString TfrmMain::EditorText() const
{
    return Editor().text();
}

void TfrmMain::SetEditorText(const QString& text)
{
    CurrentTab().ShowText(text);
}

QString TfrmMain::StartText() const
{
    return edStart->text();
}

QString TfrmMain::EndText() const
{
    return edEnd->text();
}

bool TfrmMain::PartialOn() const
{
    return chkPartial->isChecked();
}

int TfrmMain::CaretLine() const
{
    int line = 0;
    int index = 0;
    Editor().getCursorPosition(&line, &index);
    return line + 1;
}

void TfrmMain::SetRangeBoxes(int start, int end)
{
    edStart->setText(QString::number(start));
    edEnd->setText(QString::number(end));
}

void TfrmMain::SetUserRange(int start, int end)
{
    SetRangeBoxes(start, end);
    TakeUserRange();
}

void TfrmMain::TakeUserRange()
{
    // A box that holds a whole number gives it; an emptied box none; any
    // other text leaves the deck's number as it was.
    TDeckWindow& window = Session().Deck().Window;
    const auto take = [](const QLineEdit* box, int& field) {
        const QString text = box->text().trimmed();
        bool whole = false;
        const int value = text.toInt(&whole);
        if (text.isEmpty())
            field = 0;
        else if (whole)
            field = value;
    };
    take(edStart, window.UserRangeStart);
    take(edEnd, window.UserRangeEnd);
}

bool TfrmMain::UserRange() const
{
    const TDeck* deck = CurrentDeck();
    return deck && (deck->Window.UserRangeStart != 0 || deck->Window.UserRangeEnd != 0);
}

void TfrmMain::ShowDeckRange()
{
    // The range the user typed for this deck, or its last build's; nothing
    // for a deck not built yet.
    const TDeck& deck = Session().Deck();
    const auto text = [](int typed, int built) {
        const int card = typed != 0 ? typed : built;
        return card > 0 ? QString::number(card) : QString();
    };
    edStart->setText(text(deck.Window.UserRangeStart, deck.Run.BuildRangeStart));
    edEnd->setText(text(deck.Window.UserRangeEnd, deck.Run.BuildRangeEnd));
}

void TfrmMain::ShowCard(int card)
{
    if (!chkPreview->isChecked())
        return;
    if (m_tabs.isEmpty())
        return;
    WireCardPreview();
    m_cardPreview->ShowCard(card);
}

int TfrmMain::ShownCard() const
{
    const TDeck* deck = CurrentDeck();
    return deck ? qMax(1, deck->CardStore.CardNumber()) : 1;
}

void TfrmMain::AddSeedLine(const QString& line)
{
    {
        QMutexLocker lock(&m_seedLock);
        m_seedLines.append(line);
        if (m_seedLines.size() > kSeedLinesKept)
            m_seedLines.remove(0, m_seedLines.size() - kSeedLinesKept);
    }
    // Shown by the window's own thread, once for the seeds that came
    // together (a SEEDRANGE draws one for each card).
    if (m_seedsPending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_seedsPending = false;
            if (m_cardPreview)
                m_cardPreview->LogWindow().RefreshSeeds();
        },
        Qt::QueuedConnection);
}

QString TfrmMain::SeedText() const
{
    QMutexLocker lock(&m_seedLock);
    return m_seedLines.join(QLatin1Char('\n'));
}

void TfrmMain::ShowZipProgress(bool show)
{
    for (QProgressBar* meter : {pbZipArchive, pbZipItem}) {
        // The packing tells no steps: the meters run while it works.
        meter->setRange(0, 0);
        meter->setMaximumHeight(qMax(20, dbiCard->height() - 20));
        meter->setVisible(show && !m_hidden);
    }
    if (show)
        QCoreApplication::processEvents();
}

void TfrmMain::UpdateDeckActions()
{
    if (m_tabs.isEmpty())
        return;
    const TDeck& deck = Session().Deck();
    Action(QStringLiteral("actSave"))->setEnabled(deck.Window.SaveEnabled || deck.Script().FileName.isEmpty());
    Action(QStringLiteral("actBuild"))->setEnabled(deck.Window.Validated);
    for (const char* name : {"actPrint", "actStoreSave", "actModTGC", "actModTTS"})
        if (QAction* action = Action(QLatin1String(name)))
            action->setEnabled(deck.Run.Built);
    btnComp->setChecked(m_deckCompareOn);
    if (TLinkedData* linked = LinkedDataOf(*this))
        linked->DeckChanged();
}

bool TfrmMain::AutoBuildOn() const
{
    return chkAutoBuild->isChecked();
}

void TfrmMain::SetDeckCompare(bool on)
{
    m_deckCompareOn = on;
    btnComp->setChecked(on);
    m_deckCompare->ClearViews();
    if (!on) {
        m_deckCompare->hide();
        return;
    }
    // One column per open deck, in the order of the deck list.
    for (TScriptTab* tab : m_tabs) {
        TDeck& deck = tab->Session().Deck();
        const double ratio
            = deck.Script().CardWidthPx > 0 ? double(deck.Script().CardHeightPx) / deck.Script().CardWidthPx : 1.0;
        m_deckCompare->AddView(deck.CardStore, ratio);
    }
    if (!m_hidden)
        m_deckCompare->show();
}

void TfrmMain::SetBusy(bool busy, bool cancellable)
{
    pnLeft->setEnabled(!busy);
    // The decks stay where they are while one is built: no tab closes or
    // changes under the build.
    m_busy = busy;
    pcEdit->tabBar()->setEnabled(!busy);
    for (const char* name : {"actTabAdd", "actTabDel", "actTabNext", "actTabPrev", "actTabVersion"})
        Action(QLatin1String(name))->setEnabled(!busy);
    edStart->setEnabled(!busy);
    edEnd->setEnabled(!busy);
    // The build's progress on the status bar, for the window's own builds.
    if (m_settings.InstanceId.isEmpty())
        m_taskbar.SetTaskbarState(busy ? 2 : 0);
    if (!m_singleCard) {
        btnCancel->setVisible(busy && cancellable);
        Action(QStringLiteral("actStop"))->setVisible(busy && cancellable);
    }
    Session().Deck().Run.Building = cancellable;
}
