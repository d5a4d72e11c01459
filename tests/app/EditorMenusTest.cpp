// The script editor's menus and mouse in the main window, driven by clicks
// and keys: the right click opens the menu its line asks for, a chosen name
// goes in as one step to undo, the middle click runs the visual editor, a
// caret key builds the card under Partial and Auto build, and the macros a
// validation finds are coloured.
#include "app/TfrmMain.h"
#include "app/editor/EditorMenus.h"
#include "app/editor/TColumnMenu.h"
#include "app/editor/TScriptEditor.h"
#include "editors/TfrmVisual.h"
#include "editors/TfrmWizKey.h"
#include "support/ProgramFolderScope.h"
#include "toolkit/CatalogueTables.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// These tests run a real main window and drive its script editor with Qt mouse and key events,
// then read back what happened from the popups, the line text, the actions' enabled state and the
// token kinds. SetUp must show and activate the window before a test sends anything, and the
// editor and menus pointers it fills belong to that window. PointOfLine turns a script line into a
// pixel to click, while OpenMenu and CloseMenus read and reset the popups between cases. Where an
// action opens a modal dialog, a timer started beforehand answers it from inside the dialog's own
// event loop.
class EditorMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TfrmMain>(false);
        // Stopped before the window is shown and events are processed, so a timeout left pending
        // by the construction cannot fire in the middle of a test.
        window->findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        window->Dialogs().Message = [this](const QString& text) { messages << text; };
        window->show();
        QApplication::setActiveWindow(window.get());
        // A failed assertion here skips the test body, but googletest still calls TearDown, which
        // needs only the window made above.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        editor = qobject_cast<TScriptEditor*>(&window->Editor());
        ASSERT_NE(editor, nullptr);
        menus = window->findChild<TEditorMenus*>();
        ASSERT_NE(menus, nullptr);
    }
    void TearDown() override { CloseMenus(); }
    // The middle of a line's text, where a click lands on it.
    QPoint PointOfLine(int line)
    {
        // Scintilla answers in two steps: the line number gives the position of its first
        // character, and that position gives a pixel. An empty line has a start too, so it can be
        // clicked like the others.
        const long position = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const int x = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position)) + 3;
        // The y found is the top of the line; adding half the text height puts the click inside
        // this line and not on its border with the one above.
        const int y = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position))
            + int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line)) / 2;
        return {x, y};
    }
    // Which of the editor's menus is open (empty: none).
    QString OpenMenu() const
    {
        // The names are matched whole, so popEdit does not find the two longer ones. Each menu
        // must exist as a child of the window, because the result of the search is used without a
        // test.
        for (const char* name : {"popEditDir", "popEditFun", "popEdit"})
            if (window->findChild<QMenu*>(QLatin1String(name))->isVisible())
                return QLatin1String(name);
        return QString();
    }
    void CloseMenus()
    {
        // Popups can be stacked, so the topmost is closed until none is left. The window is then
        // made active again for the next case's events.
        while (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
        QApplication::setActiveWindow(window.get());
    }

    // Declared before the window, so it is set up first and torn down last: the window lives
    // wholly inside this scope.
    ProgramFolderScope program;
    std::unique_ptr<TfrmMain> window;
    TScriptEditor* editor = nullptr;
    TEditorMenus* menus = nullptr;
    QStringList messages;
};

TEST_F(EditorMenus, ARightClickOpensTheMenuItsLineAsksFor)
{
    window->SetEditorText(QStringLiteral("CARDS=2\n\n[x]=CONCAT([a])\n"));
    const struct {
        int Line;
        Qt::KeyboardModifiers Keys;
        bool RightClickAlt;
        // Either the object name of the popup expected or, where a wizard opens instead, that
        // wizard's window title.
        const char* Menu;
    } cases[] = {
        {1, Qt::NoModifier, false, "popEditDir"},   // an empty line
        {2, Qt::NoModifier, false, "popEditFun"},   // a label whose value is being written
        {2, Qt::ControlModifier, true, "popEditFun"},
        {0, Qt::NoModifier, false, "CARDS"},      // a directive: its wizard
        {0, Qt::ControlModifier, false, "popEditDir"},
        {0, Qt::ControlModifier, true, "CARDS"},  // right_click_alt turns the Ctrl test round
        {0, Qt::NoModifier, true, "popEditDir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line * 10 + int(c.RightClickAlt));
        editor->SetRightClickAlt(c.RightClickAlt);
        // The wizard that opens says its directive and is cancelled.
        QString wizard;
        // A modal wizard keeps mouseClick from returning until it is closed. The timer must
        // therefore run before the click, so that its timeout is served by the wizard's event
        // loop, where it reads the title and cancels.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* open = qobject_cast<TfrmWizKey*>(QApplication::activeModalWidget())) {
                wizard = open->windowTitle();
                open->Cancel();
            }
        });
        poll.start();
        QTest::mouseClick(editor->viewport(), Qt::RightButton, c.Keys, PointOfLine(c.Line));
        poll.stop();
        // A title caught by the timer wins; otherwise the open popup is named. If neither opened,
        // the result is empty and matches no case.
        EXPECT_EQ(wizard.isEmpty() ? OpenMenu() : wizard, QLatin1String(c.Menu));
        int line = -1;
        int index = 0;
        editor->CaretAt(line, index);
        EXPECT_EQ(line, c.Line);
        CloseMenus();
    }
    // The menu key asks as a right click without Ctrl.
    editor->setFocus();
    editor->SetRightClickAlt(false);
    editor->SetCaretAt(1, 0);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), editor->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(editor, &key);
    EXPECT_EQ(OpenMenu(), QStringLiteral("popEditDir"));
}

TEST_F(EditorMenus, TheNameMenusStartWithTheEditorsActionsAndBreakIntoColumns)
{
    const struct {
        const TColumnMenu* Menu;
        // The counts come from the catalogue tables, so a name added there must also turn up in
        // its menu.
        int Names;
    } cases[] = {{&menus->DirectiveMenu(), KeywordCount}, {&menus->FunctionMenu(), FunctionCount}};
    for (const auto& c : cases) {
        const QList<QList<QAction*>> columns = c.Menu->Columns();
        ASSERT_FALSE(columns.isEmpty());
        QStringList first;
        for (const QAction* action : columns[0].mid(0, 7))
            first << action->text();
        EXPECT_EQ(first, (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "De&lete", "Select &All"}));
        // 16 names in the first column, then 25 a column.
        EXPECT_EQ(columns[0].size(), 7 + 16);
        QStringList names;
        for (qsizetype k = 0; k < columns.size(); ++k) {
            // Only the columns between the first and the last must be full. With 60 names the
            // columns would hold 16, 25 and 19, and the 19 is not checked.
            if (k > 0 && k + 1 < columns.size()) {
                EXPECT_EQ(columns[k].size(), 25) << k;
            }
            for (const QAction* action : k == 0 ? columns[k].mid(7) : columns[k])
                names << action->text();
        }
        EXPECT_EQ(names.size(), c.Names);
        // Names were gathered down each column and then across, so this compares the order in
        // which a reader meets them.
        QStringList sorted = names;
        sorted.sort();
        EXPECT_EQ(names, sorted);
    }
}

TEST_F(EditorMenus, AChosenNameGoesInAsOneStepAndTheEditActionsFollowTheEditor)
{
    window->SetEditorText(QStringLiteral("CARDS=2\n\n"));
    editor->SetCaretAt(1, 0);
    const struct {
        const char* Item;
        // In the circle's line, the range and the two 1s are typed in fields 0, 3 and 4; the two
        // zeros and the colour are the wizard's defaults.
        const char* Line;
    } cases[] = {{"dirCIRCLE", "CIRCLE=1-2,0,0,1,1,#000000"}, {"funCONCAT", "CONCAT("}};
    // A directive opens in its wizard: the range and the size are typed, the
    // rest comes from the defaults.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* wizard = qobject_cast<TfrmWizKey*>(QApplication::activeModalWidget())) {
            // Stopped before typing, so that a further timeout cannot fill the fields a second
            // time.
            poll.stop();
            QTest::keyClicks(wizard->Edits().value(0), QStringLiteral("1-2"));
            QTest::keyClicks(wizard->Edits().value(3), QStringLiteral("1"));
            QTest::keyClicks(wizard->Edits().value(4), QStringLiteral("1"));
            QTest::keyClick(wizard->Edits().value(4), Qt::Key_Return);
        }
    });
    for (const auto& c : cases) {
        const bool directive = QLatin1String(c.Item).startsWith(QLatin1String("dir"));
        TColumnMenu& menu = directive ? menus->DirectiveMenu() : menus->FunctionMenu();
        if (directive)
            poll.start();
        editor->PopupAtCaret(&menu);
        // The menu's entries are push buttons named by a prefix, dir or fun, and the catalogue
        // name.
        QPushButton* item = menu.findChild<QPushButton*>(QLatin1String(c.Item));
        ASSERT_NE(item, nullptr) << c.Item;
        QTest::mouseClick(item, Qt::LeftButton);
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(editor->LineText(1), QLatin1String(c.Line));
        editor->undo();
        EXPECT_EQ(editor->LineText(1), QString());
    }
    // Undo, Cut, Copy, Delete, Paste and Select All as the editor allows.
    const auto enabled = [this](const char* name) {
        // Refreshed at each question, since the selection, the clipboard and the read-only state
        // change between them. A name that no action carries reads as disabled.
        menus->UpdateEditActions();
        for (const QAction* action : menus->EditActions())
            if (action->objectName() == QLatin1String(name))
                return action->isEnabled();
        return false;
    };
    QApplication::clipboard()->clear();
    editor->SetCaretAt(0, 0);
    // Both insertions undone: nothing to undo, two to redo.
    EXPECT_FALSE(enabled("actEditUndo"));
    EXPECT_TRUE(enabled("actEditRedo"));
    EXPECT_FALSE(enabled("actEditCut"));
    EXPECT_FALSE(enabled("actEditCopy"));
    EXPECT_FALSE(enabled("actEditPaste"));
    EXPECT_TRUE(enabled("actEditSelectAll"));
    editor->SelectInLine(0, 0, 5);
    EXPECT_TRUE(enabled("actEditCut") && enabled("actEditCopy") && enabled("actEditDelete"));
    editor->setReadOnly(true);
    // Read-only turns off whatever would change the text; Copy only reads the selection and stays
    // on.
    EXPECT_FALSE(enabled("actEditCut") || enabled("actEditRedo") || enabled("actEditDelete"));
    EXPECT_TRUE(enabled("actEditCopy"));
    editor->setReadOnly(false);
    // The edit menu's Copy copies the selection.
    editor->PopupAtCaret(&menus->EditMenu());
    for (QAction* action : menus->EditActions())
        if (action->objectName() == QLatin1String("actEditCopy"))
            action->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("CARDS"));
    EXPECT_TRUE(enabled("actEditPaste"));
}

TEST_F(EditorMenus, TheMiddleClickRunsTheVisualEditorAndACaretKeyBuildsTheCardOnce)
{
    window->SetEditorText(QStringLiteral("CARDS=2\nCARDSIZE=2,3\nDPI=30\n"));
    QSignalSpy visual(window->Action(QStringLiteral("actVisual")), &QAction::triggered);
    // The editor opens modal (on a block appended to this script): cancel it once it shows.
    bool editorShown = false;
    QTimer cancelEditor;
    cancelEditor.setInterval(20);
    QObject::connect(&cancelEditor, &QTimer::timeout, [&] {
        auto* visualEditor = qobject_cast<TfrmVisual*>(QApplication::activeModalWidget());
        // The dialog can already be the active modal one before it is on screen, so the timer
        // keeps waiting until it is visible.
        if (!visualEditor || !visualEditor->isVisible())
            return;
        cancelEditor.stop();
        editorShown = true;
        visualEditor->Action(QStringLiteral("actCancel"))->trigger();
    });
    cancelEditor.start();
    QTest::mouseClick(editor->viewport(), Qt::MiddleButton, {}, PointOfLine(1));
    cancelEditor.stop();
    EXPECT_EQ(visual.count(), 1);
    EXPECT_TRUE(editorShown);
    messages.clear();

    QSignalSpy build(window->Action(QStringLiteral("actBuildCard")), &QAction::triggered);
    editor->setFocus();
    const struct {
        bool Partial;
        bool AutoBuild;
        int Key;
        int Builds;
    } cases[] = {
        {true, true, Qt::Key_Down, 1}, {true, true, Qt::Key_End, 1}, {true, false, Qt::Key_Down, 0},
        {false, true, Qt::Key_Up, 0},  {true, true, Qt::Key_A, 0},
    };
    for (const auto& c : cases) {
        // Triggering the action toggles the option, so it is done only where the current state
        // differs from the case.
        if (window->PartialOn() != c.Partial)
            window->Action(QStringLiteral("actPartial"))->trigger();
        if (window->AutoBuildOn() != c.AutoBuild)
            window->Action(QStringLiteral("actAutoBuild"))->trigger();
        editor->SetCaretAt(0, 0);
        // Cleared after the toggles and the caret move, so only builds caused by the key itself
        // are counted.
        build.clear();
        QTest::keyClick(editor, Qt::Key(c.Key));
        EXPECT_EQ(build.count(), c.Builds) << c.Key << " partial " << c.Partial << " auto " << c.AutoBuild;
    }
}

TEST_F(EditorMenus, MacroNamesAreColouredAfterTheValidation)
{
    window->SetEditorText(QStringLiteral("CARDS=1\nMACRO=stamp\nCARDS=1\nEND\nstamp=\n"));
    EXPECT_NE(editor->TokenAt(4, 1), TEditorToken::Keyword);
    window->Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_EQ(editor->TokenAt(4, 1), TEditorToken::Keyword);
    // The new text uses the name without defining it, so a second validation must drop the macro
    // found by the first.
    window->SetEditorText(QStringLiteral("CARDS=1\nstamp=\n"));
    window->Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_NE(editor->TokenAt(1, 1), TEditorToken::Keyword);
}

} // namespace
