/*
 * Puts the linked-data controls and their actions into the main window and answers the LINK pass's
 * questions from them. The controls are made first, then the actions that click them or open their
 * menus; handlers ask the session for the deck when they run instead of keeping one. A link
 * travels from the script's lines to a menu item, and from there to a link editor, the system's
 * program or an on-line sheet. The direct editor is told its file and sheet through setters, while
 * the checked state of one button drives its opening, saving and closing. Messages and yes-no
 * questions go through one pair of helpers.
 */
#include "app/linkdata/LinkedData.h"

#include "app/FormPlacementIO.h"
#include "app/MainWindowSettings.h"
#include "app/TableWindow.h"
#include "app/TMainSession.h"
#include "app/TfrmMain.h"
#include "app/VisualRoundTrip.h"
#include "app/linkdata/TfrmDirect.h"
#include "app/modules/ModuleWindows.h"
#include "app/linkedit/LinkEditors.h"
#include "app/preview/TCardPreview.h"
#include "app/tabs/TScriptTab.h"
#include "deck/TDeck.h"
#include "labels/LinkReader.h"
#include "output/DeckVersions.h"
#include "output/PdfFormFields.h"
#include "platform/PictureFiles.h"
#include "run/LinkedDataTexts.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The window is the parent and so deletes this object. CreateWidgets has to run before
// CreateActions, which reads the captions and states of the buttons and connects them.
TLinkedData::TLinkedData(TfrmMain& window) : QObject(&window), m_window(window)
{
    // LinkedDataOf finds the object by this name.
    setObjectName(QStringLiteral("LinkedData"));
    OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // The workbook flag is ignored by this default; a replacement callback still receives it.
    OpenLinkEditor = [this](const QString& file, QChar separator, const QStringList& fields, bool) {
        ::OpenLinkEditor(m_window, file, separator, fields);
    };
    CreateWidgets();
    CreateActions();
}

// The direct editor's window is made without a parent, so nothing else in Qt's ownership tree
// would delete it.
TLinkedData::~TLinkedData()
{
    delete m_direct;
}

TDeck& TLinkedData::Deck() const
{
    return m_window.Session().Deck();
}

// A message callback set in the window's dialogs takes precedence; the host shows the text only
// when there is none. Ask chooses in the same way.
void TLinkedData::Say(const QString& text) const
{
    if (m_window.Dialogs().Message)
        m_window.Dialogs().Message(text);
    else
        m_window.Session().Host().ShowMessage(text);
}

bool TLinkedData::Ask(const QString& question) const
{
    return m_window.Dialogs().AskYesNo ? m_window.Dialogs().AskYesNo(question)
                                       : m_window.Session().Host().AskYesNo(question, false);
}

void TLinkedData::CreateWidgets()
{
    // Beside the card preview: the two link boxes and the "Edit" button,
    // then the version list at the bottom.
    auto* preview = m_window.findChild<TCardPreview*>();
    // Without a preview, or with a panel whose layout is not vertical, the controls are still
    // made, because CreateActions needs them; only placing them in the panel is skipped.
    auto* panel = preview ? preview->parentWidget() : nullptr;
    auto* layout = panel ? qobject_cast<QVBoxLayout*>(panel->layout()) : nullptr;
    chkTestLink = new QCheckBox(QStringLiteral("Link first"), panel);
    chkTestLink->setObjectName(QStringLiteral("chkTestLink"));
    chkTestLink->setToolTip(QStringLiteral("If checked, all linked file are evaluated for only the first line"));
    chkTestLink->setChecked(m_window.WindowSettings().TestLink);
    chkTestLinkDis = new QCheckBox(QStringLiteral("Link dis."), panel);
    chkTestLinkDis->setObjectName(QStringLiteral("chkTestLinkDis"));
    chkTestLinkDis->setToolTip(QStringLiteral("If checked, all linked file aren't evaluated"));
    chkTestLinkDis->setChecked(m_window.WindowSettings().TestLinkDis);
    btnDirectEdit = new QPushButton(QStringLiteral("Edit"), panel);
    btnDirectEdit->setObjectName(QStringLiteral("btnDirectEdit"));
    btnDirectEdit->setCheckable(true);
    clbVerList = new QListWidget(panel);
    clbVerList->setObjectName(QStringLiteral("clbVerList"));
    clbVerList->setMaximumHeight(90);
    clbVerList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The virtual table, the simulator and the export modules.
    for (const char* caption : {"Table", "Sim", "Export"}) {
        auto* button = new QPushButton(QLatin1String(caption), panel);
        // Gives btnTable, btnSim and btnExport. CreateActions picks the action of each button from
        // its name or caption, so a changed caption must be matched there.
        button->setObjectName(QStringLiteral("btn") + QLatin1String(caption));
        m_windowButtons.append(button);
    }
    if (layout) {
        auto* row = new QHBoxLayout;
        row->addWidget(chkTestLink);
        row->addWidget(chkTestLinkDis);
        row->addWidget(btnDirectEdit);
        layout->addLayout(row);
        auto* windows = new QHBoxLayout;
        for (QPushButton* button : m_windowButtons)
            windows->addWidget(button);
        layout->addLayout(windows);
    }
    // The version list under the tag and to-do lists.
    if (QWidget* tags = m_window.findChild<QWidget*>(QStringLiteral("pnTag")); tags && tags->layout())
        tags->layout()->addWidget(clbVerList);
    // A click on either box makes the deck validate and build again.
    for (QCheckBox* box : {chkTestLink, chkTestLinkDis})
        connect(box, &QCheckBox::clicked, this, [this] {
            // Connected to clicked, not toggled: setting a box from code leaves the deck's state
            // alone, while a click, including the one made by the menu action, drops both flags.
            Deck().SetValidatedBuilt(false, false);
            m_window.UpdateDeckActions();
        });
    connect(btnDirectEdit, &QPushButton::toggled, this, &TLinkedData::DirectEditToggled);

    // At most one version ticked; the deck of the tab keeps which.
    connect(clbVerList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Set while the list's ticks are changed by code, so that those changes do not come back
        // here as if the user had made them.
        if (m_ticking)
            return;
        const int row = clbVerList->row(item);
        // Unticking clears the active version only when it was that row. With version 2 active, a
        // change that leaves row 1 unticked keeps 2; unticking row 2 itself gives -1.
        if (item->checkState() == Qt::Checked)
            CheckVersion(row);
        else if (Deck().Window.ActiveVersion == row)
            Deck().Window.ActiveVersion = -1;
    });
    connect(clbVerList, &QListWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        QListWidgetItem* item = clbVerList->itemAt(point);
        // The row is remembered before the menu opens, since the version actions carry no row of
        // their own. A click beside the rows stores -1 and opens no menu.
        m_rememberedRow = item ? clbVerList->row(item) : -1;
        if (!item)
            return;
        clbVerList->setCurrentItem(item);
        popVersion->popup(clbVerList->viewport()->mapToGlobal(point));
    });

    // The direct editor reaches the main window only through the callbacks set below. They capture
    // this object, which is why it also deletes the editor.
    m_direct = new TfrmDirect;
    m_direct->AutoBuildOn = [this] { return m_window.AutoBuildOn(); };
    // Goes through the action, not a direct call, so a card is built only while the window has
    // that action enabled.
    const auto buildCard = [this] {
        QAction* action = m_window.Action(QStringLiteral("actBuildCard"));
        if (action && action->isEnabled())
            action->trigger();
    };
    // The automatic build is left out in single-card mode; BuildCard below has no such condition.
    m_direct->RunAutoBuild = [this, buildCard] {
        if (!m_window.SingleCard())
            buildCard();
    };
    m_direct->BuildCard = buildCard;
    // Unticking a pressed button runs DirectEditToggled(false), so closing the window takes the
    // same path as releasing the button: save, hide, free the edits.
    m_direct->Closed = [this] { btnDirectEdit->setChecked(false); };
    m_direct->AskYesNo = [this](const QString& question) { return Ask(question); };
    m_direct->ShowError = [this](const QString& text) { Say(text); };
    m_direct->Log = [this](const QString& line) { m_window.Log().Add(line); };
    // The first change of an opening keeps a copy of the file, as the link
    // editors do.
    m_direct->KeepBackup = [this](const QString& file) { BackUpLinkedFile(m_window, file); };
    // Asked anew at each call, so the folder is that of the deck the session holds at that moment.
    m_direct->ScriptFolder = [this] { return Deck().Script().Folder; };
}

// Returns the window's action of that name, making it only when there is none. An existing action
// keeps its own caption and shortcut, and the ones passed are ignored. The slot is added to
// whatever is connected already, so calling this twice for one name would run both slots at each
// trigger.
QAction* TLinkedData::AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                                const std::function<void()>& slot)
{
    QAction* action = m_window.Action(name);
    if (!action) {
        action = new QAction(caption, &m_window);
        action->setObjectName(name);
        action->setShortcut(key);
        m_window.addAction(action);
    }
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void TLinkedData::CreateActions()
{
    using K = QKeySequence;
    popLinks = new QMenu(&m_window);
    popLinks->setObjectName(QStringLiteral("popLinks"));
    // The caption and the status tip are all that OpenLink gets, so FillLinksMenu has to put the
    // hint into the status tip as well as the tool tip.
    connect(popLinks, &QMenu::triggered, this, [this](QAction* item) { OpenLink(item->text(), item->statusTip()); });
    AddAction(QStringLiteral("actLinks"), QStringLiteral("Linked data"), K(), [this] {
        // The menu is rebuilt from the script at every opening; when it stays empty the user has
        // had the message and nothing pops up.
        if (!FillLinksMenu())
            return;
        QWidget* button = m_window.findChild<QWidget*>(QStringLiteral("btnLinks"));
        popLinks->popup(button ? button->mapToGlobal(QPoint(button->width(), 0)) : QCursor::pos());
    });

    // The link boxes and the "Edit" button, also from the menu.
    const auto mirror = [this](const char* name, QAbstractButton* button) {
        auto* action = new QAction(button->text(), &m_window);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setChecked(button->isChecked());
        action->setToolTip(button->toolTip());
        m_window.addAction(action);
        // The action clicks the button instead of setting it, so that handlers connected to
        // clicked run as well; the link boxes reset the deck's flags that way.
        connect(action, &QAction::triggered, button, [button] { button->click(); });
        connect(button, &QAbstractButton::toggled, action, [action](bool on) {
            // Keeps the action from sending signals of its own while it takes over the button's
            // state.
            const QSignalBlocker quiet(action);
            action->setChecked(on);
        });
        return action;
    };
    QAction* testLink = mirror("actTestLink", chkTestLink);
    QAction* testLinkDis = mirror("actTestLinkDis", chkTestLinkDis);
    QAction* directEdit = mirror("actDirectEdit", btnDirectEdit);
    AddAction(QStringLiteral("actVisual"), QStringLiteral("Visual &Editor"), K(Qt::Key_F4), [this] { actVisualExecute(); });
    // The editing aids run F3's wizard; the action stands here in its place.
    QAction* visualKey = new QAction(QStringLiteral("Visual Editor"), &m_window);
    visualKey->setObjectName(QStringLiteral("actVisualKey"));
    visualKey->setShortcut(K(Qt::Key_F3));
    m_window.addAction(visualKey);
    AddAction(QStringLiteral("actTable"), QStringLiteral("Table"), K(), [this] { OpenTableWindow(CurrentHost(), m_window.Session().Table()); });
    AddAction(QStringLiteral("actSimulator"), QStringLiteral("Sim"), K(), [this] { ShowSimulator(m_window); });
    AddAction(QStringLiteral("actModTGC"), QStringLiteral("The Game Crafter"), K(),
              [this] { ShowGameCrafter(m_window); });
    QAction* tts = AddAction(QStringLiteral("actModTTS"), QStringLiteral("Tabletop Simulator"), K(),
                             [this] { ShowTabletopSimulator(m_window); });
    QAction* sgg = AddAction(QStringLiteral("actModSGG"), QStringLiteral("Screentop"), K(),
                             [this] { ShowScreentop(m_window); });
    popExport = new QMenu(&m_window);
    popExport->setObjectName(QStringLiteral("popExport"));
    popExport->addAction(sgg);
    popExport->addAction(tts);
    AddAction(QStringLiteral("actExport"), QStringLiteral("Export"), K(), [this] {
        QWidget* button = m_window.findChild<QWidget*>(QStringLiteral("btnExport"));
        // Below the button when it can be seen; otherwise at the mouse pointer, as when the action
        // is started from the menu.
        popExport->popup(button && button->isVisible() ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
    });
    AddAction(QStringLiteral("actTileWindows"), QStringLiteral("Tile windows"), K(Qt::CTRL | Qt::Key_T),
              [this] { actTileWindowsExecute(); });
    // Runs after the actions are made, since it looks them up by name. The Table button finds
    // actTable and Export finds actExport, but the caption "Sim" would give actSim, so that button
    // is named apart.
    for (QPushButton* button : m_windowButtons) {
        const QString name = button->objectName() == QLatin1String("btnSim") ? QStringLiteral("actSimulator")
                                                                               : QStringLiteral("act") + button->text();
        connect(button, &QPushButton::clicked, m_window.Action(name), &QAction::trigger);
    }
    AddAction(QStringLiteral("actReadPDFModY"), QStringLiteral("With names in text"), K(),
              [this] { actReadPdfModExecute(true); });
    AddAction(QStringLiteral("actReadPDFModN"), QStringLiteral("Without names in text"), K(),
              [this] { actReadPdfModExecute(false); });
    AddAction(QStringLiteral("actObjectFrames"), QStringLiteral("List of object frames"), K(),
              [this] { actObjectFramesExecute(); });

    // The version list's menu, without automatic hot keys.
    popVersion = new QMenu(&m_window);
    popVersion->setObjectName(QStringLiteral("popVersion"));
    for (QAction* action :
         {AddAction(QStringLiteral("actVersionDiff"), QStringLiteral("Create difference"), K(),
                    [this] { actVersionDiffExecute(); }),
          AddAction(QStringLiteral("actVersionExport"), QStringLiteral("Export spreadsheet"), K(),
                    [this] { actVersionExportExecute(); })}) {
        action->setProperty("category", QStringLiteral("Versions"));
        popVersion->addAction(action);
    }
    QAction* scriptDiff = AddAction(QStringLiteral("actScriptDiff"), QStringLiteral("Differences from saved"), K(),
                                    [this] { actScriptDiffExecute(); });
    scriptDiff->setProperty("category", QStringLiteral("Tabs"));
    // Before "Close current tab", in the tab menu and in File > Tabs.
    for (const char* name : {"popTab", "mnuTabs"})
        if (auto* menu = m_window.findChild<QMenu*>(QLatin1String(name)))
            menu->insertAction(m_window.Action(QStringLiteral("actTabDel")), scriptDiff);

    // Insert > Include places them.
    AddAction(QStringLiteral("actIncludeOpen"), QStringLiteral("Open current"), K(), [this] { actIncludeOpenExecute(); });
    AddAction(QStringLiteral("actIncludeOpenAll"), QStringLiteral("Open all"), K(), [this] { actIncludeOpenAllExecute(); });
    AddAction(QStringLiteral("actIncludeCreate"), QStringLiteral("Create script"), K(), [this] { actIncludeCreateExecute(); });

    // The Modules menu, in the order of the window's linked-data, module and
    // tool-window actions; the versions of linked data after them.
    if (QMenu* modules = m_window.MenuOf(QStringLiteral("mnuModules"))) {
        modules->addAction(m_window.Action(QStringLiteral("actLinks")));
        modules->addAction(testLink);
        modules->addAction(testLinkDis);
        modules->addAction(directEdit);
        modules->addSeparator();
        for (const char* name : {"actVisual", "actVisualKey", "actTable", "actSimulator", "actScriptList", "actModTGC",
                                 "actModTTS", "actModSGG", "actExport", "actTileWindows"})
            if (QAction* action = m_window.Action(QLatin1String(name)))
                modules->addAction(action);
        modules->addSeparator();
        QMenu* versions = modules->addMenu(QStringLiteral("Versions"));
        versions->setObjectName(QStringLiteral("mnuVersions"));
        versions->addActions(popVersion->actions());
        // From the menu bar the versions' actions work on the row selected
        // in the list, as a right click on it would.
        connect(versions, &QMenu::aboutToShow, this, [this] {
            // Without a selected row the remembered one is kept, not overwritten with -1.
            if (clbVerList->currentRow() >= 0)
                m_rememberedRow = clbVerList->currentRow();
        });
    }

    // New and Open forget the direct editor's link; every tab change
    // shows that tab's versions.
    for (const char* name : {"actNew", "actOpen"})
        if (QAction* action = m_window.Action(QLatin1String(name)))
            connect(action, &QAction::triggered, this, [this] {
                // The old file, sheet and multi-field belong to the script being left; they stay
                // empty until the setters are called again.
                SetDirectLink(QString(), QString());
                SetDirectMultiField(QString());
            });
    connect(&m_window.TabWidget(), &QTabWidget::currentChanged, this, [this] { TabChanged(); });
}

// ---- The LINK pass's questions ----

bool TLinkedData::IsTestLinkFirst() const
{
    return chkTestLink->isChecked();
}

bool TLinkedData::IsTestLinkDisabled() const
{
    return chkTestLinkDis->isChecked();
}

// File and sheet are set together, so a sheet name of an earlier link cannot remain beside a new
// file.
void TLinkedData::SetDirectLink(const QString& file, const QString& sheet)
{
    m_direct->SetFileName(file);
    m_direct->SetSheetName(sheet);
}

void TLinkedData::SetDirectMultiField(const QString& field)
{
    m_direct->SetLinkMultiField(field);
}

// ---- Linked data menu ----

bool TLinkedData::FillLinksMenu()
{
    popLinks->clear();
    const TDeck& deck = Deck();
    const QStringList lines = m_window.EditorText().split(u'\n');
    for (const TLinkMenuItem& item :
         LinkMenuItems(lines, [&deck](const QString& line) { return deck.Script().IsCommentLine(line); })) {
        // Qt reads a single "&" in a caption as a hot-key mark. "R&D.csv" is stored as "R&&D.csv",
        // and OpenLink turns it back before using the name.
        QAction* action = popLinks->addAction(QString(item.File).replace(QLatin1String("&"), QLatin1String("&&")));
        action->setToolTip(item.Hint);
        action->setStatusTip(item.Hint);
    }
    if (popLinks->isEmpty()) {
        Say(QStringLiteral("No link file in current script"));
        return false;
    }
    return true;
}

// Sorts a link by its kind. A name that is neither a text data file nor a spreadsheet is taken as
// a sheet key and opened on the web without a look at the disk; the others must exist as files
// before anything is opened.
void TLinkedData::OpenLink(const QString& caption, const QString& hint)
{
    QString file = QString(caption).replace(QLatin1String("&&"), QLatin1String("&"));
    const bool text = IsTextDataFile(file);
    if (!text && !IsSpreadsheetFile(file)) {
        // An on-line sheet's key.
        OpenUrl(QUrl(QStringLiteral("https://docs.google.com/spreadsheets/d/") + QString::fromLatin1(QUrl::toPercentEncoding(file))
                     + QStringLiteral("/edit")));
        return;
    }
    // A relative name counts from the script's folder: "../data/a.csv" in "/decks/one" becomes
    // "/decks/data/a.csv". A script without a folder leaves the name as it is, to be found from
    // the program's working directory.
    if (QFileInfo(file).isRelative() && !Deck().Script().Folder.isEmpty())
        file = QDir::cleanPath(Deck().Script().Folder + QLatin1Char('/') + file);
    if (!QFileInfo(file).isFile()) {
        Say(QStringLiteral("Link file <") + file + QStringLiteral("> not found"));
        return;
    }
    // Text files always go to the link editor, workbooks only when the script has LinkAdo set;
    // otherwise a workbook goes to the system's program. The copy is made before the editor opens,
    // so it holds the file as it was.
    if (text || Deck().Script().LinkAdo) {
        BackUpLinkedFile(m_window, file);
        OpenLinkEditor(file, LinkMenuSeparator(hint), LinkMenuFields(hint), !text);
        return;
    }
    OpenUrl(QUrl::fromLocalFile(file));
}

// ---- Direct data editor ----

void TLinkedData::DirectEditToggled(bool down)
{
    if (!down) {
        // Pending changes are saved while the edits still exist; after FreeEdits there would be
        // nothing left to save from.
        m_direct->SavePending();
        m_direct->hide();
        m_direct->FreeEdits();
        return;
    }
    // A disabled build action stands for a deck not yet validated. The flag is read only after the
    // trigger, because validation may fail and because it is what fills the deck's state.
    if (!m_window.Action(QStringLiteral("actBuild"))->isEnabled())
        m_window.Action(QStringLiteral("actValidate"))->trigger();
    TDeck& deck = Deck();
    QString error;
    const bool valid = deck.Window.Validated;
    m_direct->SetCardRows(deck.Script().DirectRows, deck.Script().DirectFields);
    // The edits are attempted only for a valid deck, and with the separator from the deck's own
    // link options. The rows and fields have to be handed over first.
    const bool edits = valid && m_direct->BuildEdits(TLinkReadOptions::FromDeck(deck).Separator, &error);
    const int card = deck.CardStore.CardNumber();
    // Card number 0 means there is no card to edit, so the window stays closed even when the edits
    // could be built.
    if (edits && card != 0) {
        m_direct->SetCurrentCard(card);
        // Beside the main window, on the screen (placed again once shown,
        // when its frame is known).
        PlaceBeside(*m_direct, m_window);
        m_direct->show();
        PlaceBeside(*m_direct, m_window);
        m_direct->RefreshEdits();
        return;
    }
    m_direct->FreeEdits();
    // Releasing the button here must not run this method again through its toggled signal.
    const QSignalBlocker quiet(btnDirectEdit);
    btnDirectEdit->setChecked(false);
    if (!error.isEmpty())
        Say(error);
    else
        Say(valid && !edits ? QStringLiteral("No link file in current script")
                            : QStringLiteral("Please build the deck before continue"));
}

void TLinkedData::CardShown(int card)
{
    // A hidden editor is not kept up to date; DirectEditToggled gives it the current card when it
    // opens.
    if (m_direct->isVisible())
        m_direct->SetCurrentCard(card);
}

// ---- Other windows and insertions ----

void TLinkedData::actTileWindowsExecute()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out space the system reserves, such as a task bar, so no window is
    // tiled beneath it.
    TileWithTable(CurrentHost(), m_window, screen->availableGeometry());
}

void TLinkedData::InsertAtCaret(const QString& text)
{
    m_window.Editor().insert(text);
    // The focus goes back to the editor, so the user can go on typing after a menu or file dialog.
    m_window.Editor().setFocus();
}

void TLinkedData::actReadPdfModExecute(bool withNames)
{
    const QString folder = Deck().Script().Folder;
    // A callback set in OpenPdfName replaces the file dialog; both start in the script's folder
    // and return an empty name when cancelled, which inserts nothing.
    const QString file = OpenPdfName ? OpenPdfName(folder)
                                     : QFileDialog::getOpenFileName(&m_window, QStringLiteral("PDF"), folder,
                                                                    QStringLiteral("PDF files (*.pdf)"));
    if (file.isEmpty())
        return;
    InsertAtCaret(ReadPdfModule(file, Deck().Script().GetCommentPrefix(), withNames));
}

void TLinkedData::actObjectFramesExecute()
{
    InsertAtCaret(ObjectFramesText(Deck()));
}

// Validates only when building is not possible yet, and asks the action a second time because
// validation can fail. True means the deck can be built now; callers should stop on false.
bool TLinkedData::EnsureValidated()
{
    if (!m_window.Action(QStringLiteral("actBuild"))->isEnabled())
        m_window.Action(QStringLiteral("actValidate"))->trigger();
    return m_window.Action(QStringLiteral("actBuild"))->isEnabled();
}

void TLinkedData::actVisualExecute()
{
    RunVisualEditor(m_window);
}

// ---- Making it ----

TLinkedData& WireLinkedDataActions(TfrmMain& window)
{
    // No one needs to keep or delete the result: the constructor makes the window its parent.
    return *new TLinkedData(window);
}

TLinkedData* LinkedDataOf(const TfrmMain& window)
{
    // Only the window's direct children are searched, which suffices because the constructor makes
    // the object one; the result is null until then.
    return window.findChild<TLinkedData*>(QStringLiteral("LinkedData"), Qt::FindDirectChildrenOnly);
}
