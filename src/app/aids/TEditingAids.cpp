/*
 * Runs the script editor's commands and keeps the panels about the caret line up to date. The
 * constructor makes the panels, then the tool windows, then the actions, because later steps use
 * what earlier ones made. A text command reads the editor, lets a toolkit function compute the
 * result and writes it back as one undo step. UpdateHintAndPreview finds the caret line's
 * directive and stores it in m_lastDirective, on which EditFlags and ParameterDefaults depend.
 * Commands on the text start with CurrentEditor() and do nothing when it is null.
 */
#include "app/aids/TEditingAids.h"

#include "app/MainWindowSettings.h"
#include "app/TfrmMain.h"
#include "app/aids/EditorAccess.h"
#include "app/aids/TDataPreview.h"
#include "app/aids/TFindBars.h"
#include "app/aids/THintPanels.h"
#include "app/aids/TSyntaxBar.h"
#include "app/aids/TfrmExpression.h"
#include "app/aids/TfrmGoto.h"
#include "app/aids/TfrmGotoCard.h"
#include "app/aids/TfrmHelp.h"
#include "app/aids/TfrmPlaceholders.h"
#include "app/aids/TfrmPreviewRect.h"
#include "app/aids/TfrmRenderings.h"
#include "app/editor/TScriptEditor.h"
#include "app/insert/WizardCalls.h"
#include "deck/TDeck.h"
#include "deck/THintView.h"
#include "platform/AppPaths.h"
#include "platform/PictureFiles.h"
#include "run/ScriptSession.h"
#include "shell/TLog.h"
#include "toolkit/Catalogue.h"
#include "toolkit/HelpTexts.h"
#include "toolkit/ScriptSearch.h"
#include "toolkit/SyntaxHint.h"
#include "toolkit/TextFile.h"
#include "toolkit/ValueChecks.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The host's hint panel, forwarding to the panels above the editor while
// they exist.
class TAidsHintView : public THintView {
public:
    explicit TAidsHintView(THintPanels* panels) : m_panels(panels) {}
    bool HintWanted(int n) const override { return m_panels && m_panels->HintWanted(n); }
    void ShowHintPanel(int n) override
    {
        if (m_panels)
            m_panels->ShowHintPanel(n);
    }

private:
    // The host holds this view while the panels belong to the window. The QPointer turns null when
    // the panels are destroyed, and later calls then do nothing.
    QPointer<THintPanels> m_panels;
};

// Passes the host's calls for the render list on to its window. Once that window is gone the calls
// are dropped and Add answers -1.
class TAidsRenderingsView : public TRenderingsView {
public:
    explicit TAidsRenderingsView(TfrmRenderings* window) : m_window(window) {}
    void Show() override
    {
        if (m_window)
            m_window->Show();
    }
    void Hide() override
    {
        if (m_window)
            m_window->Hide();
    }
    void Clear() override
    {
        if (m_window)
            m_window->Clear();
    }
    int Add(const QString& caption) override { return m_window ? m_window->Add(caption) : -1; }
    void Select(int index) override
    {
        if (m_window)
            m_window->Select(index);
    }

private:
    QPointer<TfrmRenderings> m_window;
};

// The same forwarding for the placeholder window, with calls dropped after the window has been
// destroyed.
class TAidsPlaceholdersView : public TPlaceholdersView {
public:
    explicit TAidsPlaceholdersView(TfrmPlaceholders* window) : m_window(window) {}
    void Hide() override
    {
        if (m_window)
            m_window->Hide();
    }
    void ShowPlaceholders(TDeck* deck, const QStringList& names) override
    {
        if (m_window)
            m_window->ShowPlaceholders(deck, names);
    }

private:
    QPointer<TfrmPlaceholders> m_window;
};

// The name of a directive line: the text before "=", trimmed, upper-cased.
QString AidsLineName(const QString& line)
{
    // "Box = 1,2" gives "BOX"; a line without "=" gives its whole text. Trimming also removes a
    // "\r" left at the end of a line.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return (equals < 0 ? line : line.left(equals)).trimmed().toUpper();
}

} // namespace

// EditorArea and LogMemo must be set. Settings may be null: hints, colours and pane widths then
// stay at their defaults and nothing is stored.
TEditingAids::TEditingAids(TfrmMain& window, const TPlaces& places)
    : QObject(&window), m_window(window), m_settings(places.Settings), m_hidden(places.Hidden),
      m_logMemo(places.LogMemo)
{
    setObjectName(QStringLiteral("EditingAids"));
    CreatePanels(places);
    CreateToolWindows();
    CreateActions();
    // Every tab's editor reports its key-ups and clicks once it is current.
    connect(&m_window.TabWidget(), &QTabWidget::currentChanged, this, [this] {
        if (QsciScintilla* editor = CurrentEditor())
            WireEditor(editor);
        UpdateHintAndPreview();
    });
    // currentChanged does not come for the tab that is already current, so its editor is wired
    // here.
    if (QsciScintilla* editor = CurrentEditor())
        WireEditor(editor);
    if (m_hints->HintWanted(1))
        m_hints->ShowHintPanel(1);
}

// Defaulted here, where the includes make the window types complete; deleting the windows held by
// unique_ptr requires that.
TEditingAids::~TEditingAids() = default;

void TEditingAids::CreatePanels(const TPlaces& places)
{
    // The editor area: hint panels above the tabs, the bars under them.
    QWidget* area = places.EditorArea;
    // The parent has to be looked up now, because the area loses it when the column takes its
    // place.
    auto* splitter = qobject_cast<QSplitter*>(area->parentWidget());
    auto* column = new QWidget();
    column->setObjectName(QStringLiteral("pnEditorColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // replaceWidget gives the column the area's slot and size and leaves the area without a
    // parent; the column's layout adopts it a few lines below.
    if (splitter)
        splitter->replaceWidget(splitter->indexOf(area), column);
    m_hints = new THintPanels(column);
    layout->addWidget(m_hints);
    layout->addWidget(area, 1);
    // A widget is hidden when its parent changes, so the area has to be shown again.
    area->show();
    m_find = new TFindBars(column);
    m_find->hide();
    layout->addWidget(m_find);
    m_syntaxBar = new TSyntaxBar(column);
    layout->addWidget(m_syntaxBar);
    if (m_settings) {
        // The stored log is loaded before the callback is set, so that loading it is not reported
        // back as a change.
        m_hints->SetHintsLog(m_settings->HintsLog);
        m_hints->HintsLogChanged = [this](const QString& log) { m_settings->HintsLog = log; };
    }
    connect(&m_syntaxBar->LogButton(), &QPushButton::clicked, this, [this] {
        // Tested at the click and not when connecting, because the main window sets ShowLogWindow
        // only after this object has been constructed.
        if (ShowLogWindow)
            ShowLogWindow();
    });

    // The log: the "Label error" button over it, the data preview at its right.
    QPlainTextEdit* memo = places.LogMemo;
    if (memo->objectName().isEmpty())
        memo->setObjectName(QStringLiteral("meLog"));
    QWidget* logPanel = memo->parentWidget();
    // With a layout, memo and preview share a new splitter in the memo's old place. Without one,
    // the preview is only made a child of the log panel and there is no "Label error" button.
    if (QLayout* logLayout = logPanel->layout()) {
        auto* row = new QSplitter(Qt::Horizontal, logPanel);
        row->setObjectName(QStringLiteral("spLogPreview"));
        // The layout hands back the memo's old item to be freed.
        delete logLayout->replaceWidget(memo, row);
        row->addWidget(memo);
        m_preview = new TDataPreview(row);
        row->addWidget(m_preview);
        m_labelError = new QPushButton(QStringLiteral("Label error"), logPanel);
        m_labelError->setObjectName(QStringLiteral("btnLabelError"));
        // Stays disabled until the action "actSearch_labellErr", made in CreateActions, is
        // enabled; the button follows that action's state.
        m_labelError->setEnabled(false);
        if (auto* box = qobject_cast<QVBoxLayout*>(logLayout))
            box->insertWidget(0, m_labelError, 0, Qt::AlignLeft);
    } else {
        m_preview = new TDataPreview(logPanel);
    }
    // Uses m_hints, m_preview and m_syntaxBar, so it must come after all three have been made.
    ApplySettings();
    if (m_settings) {
        // The panes' shares of the log panel's width, as the settings keep them.
        const int memo = qBound(1, m_settings->WidMemPreview, 90);
        const int image = qBound(1, m_settings->WidImgPreview, 90);
        const int flags = qBound(1, m_settings->WidClbPreview, 90);
        if (auto* row = qobject_cast<QSplitter*>(m_preview->parentWidget())) {
            // Shares of 20, 15 and 10 leave 55 for the log against 45 for the preview. If the
            // three add up to 100 or more, the log still gets 1.
            row->setStretchFactor(0, qMax(1, 100 - memo - image - flags));
            row->setStretchFactor(1, memo + image + flags);
        }
        QSplitter& panes = m_preview->Splitter();
        // The indexes follow the order in which TDataPreview makes its panes: list, picture, memo.
        panes.setStretchFactor(0, flags);
        panes.setStretchFactor(1, image);
        panes.setStretchFactor(2, memo);
        // A pane the user sizes keeps its share for the next start.
        connect(&panes, &QSplitter::splitterMoved, this, [this, logPanel] {
            const QList<int> sizes = m_preview->Splitter().sizes();
            // The shares are percentages of the whole log panel, not of the preview: a pane of 150
            // pixels in a panel of 600 is stored as 25. The lower limit of 1 prevents a division
            // by zero.
            const int total = qMax(1, logPanel->width());
            if (sizes.size() == 3) {
                // A hidden or collapsed pane has size 0; it keeps the share stored earlier instead
                // of dropping to 1.
                if (sizes[0] > 0)
                    m_settings->WidClbPreview = qBound(1, sizes[0] * 100 / total, 90);
                if (sizes[1] > 0)
                    m_settings->WidImgPreview = qBound(1, sizes[1] * 100 / total, 90);
                if (sizes[2] > 0)
                    m_settings->WidMemPreview = qBound(1, sizes[2] * 100 / total, 90);
            }
        });
    }
    connect(m_preview, &TDataPreview::flagsEdited, this, [this](const QString& letters) { EditFlags(letters, false); });
    connect(m_preview, &TDataPreview::flagsEditedEverywhere, this,
            [this](const QString& letters) { EditFlags(letters, true); });
    // Mouse events of the log arrive at its viewport, so the filter for the double click has to
    // sit there.
    m_logMemo->viewport()->installEventFilter(this);
    m_window.statusBar()->installEventFilter(this);

    // A function and not a pointer, because the current editor changes with the tab.
    m_find->Editor = [this] { return CurrentEditor(); };
    m_find->Message = [this](const QString& text) { Message(text); };
}

void TEditingAids::CreateToolWindows()
{
    m_help = std::make_unique<TfrmHelp>();
    m_help->Message = [this](const QString& text) { Message(text); };
    m_renderings = std::make_unique<TfrmRenderings>();
    // Puts one render entry into effect without building: its first and last card go into the
    // range boxes and its range into the deck. An index outside the script's entries is ignored.
    m_renderings->ApplyLine = [this](int index) {
        TDeck& deck = m_window.Session().Deck();
        if (index < 0 || index >= deck.Script().RenderEntries.Count())
            return;
        const auto [first, last] = deck.Script().RenderEntryCards(index);
        m_window.SetRangeBoxes(first, last);
        deck.SetRenderRange(deck.Script().RenderEntryRange(index));
    };
    m_renderings->BuildLine = [this](int index) {
        if (QAction* validate = m_window.Action(QStringLiteral("actValidate")))
            validate->trigger();
        TDeck& deck = m_window.Session().Deck();
        // Checked after the validation and not before it, so that the test sees the entries as the
        // validation left them. The index has to exist both in the window's list and in the
        // script.
        if (index < 0 || index >= m_renderings->Captions().size() || index >= deck.Script().RenderEntries.Count())
            return;
        m_renderings->Select(index);
        // Must come before the build, which is to run with this line's range.
        m_renderings->ApplyLine(index);
        if (QAction* build = m_window.Action(QStringLiteral("actBuild")); build && build->isEnabled())
            build->trigger();
        // The card to show is taken from the window's start text after the build. Text that is not
        // a whole number leaves the shown card as it is.
        bool whole = false;
        const int card = m_window.StartText().trimmed().toInt(&whole);
        if (whole)
            m_window.ShowCard(card);
    };
    m_placeholders = std::make_unique<TfrmPlaceholders>();
    m_placeholders->Message = [this](const QString& text) { Message(text); };
    m_placeholders->ChooseImage = [this](const QString& filter) {
        // "Name|patterns" turned into Qt's "Name" form, the patterns in it.
        const QString name = filter.section(QLatin1Char('|'), 0, 0);
        // "Images|*.png;*.jpg" becomes "Images (*.png *.jpg)". A name that already contains a
        // parenthesis is used alone, with its semicolons turned into spaces, and the part after
        // the bar is dropped.
        QString qtFilter = name;
        if (!name.contains(QLatin1Char('(')))
            qtFilter += QStringLiteral(" (") + filter.section(QLatin1Char('|'), 1).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
        else
            qtFilter.replace(QLatin1Char(';'), QLatin1Char(' '));
        return QFileDialog::getOpenFileName(&m_window, QStringLiteral("Select image"), QString(), qtFilter);
    };
    // A hidden window gives the host none of these views. The views do not own the panels and
    // windows they are given.
    if (!m_hidden) {
        THost& host = m_window.Session().Host();
        host.InstallWindow<THintView>(std::make_unique<TAidsHintView>(m_hints));
        host.InstallWindow<TRenderingsView>(std::make_unique<TAidsRenderingsView>(m_renderings.get()));
        host.InstallWindow<TPlaceholdersView>(std::make_unique<TAidsPlaceholdersView>(m_placeholders.get()));
    }
}

// Finds the window's action of that name or makes it. An action that exists already keeps its
// object and caption, so menus and buttons that hold it go on working; it only gains the key, the
// enabled state and the slot. A second call with the same name and slot would connect the slot
// twice, and one trigger would then run the command twice.
QAction* TEditingAids::Command(const char* name, const QString& caption, const QKeySequence& key,
                               void (TEditingAids::*slot)())
{
    QAction* action = m_window.Action(QLatin1String(name));
    if (!action) {
        action = new QAction(caption, &m_window);
        action->setObjectName(QLatin1String(name));
        m_window.addAction(action);
    }
    // An empty key leaves a reused action with the shortcut it has.
    if (!key.isEmpty())
        action->setShortcut(key);
    // A reused action may have been disabled before its command was connected.
    action->setEnabled(true);
    // Without a slot the caller connects the action itself, as is done where the handler takes an
    // argument or belongs to another object.
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

void TEditingAids::CreateActions()
{
    using K = QKeySequence;
    QMenu* edit = m_window.MenuOf(QStringLiteral("mnuEdit"));
    // Makes or finds the action, puts it at the end of the Edit menu and returns it, so that a
    // tool tip can be set in the same statement. The order of the calls is the order in the menu.
    const auto add = [&](const char* name, const char* caption, const K& key, void (TEditingAids::*slot)()) {
        QAction* action = Command(name, QString::fromLatin1(caption), key, slot);
        edit->addAction(action);
        return action;
    };
    add("actEditorUndo", "Undo", K(Qt::CTRL | Qt::Key_M), nullptr);
    // Connected through a lambda because undo() belongs to the editor that is current at the time
    // of the trigger, not to one known now.
    connect(m_window.Action(QStringLiteral("actEditorUndo")), &QAction::triggered, this, [this] {
        if (QsciScintilla* editor = CurrentEditor())
            editor->undo();
    });
    add("actEditorRedo", "Redo", K(Qt::CTRL | Qt::SHIFT | Qt::Key_M), nullptr);
    connect(m_window.Action(QStringLiteral("actEditorRedo")), &QAction::triggered, this, [this] {
        if (QsciScintilla* editor = CurrentEditor())
            editor->redo();
    });
    edit->addSeparator();
    add("actCommentAdd", "Add", K(Qt::CTRL | Qt::Key_R), &TEditingAids::CommentAdd)->setToolTip(QStringLiteral("Add comment"));
    add("actCommentRem", "Rem", K(Qt::CTRL | Qt::Key_U), &TEditingAids::CommentRemove)
        ->setToolTip(QStringLiteral("Remove comment"));
    add("actCommentToggle", "Com", K(Qt::CTRL | Qt::Key_Q), &TEditingAids::CommentToggle)
        ->setToolTip(QStringLiteral("Toggle comment"));
    add("actDuplicateLine", "Duplicate line/block", K(Qt::CTRL | Qt::SHIFT | Qt::Key_D), &TEditingAids::DuplicateLine);
    add("actDeleteLine", "Delete line/block", K(Qt::CTRL | Qt::Key_Y), &TEditingAids::DeleteLine);
    add("actCaseChange", "Case change", K(Qt::SHIFT | Qt::Key_F3), &TEditingAids::CaseChange);
    add("actAutoIndAdd", "Indent.", K(), &TEditingAids::ReIndent)->setToolTip(QStringLiteral("Indent the script"));
    add("actAutoIndRem", "No ind.", K(), nullptr)->setToolTip(QStringLiteral("Remove the indentation"));
    // RemoveIndent returns a bool and so does not fit the slot type Command takes; the lambda
    // drops the result.
    connect(m_window.Action(QStringLiteral("actAutoIndRem")), &QAction::triggered, this, [this] { RemoveIndent(); });
    add("actAutoPara", "Parameter defaults", K(Qt::CTRL | Qt::Key_F12), nullptr);
    // Both commands run the same method; only the flag differs, true for the one with Shift.
    connect(m_window.Action(QStringLiteral("actAutoPara")), &QAction::triggered, this, [this] { ParameterDefaults(false); });
    add("actAutoParaFull", "All parameter defaults", K(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), nullptr);
    connect(m_window.Action(QStringLiteral("actAutoParaFull")), &QAction::triggered, this,
            [this] { ParameterDefaults(true); });
    add("actFontNext", "Font next", K(Qt::Key_F11), nullptr);
    connect(m_window.Action(QStringLiteral("actFontNext")), &QAction::triggered, this, [this] { CycleFont(true); });
    add("actFontPrevious", "Font previous", K(Qt::CTRL | Qt::Key_F11), nullptr);
    connect(m_window.Action(QStringLiteral("actFontPrevious")), &QAction::triggered, this, [this] { CycleFont(false); });
    add("actModify", "(F2)", K(Qt::Key_F2), nullptr)->setToolTip(QStringLiteral("Modify the line with the wizard"));
    connect(m_window.Action(QStringLiteral("actModify")), &QAction::triggered, this, [this] { ModifyLine(false); });
    // F3 stands in the Modules menu with the visual editor.
    connect(Command("actVisualKey", QStringLiteral("Visual Editor"), K(Qt::Key_F3), nullptr), &QAction::triggered, this,
            [this] { ModifyLine(true); });

    // Search and go to, in the Edit menu.
    edit->addSeparator();
    QMenu* search = edit;
    const auto addSearch = [&](const char* name, const char* caption, const K& key) {
        QAction* action = Command(name, QString::fromLatin1(caption), key, nullptr);
        search->addAction(action);
        return action;
    };
    connect(addSearch("actSearch", "Find", K(Qt::CTRL | Qt::Key_F)), &QAction::triggered, m_find, &TFindBars::Find);
    connect(addSearch("actReplace", "rpl", K(Qt::CTRL | Qt::Key_H)), &QAction::triggered, m_find, &TFindBars::Replace);
    m_window.Action(QStringLiteral("actReplace"))->setToolTip(QStringLiteral("Replace"));
    QAction* next = addSearch("actSearch_Next", "Next (Ctrl+L)", K(Qt::CTRL | Qt::Key_L));
    QAction* previous = addSearch("actSearch_Prev", "Prev (Ctrl+P)", K(Qt::CTRL | Qt::Key_P));
    // Close and the three replace actions are handed to the find bars without a place in the menu,
    // so they are made with Command and not with addSearch.
    QAction* close = Command("actSearch_Close", QStringLiteral("Close"), K(), nullptr);
    QAction* replaceNext = Command("actReplace_Next", QStringLiteral("Replace"), K(), nullptr);
    QAction* replaceAll = Command("actReplace_All", QStringLiteral("Replace all"), K(), nullptr);
    QAction* replaceAllSel = Command("actReplace_AllSel", QStringLiteral("Repl. all sel."), K(), nullptr);
    connect(next, &QAction::triggered, m_find, &TFindBars::Next);
    connect(previous, &QAction::triggered, m_find, &TFindBars::Previous);
    connect(close, &QAction::triggered, m_find, &TFindBars::Close);
    connect(replaceNext, &QAction::triggered, m_find, &TFindBars::ReplaceNext);
    connect(replaceAll, &QAction::triggered, m_find, &TFindBars::ReplaceAll);
    connect(replaceAllSel, &QAction::triggered, m_find, &TFindBars::ReplaceAllInSelection);
    m_find->SetActions(next, previous, close, replaceNext, replaceAll, replaceAllSel);
    addSearch("actGoto", "Go to line", K(Qt::CTRL | Qt::Key_G));
    connect(m_window.Action(QStringLiteral("actGoto")), &QAction::triggered, this, &TEditingAids::GoToLine);
    // The ten bookmarks: Ctrl+digit jumps to one, Ctrl+Shift+digit sets it
    // on the caret (or takes it away there).
    QMenu* bookmarks = edit->addMenu(QStringLiteral("Bookmarks"));
    bookmarks->setObjectName(QStringLiteral("mnuBookmarks"));
    static const Qt::Key digits[] = {Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4,
                                     Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
    // digits has ten entries, so BookmarkCount must not exceed 10. Each lambda copies n and so
    // keeps its own number; a reference would outlive the loop variable.
    for (int n = 0; n < TScriptEditor::BookmarkCount; ++n) {
        const QString number = QString::number(n);
        QAction* go = Command(("actGotoBookmark" + number).toLatin1().constData(), QStringLiteral("Go to bookmark ") + number,
                              K(Qt::CTRL | digits[n]), nullptr);
        connect(go, &QAction::triggered, this, [this, n] {
            // qobject_cast gives null both for a missing editor and for one of another class, so a
            // single test covers the two cases.
            if (auto* editor = qobject_cast<TScriptEditor*>(CurrentEditor()))
                editor->GoToBookmark(n);
        });
        bookmarks->addAction(go);
    }
    bookmarks->addSeparator();
    for (int n = 0; n < TScriptEditor::BookmarkCount; ++n) {
        const QString number = QString::number(n);
        QAction* set = Command(("actSetBookmark" + number).toLatin1().constData(), QStringLiteral("Set bookmark ") + number,
                               K(Qt::CTRL | Qt::SHIFT | digits[n]), nullptr);
        connect(set, &QAction::triggered, this, [this, n] {
            if (auto* editor = qobject_cast<TScriptEditor*>(CurrentEditor()))
                editor->ToggleBookmark(n);
        });
        bookmarks->addAction(set);
    }
    QAction* labelError = Command("actSearch_labellErr", QStringLiteral("Label error"), K(), &TEditingAids::LabelError);
    labelError->setEnabled(false);
    // The button triggers the action and the action's enabled state is copied back to the button.
    // Code that switches the command on or off must therefore do it on the action.
    connect(m_labelError, &QPushButton::clicked, labelError, &QAction::trigger);
    connect(labelError, &QAction::changed, m_labelError, [this, labelError] { m_labelError->setEnabled(labelError->isEnabled()); });
    // If the window already has this action it is left alone, with no second handler connected to
    // it.
    if (!m_window.Action(QStringLiteral("actGotoCard"))) {
        addSearch("actGotoCard", "Go to card", K(Qt::Key_F6));
        connect(m_window.Action(QStringLiteral("actGotoCard")), &QAction::triggered, this, &TEditingAids::GoToCard);
    }

    edit->addSeparator();
    edit->addAction(m_window.Action(QStringLiteral("actSetup")));
    QMenu* help = m_window.MenuOf(QStringLiteral("mnuHelp"));
    help->addAction(Command("actHelp", QStringLiteral("Help (F1)"), K(Qt::Key_F1), &TEditingAids::HelpOfLine));
    help->addAction(Command("actReference", QStringLiteral("Open reference"), K(Qt::Key_F12),
                            &TEditingAids::OpenReference));
    QAction* renderList = Command("actRenderList", QStringLiteral("Render list"), K(), nullptr);
    connect(renderList, &QAction::triggered, this, [this] { m_renderings->show(); });
    QAction* placeholders = Command("actPlaceholders", QStringLiteral("Placeholders"), K(), nullptr);
    connect(placeholders, &QAction::triggered, this, [this] { m_placeholders->show(); });
    QAction* pad = Command("actPreviewRectPad", QStringLiteral("Preview rectangle pad"), K(), nullptr);
    // m_previewRect is created further down in this method. The lambda reads the member when it is
    // triggered, by which time the pad exists.
    connect(pad, &QAction::triggered, this, [this] { m_previewRect->show(); });
    help->addAction(renderList);
    help->addAction(placeholders);
    help->addAction(pad);
    help->addSeparator();
    help->addAction(m_window.Action(QStringLiteral("actInfo")));

    // The pad runs the card preview's actions.
    QList<QAction*> padActions;
    for (const char* name : {"actPreviewMoveUp", "actPreviewMoveDown", "actPreviewMoveLeft", "actPreviewMoveRight",
                             "actPreviewEnlargeWidth", "actPreviewEnlargeHeight", "actPreviewReduceWidth",
                             "actPreviewReduceHeight", "actPreviewSwitchPerc"}) {
        QAction* action = m_window.Action(QLatin1String(name));
        // An action that is missing is made without a handler, its caption the name less "act",
        // such as "PreviewMoveUp". The pad thus gets nine actions in this fixed order in either
        // case.
        if (!action)
            action = Command(name, QLatin1String(name).mid(3), K(), nullptr);
        padActions << action;
    }
    m_previewRect = std::make_unique<TfrmPreviewRect>(padActions);

    // The right button on the side panel's Add and Rem buttons works on
    // every line of the caret line's name.
    for (const char* name : {"btnCommentAdd", "btnCommentRem"}) {
        if (auto* button = m_window.findChild<QPushButton*>(QLatin1String(name)))
            button->installEventFilter(this);
    }
}

void TEditingAids::WireEditor(QsciScintilla* editor)
{
    // The mark on the editor keeps a second visit to its tab from connecting again, which would
    // run the update twice for one signal.
    if (editor->property("aidsWired").toBool())
        return;
    editor->setProperty("aidsWired", true);
    if (auto* script = qobject_cast<TScriptEditor*>(editor))
        connect(script, &TScriptEditor::hintRefreshNeeded, this, [this, script] {
            // UpdateHintAndPreview reads the current editor whichever one sent the signal, so a
            // signal from another tab would only repeat work.
            if (script == CurrentEditor())
                UpdateHintAndPreview();
        });
}

// Null while no deck is current. Editor() returns a reference and cannot express that, so code
// here asks this method and tests the result first.
QsciScintilla* TEditingAids::CurrentEditor() const
{
    if (!m_window.CurrentDeck())
        return nullptr;
    return &m_window.Editor();
}

QString TEditingAids::CommentPrefix() const
{
    const TDeck* deck = m_window.CurrentDeck();
    // Without a deck there is no script to ask, and ";" is used.
    return deck ? deck->Script().GetCommentPrefix() : QStringLiteral(";");
}

// An installed message function comes first. Without one, a hidden window drops the text, since a
// message box would wait for a click.
void TEditingAids::Message(const QString& text)
{
    if (m_window.Dialogs().Message)
        m_window.Dialogs().Message(text);
    else if (!m_hidden)
        QMessageBox::information(&m_window, QStringLiteral("Quillor"), text);
}

// RunDialog, when set, takes the place of exec() and its answer counts. Otherwise the widget has
// to be a QDialog; anything else is answered with false, as if it had been refused.
bool TEditingAids::Run(QWidget& dialog)
{
    if (RunDialog)
        return RunDialog(dialog);
    if (auto* modal = qobject_cast<QDialog*>(&dialog))
        return modal->exec() == QDialog::Accepted;
    return false;
}

// ---- Syntax line and data preview ----

void TEditingAids::ApplySettings()
{
    if (!m_settings)
        return;
    m_hints->SetHintsEnabled(m_settings->HintsEnabled);
    // Colors[0] is the text colour and Colors[1] the background, in the order SetEditorColours
    // takes them.
    m_preview->SetEditorColours(ToQColor(TColor(m_settings->Colors[0])), ToQColor(TColor(m_settings->Colors[1])));
    // show_hint: the syntax bar always, or only while the caret line has a
    // syntax line; data_preview: the panes beside the log.
    m_syntaxBar->setVisible(m_settings->ShowHint);
    m_preview->setVisible(m_settings->DataPreview);
    // With ShowHint off, the bar's visibility depends on the caret line; with DataPreview on, the
    // panes need their content. The update is left out only when neither applies.
    if (!m_settings->ShowHint || m_settings->DataPreview)
        UpdateHintAndPreview();
}

// Identifies the caret line in a fixed order, directive, then macro, then function, and stops at
// the first match. Then it looks at the word under the caret, first as a label, then as a colour,
// then as a picture file. Without an editor everything stays as it was.
void TEditingAids::UpdateHintAndPreview()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    auto* script = qobject_cast<TScriptEditor*>(editor);
    const TCaretLineText caret = CaretLineText(*editor);
    const QString& line = caret.Text;
    const QString upper = line.toUpper();
    TDeck& deck = m_window.Session().Deck();
    // An editor that is not a TScriptEditor cannot name a directive; its lines count as having
    // none.
    const int directive = script ? script->CommandIdOfLine(upper) : 0;
    QString macroSyntax;
    if (directive == 0) {
        // The macro index counts from 1 and MacroSyntax from 0, so a result of 3 asks for entry 2.
        // A result of 0 means no macro.
        if (const int macro = deck.Script().MacroIndexOfLine(line); macro > 0)
            macroSyntax = deck.Script().MacroSyntax(macro - 1);
    }
    const int function = directive == 0 && macroSyntax.isEmpty() && script ? script->FunctionIdOfLine(upper) : 0;
    const TSyntaxLine syntax = SyntaxLineAt(line, caret.Column, directive, macroSyntax, function);
    m_syntaxBar->ShowSyntax(syntax.Syntax, syntax.Bold);
    // With ShowHint off, the bar appears only while there is a syntax text to show.
    if (m_settings && !m_settings->ShowHint)
        m_syntaxBar->setVisible(!syntax.Syntax.isEmpty());
    // Stored before the return below, because ParameterDefaults needs it with the data preview
    // switched off too.
    m_lastDirective = directive;

    if (m_settings && !m_settings->DataPreview)
        return;
    const QString word = PreviewWordAt(line, caret.Column);
    const QString label = word.toUpper();
    // The label is looked up in upper case with its opening bracket. A value "A|B" is then shown
    // as two lines, A and B.
    const QString* value = word.startsWith(QLatin1Char('[')) ? deck.Run.Labels.Find(label) : nullptr;
    if (value) {
        m_preview->ShowValues(value->split(QLatin1Char('|')));
    } else if (!word.isEmpty() && IsColorLiteral(word)) {
        m_preview->ShowColour(ToQColor(deck.Run.PeekColor(word)));
    } else {
        QString file = word;
        bool shown = false;
        // A name with "*" or "?" is a pattern and not a single file, so it is not looked for.
        if (!file.isEmpty() && IsImageFileName(file, false) && !file.contains(QLatin1Char('*'))
            && !file.contains(QLatin1Char('?'))) {
            // A bare name such as "a.png" is looked for in the script's folder. A name with a
            // slash or backslash is used as written, and so is a bare one while the script has no
            // file name; a relative path then counts from the working directory.
            if (!file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'))) {
                const QString script = deck.Script().FileName;
                if (!script.isEmpty())
                    file = QFileInfo(script).absolutePath() + QLatin1Char('/') + file;
            }
            if (QFileInfo::exists(file)) {
                m_preview->ShowPicture(file);
                shown = true;
            }
        }
        // Reached for an empty word and for one that is no label, colour or existing picture: data
        // of an earlier word must not stay beside the new line.
        if (!shown)
            m_preview->ClearData();
    }
    // Called for lines without a directive as well, because id 0 is what hides the list.
    m_preview->ShowFlags(directive, directive > 0 ? FlagsOfLine(directive, line) : QString());
}

// Works with the directive found by the last UpdateHintAndPreview. It rewrites the caret line
// alone or, with everywhere, each line with the same name before "=". In both cases the caret ends
// at the start of the line it was on.
void TEditingAids::EditFlags(const QString& letters, bool everywhere)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor || m_lastDirective <= 0)
        return;
    const int directive = m_lastDirective;
    const TCaretLineText caret = CaretLineText(*editor);
    if (!everywhere) {
        const QString rewritten = RewriteLineFlags(directive, caret.Text, letters);
        // Writing back an equal line would add an undo step that changes nothing.
        if (rewritten != caret.Text)
            ReplaceEditorLine(*editor, caret.Line, rewritten);
        editor->setCursorPosition(caret.Line, 0);
        return;
    }
    // Every line of that name, as one undo step.
    const QString name = AidsLineName(caret.Text);
    const TEditorText before = ReadEditorText(*editor);
    TEditOutcome outcome;
    // Character offset of the current line in the whole text. Lines "AB" and "CD" start at 0 and
    // 3: two characters plus the "\n" that split() takes away.
    int start = 0;
    const QStringList lines = before.Text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (AidsLineName(line) == name) {
            const QString rewritten = RewriteLineFlags(directive, line, letters);
            if (rewritten != line)
                outcome.Edits.append({start, int(line.size()), rewritten});
        }
        start += int(line.size()) + 1;
    }
    outcome.SelStart = before.SelStart;
    ApplyEditorOutcome(*editor, before, outcome);
    editor->setCursorPosition(caret.Line, 0);
}

// ---- Editing commands ----

void TEditingAids::CommentAdd()
{
    if (QsciScintilla* editor = CurrentEditor()) {
        const TEditorText text = ReadEditorText(*editor);
        // The leading :: selects the toolkit function; the bare name would mean this method, which
        // takes no arguments.
        ApplyEditorOutcome(*editor, text, ::CommentAdd(text, CommentPrefix()));
    }
}

void TEditingAids::CommentRemove()
{
    if (QsciScintilla* editor = CurrentEditor()) {
        const TEditorText text = ReadEditorText(*editor);
        ApplyEditorOutcome(*editor, text, ::CommentRemove(text, CommentPrefix()));
    }
}

void TEditingAids::CommentToggle()
{
    if (QsciScintilla* editor = CurrentEditor()) {
        const TEditorText text = ReadEditorText(*editor);
        ApplyEditorOutcome(*editor, text, ::CommentToggle(text, CommentPrefix()));
    }
}

// Reached by the right button on the Add and Rem buttons through eventFilter; add is true for the
// first and false for the second.
void TEditingAids::CommentMatching(bool add)
{
    if (QsciScintilla* editor = CurrentEditor()) {
        const TEditorText text = ReadEditorText(*editor);
        ApplyEditorOutcome(*editor, text, CommentMatchingLines(text, CommentPrefix(), add));
    }
}

void TEditingAids::DuplicateLine()
{
    if (QsciScintilla* editor = CurrentEditor()) {
        const TEditorText text = ReadEditorText(*editor);
        ApplyEditorOutcome(*editor, text, DuplicateLines(text));
    }
}

void TEditingAids::DeleteLine()
{
    if (QsciScintilla* editor = CurrentEditor()) {
        const TEditorText text = ReadEditorText(*editor);
        ApplyEditorOutcome(*editor, text, DeleteLines(text));
    }
}

void TEditingAids::CaseChange()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const TEditorText text = ReadEditorText(*editor);
    // Without a selection there is nothing to change, and the caret's word is not taken in its
    // place.
    if (text.SelLength == 0)
        return;
    const QString changed = ChangeCase(text.Text.mid(text.SelStart, text.SelLength));
    TEditOutcome outcome;
    outcome.Edits.append({text.SelStart, text.SelLength, changed});
    outcome.SelStart = text.SelStart;
    // The result stays selected, so the command can be repeated on the same text. Its length is
    // measured anew because a change of case can alter it, as when "ß" becomes "SS".
    outcome.SelLength = int(changed.size());
    ApplyEditorOutcome(*editor, text, outcome, true);
}

namespace {

// The whole text replaced as one undo step, the caret at column 1 of the
// line it was on.
void AidsReplaceWholeText(QsciScintilla& editor, const QString& text)
{
    int line = 0;
    int index = 0;
    // Read first, because selectAll moves the caret.
    editor.getCursorPosition(&line, &index);
    editor.beginUndoAction();
    editor.selectAll();
    editor.replaceSelectedText(text);
    editor.endUndoAction();
    // The new text may have fewer lines than the old one. Lines count from 0, so the last is
    // lines() - 1.
    editor.setCursorPosition(qMin(line, editor.lines() - 1), 0);
}

} // namespace

void TEditingAids::ReIndent()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const QString text = editor->text();
    // The old indentation is removed before the new one is made, so the result depends on the
    // script's structure and not on the spaces already there. Without settings the step is 4.
    const QString indented = ::ReIndent(::RemoveIndent(text), m_settings ? m_settings->SpacesTab : 4);
    // A script that is already indented this way gets no undo step, and its caret stays where it
    // is.
    if (indented != text)
        AidsReplaceWholeText(*editor, indented);
    editor->setFocus();
    UpdateHintAndPreview();
}

// The result tells the caller whether the text was changed; it is false as well when there is no
// editor.
bool TEditingAids::RemoveIndent()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return false;
    bool changed = false;
    const QString plain = ::RemoveIndent(editor->text(), &changed);
    if (changed)
        AidsReplaceWholeText(*editor, plain);
    return changed;
}

void TEditingAids::ParameterDefaults(bool every)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    // Brings m_lastDirective up to date with the caret line, which may have changed since the last
    // update.
    UpdateHintAndPreview();
    if (m_lastDirective <= 0)
        return;
    const TCaretLineText caret = CaretLineText(*editor);
    const QString append = ParameterDefaultsToAppend(caret.Text, CommandDefaultValues(m_lastDirective), every);
    if (!append.isEmpty())
        ReplaceEditorLine(*editor, caret.Line, caret.Text + append);
    const TCaretLineText after = CaretLineText(*editor);
    // Column 0 first, then SCI_LINEEND: the caret ends behind the last value, whether or not
    // something was appended.
    editor->setCursorPosition(after.Line, 0);
    editor->SendScintilla(QsciScintillaBase::SCI_LINEEND);
}

void TEditingAids::CycleFont(bool next)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const TCaretLineText caret = CaretLineText(*editor);
    const std::optional<QString> line = CycleFontName(caret.Text, caret.Column, QFontDatabase::families(), next);
    // No result leaves both the line and the caret as they are.
    if (!line)
        return;
    ReplaceEditorLine(*editor, caret.Line, *line);
    editor->setCursorPosition(caret.Line, 0);
}

void TEditingAids::HelpOfLine()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const TCaretLineText caret = CaretLineText(*editor);
    const QString upper = caret.Text.toUpper();
    auto* script = qobject_cast<TScriptEditor*>(editor);
    const int function = script ? script->FunctionIdOfLine(upper) : 0;
    // FunctionRow is asked only for a positive id; without a function the help topic is sought
    // with an empty name.
    const QString functionName = function > 0 ? FunctionRow(function).Name.toString().toUpper() : QString();
    m_help->ShowHelp(HelpTopicOfLine(upper, functionName));
}

void TEditingAids::ModifyLine(bool visual)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const TCaretLineText caret = CaretLineText(*editor);
    if (caret.Text.trimmed().isEmpty())
        return;
    auto* script = qobject_cast<TScriptEditor*>(editor);
    const TDeck& deck = m_window.Session().Deck();
    const int id = script ? script->CommandIdOfLine(caret.Text.toUpper()) : 0;
    const bool function = deck.Script().ContainsFunction(caret.Text, false);
    // A refusal is shown to the user and the wizard is not opened. The flag visual is false for F2
    // and true for F3.
    if (const std::optional<QString> refusal = WizardRefusal(caret.Text, id > 0, function))
        Message(*refusal);
    else
        ModifyLineInWizard(m_window, *editor, id, visual);
    // The focus goes back to the script after a refusal as well as after the wizard.
    editor->setFocus();
}

// ---- Search, replace and go to ----

void TEditingAids::GoToLine()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    TfrmGoto dialog(&m_window);
    dialog.SetLine(m_window.CaretLine());
    if (!Run(dialog) || !dialog.Confirmed())
        return;
    editor->setFocus();
    const int line = qBound(1, dialog.Line(), qMax(1, editor->lines()));
    editor->setCursorPosition(line - 1, 0);
    editor->ensureLineVisible(line - 1);
}

// Jumps to the script line that one log line, counted from 0, refers to. True is returned only
// when a piece of text was selected there. If the log line yields just a line number, the caret
// moves but the answer is false, and LabelError goes on searching.
bool TEditingAids::GoToLogLine(int logLine)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor || !m_logMemo)
        return false;
    const QTextBlock block = m_logMemo->document()->findBlockByNumber(logLine);
    // findBlockByNumber returns an invalid block for a number outside the log.
    if (!block.isValid())
        return false;
    const QString text = editor->text();
    const std::optional<TLogJump> jump = LogLineJump(block.text(), text);
    if (!jump)
        return false;
    editor->setFocus();
    // The jump counts lines from 1, the editor from 0.
    editor->setCursorPosition(jump->Line - 1, 0);
    editor->ensureLineVisible(jump->Line - 1);
    if (!jump->SelStart)
        return false;
    // Must follow setCursorPosition, which would clear the selection. text is still the editor's
    // content, as the byte offsets require.
    SelectCharacters(*editor, text, *jump->SelStart, jump->SelLength);
    return true;
}

// Tries the log from the top and stops at the first line that leads to a selection.
void TEditingAids::LabelError()
{
    if (!m_logMemo)
        return;
    const int count = m_logMemo->document()->blockCount();
    for (int line = 0; line < count; ++line) {
        if (GoToLogLine(line))
            return;
    }
}

// ---- Small dialogs ----

QString TEditingAids::AskExpression()
{
    TfrmExpression dialog(&m_window);
    dialog.SetEngine(&m_window.Session().Engine());
    dialog.SetDeck(&m_window.Session().Deck());
    // CurrentCard() can be below 1 when no card is current; the dialog then works with card 1.
    dialog.SetCardNumber(qMax(1, m_window.Session().Deck().CardStore.CurrentCard()));
    Run(dialog);
    return dialog.Result();
}

void TEditingAids::GoToCard()
{
    TDeck& deck = m_window.Session().Deck();
    const int count = int(deck.CardStore.CardCount());
    if (count <= 0)
        return;
    // The card to return to: MoveToCard changes the window's card while the dialog is still open,
    // so leaving it unconfirmed has to show this one again.
    const int shown = qMax(1, deck.CardStore.CurrentCard());
    TfrmGotoCard dialog(&m_window);
    dialog.MoveToCard = [this](int card) { m_window.ShowCard(card); };
    dialog.SetFirstCard(1);
    dialog.SetLastCard(count);
    dialog.SetCurrentCard(shown);
    const bool accepted = Run(dialog);
    if (!accepted || !dialog.Confirmed()) {
        m_window.ShowCard(shown);
        return;
    }
    m_window.ShowCard(dialog.CurrentCard());
}

// ---- Tool windows ----

void TEditingAids::OpenReference()
{
    // The manual is local: the document beside the program, else one made
    // from the help texts in the program's own folder.
    QString file = AppPaths::FileToRead(QStringLiteral("quillor-manual_1_29_1.pdf"));
    // While the document is absent the page is written anew at each call, so it follows the
    // present help texts.
    if (!QFileInfo::exists(file)) {
        QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Quillor reference</title></head><body>\n"
                                      "<h1>Quillor reference</h1>\n");
        for (const QString& resource : HelpResources())
            html += HelpHtml(resource) + QStringLiteral("<hr>\n");
        html += QStringLiteral("</body></html>\n");
        file = AppPaths::FileToWrite(QStringLiteral("quillor-manual.html"));
        QString error;
        // A failed write is reported and ends the command, so an older page of that name is not
        // opened in its place.
        if (!WriteTextFile(file, html, &error)) {
            Message(QStringLiteral("Unable to create <") + file + QLatin1Char('>'));
            return;
        }
    }
    // A hidden window still writes the page but starts no viewer.
    if (!m_hidden)
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool TEditingAids::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && m_logMemo && watched == m_logMemo->viewport()) {
        // The first press of the double click has already put the text cursor on the line. False
        // is returned so that the memo handles the double click itself too.
        GoToLogLine(m_logMemo->textCursor().blockNumber());
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == m_window.statusBar()) {
        const TDeck* deck = m_window.CurrentDeck();
        const QString script = deck ? deck->Script().FileName : QString();
        // Opens the script's folder, or the program's own when there is no deck or the script has
        // no file name yet.
        const QString folder = script.isEmpty() ? AppPaths::ProgramFolder() : QFileInfo(script).absolutePath();
        if (!m_hidden)
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        return false;
    }
    // The type is tested first, which is what makes the cast to QMouseEvent valid. True ends the
    // event here for the two buttons; a left click passes on and works as usual.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (watched->objectName() == QLatin1String("btnCommentAdd")) {
            CommentMatching(true);
            return true;
        }
        if (watched->objectName() == QLatin1String("btnCommentRem")) {
            CommentMatching(false);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
