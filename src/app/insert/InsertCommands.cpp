/*
 * Carries out the insert and copy commands of the main window. A triggered action from the insert
 * table reaches Run, which does nothing without an open tab and a deck and otherwise calls the
 * method for the action's kind or name. Those methods ask the user through the m_pickers callbacks
 * and usually end in ReplaceSelection or InsertText on the current editor. ConnectEditor runs
 * again on each tab change to hook up the editor then shown. Snippets have to be loaded before the
 * panel that shows them, and keys.txt is applied once the actions exist.
 */
#include "app/insert/InsertCommands.h"

#include "app/TMainSession.h"
#include "app/SidePanel.h"
#include "app/TfrmMain.h"
#include "app/aids/TEditingAids.h"
#include "app/editor/TScriptEditor.h"
#include "app/insert/EditorKeys.h"
#include "app/insert/TfrmColor.h"
#include "app/insert/TfrmGameIcons.h"
#include "deck/TDeck.h"
#include "editors/TfrmGradient.h"
#include "editors/TfrmLabel.h"
#include "editors/TfrmSymbol.h"
#include "images/EncodedImages.h"
#include "platform/AppPaths.h"
#include "run/AutoLayout.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/TLog.h"
#include "toolkit/InsertActions.h"
#include "toolkit/KeyFiles.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"
#include "toolkit/ValueChecks.h"
#include "visual/LabelPickText.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>

namespace {

// Bare file names: AppPaths turns them into a path to read or a path to write, and the two need
// not be the same.
constexpr char kSnippetFile[] = "shortcuts.txt";
constexpr char kKeysFile[] = "keys.txt";
constexpr char kEditorKeysFile[] = "keys_ed.txt";
// The maker's support mailbox for the e-mail copy.
constexpr char kSupportMailbox[] = "support@quillor.org";

// The custom panel: one full-width button per snippet with a position,
// on the row of that position, placed like the side panel's buttons.
class TCustomPanel : public QWidget {
public:
    explicit TCustomPanel(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pnCustom"));
        setMinimumWidth(90);
    }
    // Only records the button; it gets its place at the next resizeEvent. The row is kept beside
    // it because the geometry is worked out anew at each size.
    void AddButton(QPushButton* button, int row) { m_buttons.append({button, row}); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        for (const auto& [button, row] : m_buttons)
            button->setGeometry(SideButtonGeometry(row, 0, width(), height()));
    }

private:
    // The pointers do not own the buttons: CreateCustomPanel makes them children of the panel,
    // which deletes them.
    QList<QPair<QPushButton*, int>> m_buttons;
};

// Where the selection begins (the caret without one) and its text.
struct TSelectionStart {
    // Line and Index count from 0, as QScintilla does.
    int Line = 0;
    int Index = 0;
    QString Text;
};

// QScintilla sets all four numbers to -1 when nothing is selected, so a negative line is the sign
// to take the caret instead. Text is empty in that case, which PickGradient reads as "no former
// expression".
TSelectionStart SelectionStart(const QsciScintilla& editor)
{
    TSelectionStart start;
    int lineTo = 0, indexTo = 0;
    editor.getSelection(&start.Line, &start.Index, &lineTo, &indexTo);
    if (start.Line < 0)
        editor.getCursorPosition(&start.Line, &start.Index);
    start.Text = editor.selectedText();
    return start;
}

} // namespace

TInsertCommands::TInsertCommands(TfrmMain& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("InsertCommands"));
    // The dialogs are reached through these callbacks, so the methods below depend only on what a
    // callback returns. For the file and folder pickers an empty string means the user cancelled.
    m_pickers.Color = [this](const QString& start, QsciScintilla* editor) {
        return ::PickColor(start, editor, &m_window);
    };
    m_pickers.Font = [this]() -> std::optional<TFontChoice> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, QFont(QStringLiteral("Arial"), 12), &m_window);
        if (!ok)
            return std::nullopt;
        TFontChoice choice;
        choice.Family = font.family();
        // pointSize() is -1 for a font sized in pixels, so such a font falls back to 12, the size
        // the dialog starts with.
        choice.PointSize = font.pointSize() > 0 ? font.pointSize() : 12;
        choice.Bold = font.bold();
        choice.Italic = font.italic();
        choice.Underline = font.underline();
        choice.StrikeOut = font.strikeOut();
        return choice;
    };
    m_pickers.Picture = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(&m_window, QStringLiteral("Image"), folder,
                                            QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.tif *.tiff "
                                                           "*.webp *.svg);;All files (*)"));
    };
    m_pickers.Script = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(&m_window, QStringLiteral("Include script"), folder,
                                            QStringLiteral("Scripts (*.qlr *.txt);;All files (*)"));
    };
    m_pickers.LinkFile = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(&m_window, QStringLiteral("Link"), folder,
                                            QStringLiteral("Linked data (*.txt *.csv *.xls *.xlsx *.xlsm *.ods);;"
                                                           "All files (*)"));
    };
    m_pickers.Folder = [this](const QString& folder) {
        return QFileDialog::getExistingDirectory(&m_window, QStringLiteral("Select a folder"), folder);
    };
    // The caller makes the picker and passes it in, which lets it prepare the dialog before and
    // read it afterwards. Any ending other than Accepted gives an empty string, so a choice made
    // before cancelling is not inserted.
    m_pickers.GameIcons = [](TfrmGameIcons& picker) {
        return picker.exec() == QDialog::Accepted ? picker.Result() : QString();
    };
    m_pickers.Symbol = [](TfrmSymbol& picker) {
        return picker.exec() == QDialog::Accepted ? picker.Result() : QString();
    };
    m_pickers.OpenUrl = [](const QUrl& address) { QDesktopServices::openUrl(address); };
    m_pickers.Window = [](QDialog& window) { return window.exec(); };
    // The order counts: CreateCustomPanel reads the snippets that LoadSnippets parsed, and
    // ConnectEditor looks up actions by name that CreateActions has to have made. The tab signal
    // is connected last, so the first ConnectEditor call is the direct one.
    CreateActions();
    LoadSnippets();
    CreateCustomPanel();
    ConnectEditor();
    connect(&m_window.TabWidget(), &QTabWidget::currentChanged, this, &TInsertCommands::ConnectEditor);
}

TInsertCommands::~TInsertCommands() = default;

// Builds the insert popup from the action table, then the copy actions with their own popup, and
// hangs both into the window's menus. A row of kind Elsewhere borrows an action the window already
// has and is skipped if there is none; it keeps its own behaviour and is not connected to Run.
void TInsertCommands::CreateActions()
{
    m_popInsert = new QMenu(&m_window);
    m_popInsert->setObjectName(QStringLiteral("popInsert"));
    QHash<QString, QMenu*> submenus;
    for (const TInsertAction& entry : InsertActionTable()) {
        QAction* action = nullptr;
        if (entry.Kind == TInsertKind::Elsewhere) {
            // Made by another part of the window; placed here.
            action = m_window.Action(QLatin1String(entry.Name));
            if (!action)
                continue;
        } else {
            action = new QAction(QString::fromUtf8(entry.Caption), &m_window);
            action->setObjectName(QLatin1String(entry.Name));
            if (entry.Key.toCombined() != 0)
                action->setShortcut(QKeySequence(entry.Key));
            // Adding the action to the window lets its shortcut work while no menu is open. It
            // also puts the action into m_window.actions(), the list that WriteKeysFile saves.
            m_window.addAction(action);
            // The lambda holds the address of the row and not a copy, so the table must live as
            // long as the action.
            const TInsertAction* row = &entry;
            connect(action, &QAction::triggered, this, [this, row] { Run(*row); });
        }
        // Three cases: a null Submenu puts the action directly in the popup, a caption puts it
        // under the submenu of that name, and an empty string keeps it out of the popup.
        if (!entry.Submenu) {
            m_popInsert->addAction(action);
        } else if (*entry.Submenu) {
            const QString caption = QString::fromUtf8(entry.Submenu);
            // Looking up a new caption stores a null pointer in the hash, and the reference lets
            // the new menu be written into that same slot. Later rows with the same caption then
            // share one submenu.
            QMenu*& menu = submenus[caption];
            if (!menu)
                menu = m_popInsert->addMenu(caption);
            menu->addAction(action);
        }
    }

    // The window must have made actInsert before this object is built.
    QAction* insert = m_window.Action(QStringLiteral("actInsert"));
    insert->setEnabled(true);
    connect(insert, &QAction::triggered, this, [this] {
        QWidget* button = m_window.findChild<QPushButton*>(QStringLiteral("btnInsert"));
        // Opens at the top right corner of the button, or at the mouse pointer when the window has
        // no such button.
        m_popInsert->popup(button ? button->mapToGlobal(QPoint(button->width(), 0)) : QCursor::pos());
    });
    // The menu bar receives the same action objects as the popup, submenus included, so this has
    // to wait until the loop above has filled it.
    if (QMenu* bar = m_window.MenuOf(QStringLiteral("mnuInsert")))
        bar->addActions(m_popInsert->actions());

    // Copy script and the copy-to formats.
    auto add = [this](const char* name, const QString& caption, const std::function<void()>& run) {
        // The object name is what ReadKeysFile matches, so the copy actions can be given keys in
        // keys.txt too.
        auto* action = new QAction(caption, &m_window);
        action->setObjectName(QLatin1String(name));
        m_window.addAction(action);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    m_popCopyTo = new QMenu(&m_window);
    m_popCopyTo->setObjectName(QStringLiteral("popCopyTo"));
    QAction* copyAll = add("actCopyAll", QStringLiteral("Copy script"), [this] { CopyTo([](const QString& text) {
                               return text;
                           }); });
    QAction* copyTo = add("actCopyTo", QStringLiteral("Copy to..."), [this] { m_popCopyTo->popup(QCursor::pos()); });
    copyTo->setMenu(m_popCopyTo);
    m_popCopyTo->addAction(add("actCopyToBGG", QStringLiteral("BGG"), [this] {
        // The colour is read when the action runs and not when the menu is built, so a changed
        // setting takes effect at the next copy.
        const quint32 colour = quint32(m_window.WindowSettings().Colors[15]);
        CopyTo([colour](const QString& text) { return CopyForBgg(text, colour); });
    }));
    m_popCopyTo->addAction(add("actCopyToReddit", QStringLiteral("Reddit"), [this] { CopyTo(CopyForReddit); }));
    m_popCopyTo->addAction(add("actCopyToBGDF", QStringLiteral("BGDF"), [this] { CopyTo(CopyForBgdf); }));
    m_popCopyTo->addAction(add("actCopyToDiscord", QStringLiteral("Discord"), [this] { CopyTo(CopyForDiscord); }));
    m_popCopyTo->addAction(add("actCopyToEmail", QStringLiteral("Email"), [this] { MailScript(); }));
    // In the File menu, after "Print script".
    if (QMenu* file = m_window.MenuOf(QStringLiteral("mnuFile"))) {
        // Each item goes in directly before the exit action, so the order of the calls is the
        // order in the menu: Copy script, Copy to..., separator, exit.
        QAction* exit = m_window.Action(QStringLiteral("actExit"));
        file->insertAction(exit, copyAll);
        file->insertMenu(exit, m_popCopyTo)->setText(QStringLiteral("Copy to..."));
        file->insertSeparator(exit);
    }
}

// Called once by the constructor and then at each tab change, so every step here has to bear
// repetition. Without a tab there is no editor to connect, and the next tab change tries again.
void TInsertCommands::ConnectEditor()
{
    if (m_window.TabCount() == 0)
        return;
    // The flag is set before the read, so the file is tried a single time, with the first editor
    // shown, even when it turns out to be unreadable.
    if (!m_editorKeysRead) {
        m_editorKeysRead = true;
        ReadEditorKeysFile(m_window.Editor());
    }
    // Coming back to a tab would connect its editor again, and one request would then insert the
    // snippet twice; UniqueConnection prevents that.
    if (auto* editor = qobject_cast<TScriptEditor*>(&m_window.Editor()))
        connect(editor, &TScriptEditor::snippetRequested, this, &TInsertCommands::InsertSnippet, Qt::UniqueConnection);
    // The hint panel's buttons show the deck's own characters.
    if (const TDeck* deck = m_window.CurrentDeck()) {
        // Characters and action names are paired by position, so both arrays must keep the same
        // order. They are set at each tab change because the characters belong to the deck.
        const QChar characters[4] = {deck->Script().SpecialCardNumber, deck->Script().SpecialFrameNumber,
                                     deck->Script().SpecialFrameName, deck->Script().SpecialNewLine};
        const char* names[4] = {"actInsertNumCard", "actInsertNumFrame", "actInsertNameFrame", "actInsertLineSplit"};
        for (int i = 0; i < 4; ++i)
            if (QAction* action = m_window.Action(QLatin1String(names[i])))
                action->setText(QString(characters[i]));
    }
}

// Empty when there is no deck or its script has no file name yet. The file pickers then receive an
// empty start folder, and Qt falls back to the current directory.
QString TInsertCommands::DeckFolder() const
{
    const QString file = m_window.CurrentDeck() ? m_window.CurrentDeck()->Script().FileName : QString();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

// Without a selection the text goes in at the caret. Needs an open tab. With focus false the
// keyboard focus stays where it is, as GameIcons asks for.
void TInsertCommands::ReplaceSelection(const QString& text, bool focus)
{
    QsciScintilla& editor = m_window.Editor();
    editor.replaceSelectedText(text);
    if (focus)
        editor.setFocus();
}

void TInsertCommands::InsertText(const QString& text)
{
    InsertAtCaret(m_window.Editor(), text);
}

// Dispatches in two stages: first by kind, for the kinds that share one handler, then by name for
// the rest.
void TInsertCommands::Run(const TInsertAction& action)
{
    const QString name = QLatin1String(action.Name);
    // A shortcut can fire while no tab is open, and the methods called below use the editor and
    // the deck without testing for them, so this check covers them all.
    if (m_window.TabCount() == 0 || !m_window.CurrentDeck())
        return;
    switch (action.Kind) {
    case TInsertKind::OtherWindow: {
        // The expression: the editing aids' dialog tries it on the deck first.
        const QString text = m_window.EditingAids().AskExpression();
        if (!text.isEmpty())
            ReplaceSelection(text);
        return;
    }
    case TInsertKind::VisualEditor:
        // Only the gradient has a name test of its own; any other row of this kind opens the label
        // picker, which lists frames for actPickFrame and labels otherwise.
        if (name == QLatin1String("actPickGradient"))
            PickGradient();
        else
            PickLabel(name == QLatin1String("actPickFrame"));
        return;
    case TInsertKind::AutoLayout:
        AutoLayout(name);
        return;
    case TInsertKind::Character: {
        const TDeckScript& s = m_window.CurrentDeck()->Script();
        // The last branch catches every other name, so a new row of kind Character needs its own
        // test here or it will insert the SpecialNewLine character.
        const QChar c = name == QLatin1String("actInsertNumCard")    ? s.SpecialCardNumber
                        : name == QLatin1String("actInsertNumFrame") ? s.SpecialFrameNumber
                        : name == QLatin1String("actInsertNameFrame") ? s.SpecialFrameName
                                                                      : s.SpecialNewLine;
        ReplaceSelection(QString(c));
        return;
    }
    default: break;
    }
    // From here the name alone decides. A table row whose name is not in this chain does nothing
    // when triggered and gives no message, so a new action needs both a row and a branch.
    if (name == QLatin1String("actPickColor"))
        PickColor();
    else if (name == QLatin1String("actPickFont"))
        PickFont(false);
    else if (name == QLatin1String("actPickHTMLfont"))
        PickFont(true);
    else if (name == QLatin1String("actPickImage"))
        PickImage();
    else if (name == QLatin1String("actPickInclude"))
        PickIncludeOrLink(true);
    else if (name == QLatin1String("actPickLink"))
        PickIncludeOrLink(false);
    else if (name == QLatin1String("actPickFolder"))
        PickFolder();
    else if (name == QLatin1String("actImageEnc"))
        ImageEncoding();
    else if (name == QLatin1String("actGameIcons"))
        GameIcons();
    else if (name == QLatin1String("actPickSymbol"))
        PickSymbol();
    else if (name == QLatin1String("actConvertTEXT"))
        ConvertText();
    else if (name == QLatin1String("actLoremIpsum"))
        InsertText(LoremIpsumText());
    else if (name == QLatin1String("actTodoLine"))
        InsertText(m_window.CurrentDeck()->Script().GetCommentPrefix() + QStringLiteral("TODO"));
    else if (name == QLatin1String("actMissingLabels"))
        InsertText(MissingLabelLines(MissingLabelNames(m_window.CurrentDeck()->Script().TodoList.ToStringList())));
    else if (name == QLatin1String("actMissingFonts"))
        InsertText(MissingFontLines(m_window.CurrentDeck()->Script().MissingFonts.ToStringList()));
}

// Opens the builder on the selected gradient, if there is one. The outcome is read from Result()
// and not from the dialog's return code; an empty result leaves the script and the selection as
// they were.
void TInsertCommands::PickGradient()
{
    QsciScintilla& editor = m_window.Editor();
    const TSelectionStart selection = SelectionStart(editor);
    const QString& former = selection.Text;
    TDeck& deck = m_window.Session().Deck();
    TfrmGradient builder(deck.Run, &m_window);
    // The null editor is the same value that PickColor passes when the card is not to follow the
    // colour.
    builder.PickColor = [this](const QString& start) { return m_pickers.Color(start, nullptr); };
    if (!former.isEmpty())
        builder.SetGradient(former);
    m_pickers.Window(builder);
    if (builder.Result().isEmpty())
        return;
    ReplaceSelection(builder.Result());
    // The new expression stays selected, from where the old one began.
    editor.setSelection(selection.Line, selection.Index, selection.Line,
                        selection.Index + int(builder.Result().toUtf8().size()));
}

// Serves both actions: the flag chooses the source of the list and is passed on to the picker.
// Names and values run in parallel, so the entry at one index in names belongs to the same index
// in values.
void TInsertCommands::PickLabel(bool frames)
{
    const TDeck& deck = m_window.Session().Deck();
    TfrmLabel picker(&m_window);
    picker.FindNextInEditor = [this](const QString& name) {
        // The flags mean plain text, any case, parts of words too, wrapping at the end and
        // searching forward. Wrapping lets repeated calls go round the whole script.
        m_window.Editor().findFirst(name, false, false, false, true, true);
    };
    QStringList names;
    QStringList values;
    if (frames) {
        picker.setWindowTitle(QStringLiteral("Insert frame"));
        names = deck.Run.GetFrameNames();
        values = deck.Run.GetFrameCoordList();
    } else {
        for (int i = 0; i < deck.Run.Labels.Count(); ++i) {
            names.append(deck.Run.Labels.Name(i));
            values.append(deck.Run.Labels.Value(i));
        }
    }
    picker.SetItems(names, values, !frames, frames);
    m_pickers.Window(picker);
    const QString chosen = picker.Result();
    if (chosen.isEmpty())
        return;
    // The picker returns just the name, so the value is looked up again. The icon and HTML forms
    // are built from the value, while the plain choice inserts the name itself.
    const QString value = deck.Run.Labels.ValueOf(chosen);
    if (picker.IconChosen())
        ReplaceSelection(IconLinesOfValue(value, picker.IconWidth()));
    else if (picker.HtmlImageChosen())
        ReplaceSelection(HtmlImageLinesOfValue(value, picker.TagStart(), picker.TagEnd(), picker.ImageWidth(),
                                               picker.ImageHeight(), picker.ImageFlags()));
    else
        ReplaceSelection(chosen);
}

// Offers the selected text as the starting colour if it reads as one, and black otherwise. The
// start of the selection is noted beforehand because the script may change while the picker is
// open.
void TInsertCommands::PickColor()
{
    QsciScintilla& editor = m_window.Editor();
    const TSelectionStart selection = SelectionStart(editor);
    const int lineFrom = selection.Line;
    const int indexFrom = selection.Index;
    const QString& former = selection.Text;
    const int formerLength = int(former.toUtf8().size());
    const QString start = IsColorText(former) ? former : QStringLiteral("#000000");
    // With Auto build on, the card follows the colour while the picker is open.
    const auto boxes = m_window.findChildren<QCheckBox*>();
    // The box is found by its caption, so a change to the text "Auto build" has to be made here as
    // well. Handing over the editor is what lets the card follow; a null editor leaves the script
    // alone until the picker closes.
    const bool live = std::any_of(boxes.begin(), boxes.end(), [](const QCheckBox* box) {
        return box->text() == QLatin1String("Auto build") && box->isChecked();
    });
    const QString chosen = m_pickers.Color(start, live ? &editor : nullptr);
    // An empty answer means that no colour was chosen, and the former text is then written back.
    ReplaceSelection(chosen.isEmpty() ? former : chosen);
    editor.setSelection(lineFrom, indexFrom, lineFrom, indexFrom + formerLength);
}

// The counter moves on only for an HTML font that was really chosen: cancelling returns earlier,
// so it uses up no number. A plain font line gets 0.
void TInsertCommands::PickFont(bool html)
{
    const std::optional<TFontChoice> font = m_pickers.Font();
    if (!font)
        return;
    ReplaceSelection(FontLine(*font, html ? m_htmlFontCounter++ : 0));
}

// The name is always put in quotes here, unlike in PickIncludeOrLink, which adds them only where
// QuoteIfNeeded finds them necessary.
void TInsertCommands::PickImage()
{
    const QString file = m_pickers.Picture(DeckFolder());
    if (file.isEmpty())
        return;
    ReplaceSelection(u'"' + ChosenFileName(file, DeckFolder()) + u'"');
}

// A name that is not an existing file, such as a folder, is dropped like a cancelled dialog. For a
// chosen file the line begins with INCLUDE= or LINK=, depending on the flag.
void TInsertCommands::PickIncludeOrLink(bool include)
{
    const QString file = include ? m_pickers.Script(DeckFolder()) : m_pickers.LinkFile(DeckFolder());
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    ReplaceSelection((include ? QStringLiteral("INCLUDE=") : QStringLiteral("LINK="))
                     + QuoteIfNeeded(ChosenFileName(file, DeckFolder())));
}

// Takes the files directly in the folder, hidden and system ones included, but does not go into
// subfolders. A folder without files still inserts whatever FolderLabelText makes of an empty
// list.
void TInsertCommands::PickFolder()
{
    const QString folder = m_pickers.Folder(DeckFolder());
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    QStringList paths;
    // entryList gives bare names, so each is joined to the folder to make a full path.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        paths.append(dir.absoluteFilePath(name));
    paths.sort();
    ReplaceSelection(FolderLabelText(dir.dirName(), paths));
}

// Inserts the encoded picture as a block of lines. The file must exist, since its content is
// needed and not just its name.
void TInsertCommands::ImageEncoding()
{
    const QString file = m_pickers.Picture(DeckFolder());
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    ReplaceSelection(ImageEncBlockLines(file).join(u'\n'));
}

// Made at first use and kept, so later calls get the same dialog with its state. The window is its
// parent and deletes it.
TfrmGameIcons& TInsertCommands::GameIconsPicker()
{
    if (!m_gameIcons)
        m_gameIcons = new TfrmGameIcons(&m_window);
    return *m_gameIcons;
}

// The picker opens only after EnsureIconList reports success. The deck is marked as modified only
// when an icon was chosen, and the editor is not given the focus afterwards.
void TInsertCommands::GameIcons()
{
    TfrmGameIcons& picker = GameIconsPicker();
    if (!picker.EnsureIconList(QString(), true))
        return;
    const QString result = m_pickers.GameIcons(picker);
    if (result.isEmpty())
        return;
    m_window.Session().Deck().SetModified(true);
    ReplaceSelection(result, false);
}

// Builds a layout from the deck and adds it below the script. If saving does not succeed, nothing
// is changed. Validation runs before the layout is built and again after the insertion, so the
// added lines are validated as well.
void TInsertCommands::AutoLayout(const QString& name)
{
    // The layout goes after the script as it was saved.
    if (!m_window.SaveScript())
        return;
    TScriptSession& session = m_window.Session();
    session.Deck().SetModified(true);
    QAction* validate = m_window.Action(QStringLiteral("actValidate"));
    validate->trigger();
    TAutoLayoutOptions options;
    // The options are encoded in the action's name: "actAutoLayoutColorRandom" would give Color
    // and Random, "actAutoLayoutMonoInv" Inverted alone. Renaming an action therefore changes the
    // layout it makes.
    options.Color = name.startsWith(QLatin1String("actAutoLayoutColor"));
    options.Inverted = name.startsWith(QLatin1String("actAutoLayoutMonoInv"));
    options.Random = name.endsWith(QLatin1String("Random"));
    options.VisualOptions = TDMBase::VisualOptionsText();
    QsciScintilla& editor = m_window.Editor();
    QString refusal;
    const QString appendix = AutoLayoutAppendix(editor.text(), BuildAutoLayout(session.Deck(), options, &refusal));
    // At the end, as one step to undo (the control's append() would forget
    // every step before it).
    const QByteArray bytes = appendix.toUtf8();
    // Scintilla counts positions in bytes, so the document length is the position just after the
    // last character. The text is passed as a pointer into bytes, which has to stay alive during
    // the call.
    editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH),
                         bytes.constData());
    validate->trigger();
    editor.setFocus();
    // A refusal does not stop the command: the layout is already inserted, and the message only
    // tells which label is absent from it.
    if (!refusal.isEmpty())
        m_window.Tell(refusal + QStringLiteral(": that label is left out of the layout"));
}

// Starts with the font and type used last time and stores the new ones in the window settings.
void TInsertCommands::PickSymbol()
{
    TMainWindowSettings& settings = m_window.EditWindowSettings();
    TfrmSymbol picker(settings.SymbolFont, settings.SymbolType, &m_window);
    const QString result = m_pickers.Symbol(picker);
    // result() is Qt's dialog code, whereas Result() is the chosen text. Testing the code
    // remembers font and type after any accepted dialog, even one that gives no text, but not
    // after a cancelled one.
    if (picker.result() == QDialog::Accepted) {
        settings.SymbolFont = picker.FontName();
        settings.SymbolType = picker.Form();
    }
    if (!result.isEmpty())
        InsertText(result);
}

// Converts the whole script, whatever is selected. The text is read and converted before selectAll
// changes the selection, and carriage returns are removed so that the converter sees only line
// feeds.
void TInsertCommands::ConvertText()
{
    QsciScintilla& editor = m_window.Editor();
    const QString converted = ConvertTextToHtml(editor.text().remove(u'\r'));
    editor.selectAll();
    InsertText(converted);
}

// Works on the selection, or on the whole script when there is none. form receives text with plain
// line feeds and returns what goes to the clipboard; the script itself is not changed.
void TInsertCommands::CopyTo(const std::function<QString(const QString&)>& form)
{
    const QsciScintilla& editor = m_window.Editor();
    const QString text = (editor.hasSelectedText() ? editor.selectedText() : editor.text()).remove(u'\r');
    QApplication::clipboard()->setText(form(text));
}

// Sends the whole script and ignores the selection, unlike CopyTo. fromEncoded is used because the
// address is already percent-encoded.
void TInsertCommands::MailScript()
{
    const QStringList lines = m_window.Editor().text().remove(u'\r').split(u'\n');
    const QString address = MailAddressWithScript(QLatin1String(kSupportMailbox), lines, {});
    m_pickers.OpenUrl(QUrl::fromEncoded(address.toUtf8()));
}

// When the file cannot be read, the default snippets are written out as a starting file and used
// at once. A failed write is only logged, so the defaults work for this session all the same.
void TInsertCommands::LoadSnippets()
{
    const QString name = QLatin1String(kSnippetFile);
    QString text;
    if (!ReadTextFile(AppPaths::FileToRead(name), text)) {
        text = TSnippetBanks::DefaultFileText();
        QString error;
        if (!WriteTextFile(AppPaths::FileToWrite(name), text, &error))
            m_window.Log().Add(error);
    }
    m_snippets = TSnippetBanks::Parse(text);
}

// Without a splitter as the central widget there is no panel, though snippets still work from the
// keyboard. The buttons are made once, from the snippets as loaded at start.
void TInsertCommands::CreateCustomPanel()
{
    // Placed and shown by the window as custom_panel says.
    auto* splitter = qobject_cast<QSplitter*>(m_window.centralWidget());
    if (!splitter)
        return;
    auto* panel = new TCustomPanel(splitter);
    splitter->addWidget(panel);
    for (const auto& [row, caption] : m_snippets.PanelButtons(22)) {
        auto* button = new QPushButton(caption, panel);
        button->setObjectName(QStringLiteral("btnCustom%1").arg(row));
        button->setProperty("row", row);
        // The lambda needs a variable of its own, because capturing a name from a structured
        // binding is not allowed before C++20. The copy also outlives the loop.
        const QString buttonCaption = caption;
        connect(button, &QPushButton::clicked, this, [this, buttonCaption] { InsertSnippetOfButton(buttonCaption); });
        panel->AddButton(button, row);
    }
}

// The case of the letter selects the snippet: 'a' with upper set looks up 'A', without it 'a'. A
// key with an empty snippet leaves the selection alone.
void TInsertCommands::InsertSnippet(QChar letter, bool upper)
{
    const TSnippet& snippet = m_snippets.ForKey(upper ? letter.toUpper() : letter.toLower());
    if (snippet.IsEmpty())
        return;
    ReplaceSelection(m_counters.Expand(snippet.Text));
}

// The button carries only its caption, so the snippet is looked up at the click and may be null.
// Expansion uses the same m_counters as the keyboard path, so both share one set of counters.
void TInsertCommands::InsertSnippetOfButton(const QString& caption)
{
    const TSnippet* snippet = m_snippets.ForButton(caption);
    if (snippet && !snippet->IsEmpty())
        ReplaceSelection(m_counters.Expand(snippet->Text));
}

// Gives actions the shortcuts from keys.txt. Without a readable file, or for actions it does not
// name, the built-in shortcuts stay. It searches all actions below the window, so those have to
// exist before the call.
void TInsertCommands::ReadKeysFile()
{
    QString text;
    if (!ReadTextFile(AppPaths::FileToRead(QLatin1String(kKeysFile)), text))
        return;
    QStringList problems;
    const QList<TKeyFileEntry> entries = ReadKeyFile(text, &problems);
    for (const QString& problem : problems)
        m_window.Log().Add(QLatin1String(kKeysFile) + QStringLiteral(": ") + problem);
    for (QAction* action : m_window.findChildren<QAction*>()) {
        const QString name = action->objectName().toUpper();
        if (name.isEmpty())
            continue;
        for (const TKeyFileEntry& entry : entries)
            if (entry.Name == name) {
                // The first entry for a name wins and later ones are ignored, whereas the editor's
                // key file may name a command twice. An entry with an empty shortcut removes the
                // action's key.
                action->setShortcut(entry.Shortcut);
                break;
            }
    }
}

// Saves only actions added to the window itself whose name starts with "act", in that exact case.
// Actions without a shortcut are passed on too, with an empty sequence.
bool TInsertCommands::WriteKeysFile()
{
    QList<QPair<QString, QKeySequence>> entries;
    for (QAction* action : m_window.actions())
        if (action->objectName().startsWith(QLatin1String("act")))
            entries.append({action->objectName(), action->shortcut()});
    return WriteKeyFileOf(QLatin1String(kKeysFile), entries);
}

bool TInsertCommands::WriteEditorKeysFile(QsciScintilla& editor)
{
    return WriteKeyFileOf(QLatin1String(kEditorKeysFile), EditorKeyTable(editor));
}

// Shared by both key files. It asks before replacing an existing file and returns false if the
// user declines or the write fails; only a failed write is logged. A callback set in Dialogs()
// takes the place of the message box, and likewise of the log line for success.
bool TInsertCommands::WriteKeyFileOf(const QString& name, const QList<QPair<QString, QKeySequence>>& entries)
{
    const QString file = AppPaths::FileToWrite(name);
    const QString question = QStringLiteral("Do you want to overwrite the keys' file?");
    if (QFileInfo::exists(file)
        && !(m_window.Dialogs().AskYesNo
                 ? m_window.Dialogs().AskYesNo(question)
                 : QMessageBox::question(&m_window, QStringLiteral("Quillor"), question) == QMessageBox::Yes))
        return false;
    QString error;
    if (!WriteTextFile(file, WriteKeyFile(entries), &error)) {
        m_window.Log().Add(error);
        return false;
    }
    const QString saved = QStringLiteral("File saved <") + name + u'>';
    if (m_window.Dialogs().Message)
        m_window.Dialogs().Message(saved);
    else
        m_window.Log().Add(saved);
    return true;
}

// Without a readable file the editor keeps its default keys. A file that can be read replaces the
// whole table, so one that yields no entries leaves the commands without keys. Parsing and
// applying add to the same problem list, which is logged at the end.
void TInsertCommands::ReadEditorKeysFile(QsciScintilla& editor)
{
    QString text;
    if (!ReadTextFile(AppPaths::FileToRead(QLatin1String(kEditorKeysFile)), text))
        return;
    QStringList problems;
    const QList<TKeyFileEntry> entries = ReadKeyFile(text, &problems, false);
    ApplyEditorKeys(editor, entries, &problems);
    for (const QString& problem : problems)
        m_window.Log().Add(QLatin1String(kEditorKeysFile) + QStringLiteral(": ") + problem);
}

// The window owns the new object as its parent, so the returned reference holds as long as the
// window does. Keys are read after construction because the actions and their built-in shortcuts
// must be there to be overridden.
TInsertCommands& WireInsertActions(TfrmMain& window)
{
    auto* commands = new TInsertCommands(window);
    commands->ReadKeysFile();
    return *commands;
}
