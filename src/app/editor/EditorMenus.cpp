/*
 * Builds the script editor's popup menus and connects editors to them. One set of edit actions is
 * shared by the three menus and is enabled afresh from the current editor whenever one of them is
 * about to show. The name menus add an action per catalogue name, whose id is turned into text
 * that goes in at the caret. WireEditorMenus connects the current tab's editor and tries again at
 * every tab change, relying on WireEditor to skip an editor it has already connected.
 */
#include "app/editor/EditorMenus.h"

#include "app/TfrmMain.h"
#include "app/aids/TEditingAids.h"
#include "app/editor/TColumnMenu.h"
#include "app/editor/TScriptEditor.h"
#include "app/insert/WizardCalls.h"
#include "toolkit/Catalogue.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTabWidget>

#include <algorithm>

namespace {

// The name that starts the second column, and the names per column after it.
constexpr int kFirstColumnNames = 16;
constexpr int kColumnNames = 25;

// Indexes count from 0, so 16, 41 and 66 start a column: (41 - 16) % 25 is 0. Index 0 doesn't, and
// the first names stand under the edit actions in the first column.
bool StartsNameColumn(int index)
{
    return index >= kFirstColumnNames && (index - kFirstColumnNames) % kColumnNames == 0;
}

} // namespace

TEditorMenus::TEditorMenus(TfrmMain& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("EditorMenus"));
    // The edit actions have to exist first: FillNameMenu and the loop that fills m_edit both read
    // m_editActions.
    CreateEditActions();
    m_directives = new TColumnMenu(&m_window);
    m_directives->setObjectName(QStringLiteral("popEditDir"));
    m_functions = new TColumnMenu(&m_window);
    m_functions->setObjectName(QStringLiteral("popEditFun"));
    m_edit = new QMenu(&m_window);
    m_edit->setObjectName(QStringLiteral("popEdit"));
    QStringList directives;
    // Ids run from 1 without gaps, so the name at list index 0 has id 1. FillNameMenu counts the
    // ids back from the indexes.
    for (int id = 1; id <= KeywordCount; ++id)
        directives << KeywordRow(id).Name.toString();
    QStringList functions;
    for (int id = 1; id <= FunctionCount; ++id)
        functions << FunctionRow(id).Name.toString();
    FillNameMenu(*m_directives, directives, true);
    FillNameMenu(*m_functions, functions, false);
    for (QAction* action : m_editActions) {
        if (action->objectName().isEmpty())
            m_edit->addSeparator();
        else
            m_edit->addAction(action);
    }
    // aboutToShow comes before the menu is visible, so the column menus' buttons have their new
    // enabled state by the time showEvent looks for the first one to focus.
    for (QMenu* menu : {static_cast<QMenu*>(m_directives), static_cast<QMenu*>(m_functions), m_edit})
        connect(menu, &QMenu::aboutToShow, this, &TEditorMenus::UpdateEditActions);
}

void TEditorMenus::CreateEditActions()
{
    // The editor is looked up at every trigger and not once, because the current tab can change
    // after the actions are made. Without a tab the result is null and the action does nothing.
    const auto current = [this]() -> QsciScintilla* { return m_window.TabCount() > 0 ? &m_window.Editor() : nullptr; };
    const struct {
        const char* Name;
        const char* Caption;
        QKeySequence Key;
        void (QsciScintilla::*Run)();
    } actions[] = {
        {"actEditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &QsciScintilla::undo},
        {"actEditRedo", "&Redo", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z), &QsciScintilla::redo},
        {nullptr, nullptr, {}, nullptr},
        {"actEditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), &QsciScintilla::cut},
        {"actEditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &QsciScintilla::copy},
        {"actEditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &QsciScintilla::paste},
        {"actEditDelete", "De&lete", QKeySequence(), &QsciScintilla::removeSelectedText},
        {nullptr, nullptr, {}, nullptr},
        {"actEditSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A), nullptr},
        {nullptr, nullptr, {}, nullptr},
    };
    for (const auto& entry : actions) {
        auto* action = new QAction(this);
        if (entry.Name) {
            action->setObjectName(QLatin1String(entry.Name));
            action->setText(QLatin1String(entry.Caption));
            action->setShortcut(entry.Key);
            // The editor's own keys: shown here, run by the editor.
            action->setShortcutContext(Qt::WidgetShortcut);
            const auto run = entry.Run;
            // current and run are captured by value, as both are locals that are gone before the
            // first trigger.
            connect(action, &QAction::triggered, this, [current, run] {
                QsciScintilla* editor = current();
                if (!editor)
                    return;
                // Select All has no entry in Run because selectAll takes a bool and doesn't fit
                // the pointer's type, so a null pointer stands for it.
                if (run)
                    (editor->*run)();
                else
                    editor->selectAll();
                editor->setFocus();
            });
        } else {
            action->setSeparator(true);
        }
        m_editActions.append(action);
    }
}

// Without a tab editor is null, writable and selected are false, and each && stops before the
// pointer is used, so the named actions are all disabled. A read-only editor still allows Copy and
// Select All. Separators have no name and match no branch.
void TEditorMenus::UpdateEditActions()
{
    const QsciScintilla* editor = m_window.TabCount() > 0 ? &m_window.Editor() : nullptr;
    const bool writable = editor && !editor->isReadOnly();
    const bool selected = editor && editor->hasSelectedText();
    const QClipboard* clipboard = QApplication::clipboard();
    for (QAction* action : m_editActions) {
        const QString name = action->objectName();
        if (name == u"actEditUndo")
            action->setEnabled(writable && editor->isUndoAvailable());
        else if (name == u"actEditRedo")
            action->setEnabled(writable && editor->isRedoAvailable());
        else if (name == u"actEditCut" || name == u"actEditDelete")
            action->setEnabled(writable && selected);
        else if (name == u"actEditCopy")
            action->setEnabled(selected);
        else if (name == u"actEditPaste")
            action->setEnabled(writable && clipboard && !clipboard->text().isEmpty());
        else if (name == u"actEditSelectAll")
            action->setEnabled(editor && editor->length() > 0);
    }
}

// names must hold the catalogue's names in id order, starting with id 1. The id is fixed before
// the sort and travels with the name, so the order on screen doesn't matter to what an item
// inserts.
void TEditorMenus::FillNameMenu(TColumnMenu& menu, const QStringList& names, bool directives)
{
    for (QAction* action : m_editActions) {
        if (action->isSeparator())
            menu.AddSeparatorItem();
        else
            menu.AddItem(action);
    }
    // Sorted by name; each item knows its id.
    QList<QPair<QString, int>> sorted;
    for (int i = 0; i < names.size(); ++i) {
        const int id = i + 1;
        // Only names the catalogue finds.
        if ((directives ? FindKeyword(names[i]) : FindFunction(names[i])) > 0)
            sorted.append({names[i], id});
    }
    // Pairs compare by name first and by id for equal names. QString compares character codes
    // here, so capitals come before small letters.
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < sorted.size(); ++i) {
        auto* action = new QAction(sorted[i].first, &menu);
        action->setObjectName((directives ? QStringLiteral("dir") : QStringLiteral("fun")) + sorted[i].first);
        action->setData(sorted[i].second);
        const int id = sorted[i].second;
        connect(action, &QAction::triggered, this,
                [this, id, directives] { InsertAtCaret(directives ? DirectiveFromWizard(m_window, id) : FunctionText(id)); });
        // i counts the names alone; the edit actions above them lengthen the first column without
        // moving the breaks.
        menu.AddItem(action, StartsNameColumn(i));
    }
}

// An id outside the range gives an empty string, which InsertAtCaret takes as nothing to insert.
QString TEditorMenus::FunctionText(int id)
{
    if (id < 1 || id > FunctionCount)
        return QString();
    return FunctionRow(id).Name.toString() + QLatin1Char('(');
}

// This member hides the free function of the same name, so the call inside needs its leading ::,
// or it would look for a member taking an editor. The hint is refreshed after the insertion, when
// the line has its new text.
void TEditorMenus::InsertAtCaret(const QString& text)
{
    if (text.isEmpty() || m_window.TabCount() == 0)
        return;
    ::InsertAtCaret(m_window.Editor(), text);
    m_window.EditingAids().UpdateHintAndPreview();
}

void TEditorMenus::PopUp(QMenu& menu)
{
    // The menu opens on the current editor, whichever editor sent the request; an editor of
    // another class gives null and no menu.
    if (auto* editor = qobject_cast<TScriptEditor*>(&m_window.Editor()))
        editor->PopupAtCaret(&menu);
}

void TEditorMenus::WireEditor(TScriptEditor& editor)
{
    // The flag is kept on the editor object and goes away with it, so a new editor starts unwired.
    // Without it each return to a tab would add another connection and one click would open the
    // menu twice.
    if (editor.property("menusWired").toBool())
        return;
    editor.setProperty("menusWired", true);
    connect(&editor, &TScriptEditor::directiveMenuRequested, this, [this] { PopUp(*m_directives); });
    connect(&editor, &TScriptEditor::functionMenuRequested, this, [this] { PopUp(*m_functions); });
    // The line's directive in its wizard, as F2 opens it.
    connect(&editor, &TScriptEditor::wizardRequested, this, [this] {
        if (QAction* modify = m_window.Action(QStringLiteral("actModify")))
            modify->trigger();
    });
    connect(&editor, &TScriptEditor::visualEditorRequested, this, [this] {
        if (QAction* visual = m_window.Action(QStringLiteral("actVisual")))
            visual->trigger();
    });
    // A caret key with Partial and Auto build on: the card up to the caret's
    // line, unless one card is being built.
    connect(&editor, &TScriptEditor::caretKeyReleased, this, [this] {
        if (m_window.PartialOn() && m_window.AutoBuildOn() && !m_window.SingleCard())
            if (QAction* build = m_window.Action(QStringLiteral("actBuildCard")))
                build->trigger();
    });
}

TEditorMenus& WireEditorMenus(TfrmMain& window)
{
    // The window is the parent and deletes the object, so the returned reference is good as long
    // as the window lives. wire runs once by hand because currentChanged doesn't report a tab that
    // is already open.
    auto* menus = new TEditorMenus(window);
    auto wire = [&window, menus] {
        if (window.TabCount() > 0)
            if (auto* editor = qobject_cast<TScriptEditor*>(&window.Editor()))
                menus->WireEditor(*editor);
    };
    wire();
    QObject::connect(&window.TabWidget(), &QTabWidget::currentChanged, menus, wire);
    return *menus;
}
