// What a user can reach in the main window: every key an action shows runs
// that action (none is taken by a menu's Alt letter or by another action),
// every menu's Alt letter opens its menu, and the menus, the Insert menu and
// the side panel hold the window's actions in their order with their keys.
#include "app/TfrmMain.h"
#include "app/linkdata/LinkedData.h"
#include "support/ProgramFolderScope.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Shortcut events reaching the window's actions, swallowed so that nothing
// runs: which action got one, and whether Qt found its key ambiguous.
class TShortcutTrap : public QObject {
public:
    struct THit {
        QAction* Action;
        bool Ambiguous;
    };
    QList<THit> Hits;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        if (auto* action = qobject_cast<QAction*>(watched))
            Hits.append({action, static_cast<QShortcutEvent*>(event)->isAmbiguous()});
        return true;
    }
};

class WindowReach : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TfrmMain>(false);
        window->findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    ProgramFolderScope program;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(WindowReach, EveryKeyAnActionShowsRunsThatActionWhereverTheKeyboardIs)
{
    TShortcutTrap trap;
    QList<QAction*> keyed;
    for (QAction* action : window->findChildren<QAction*>()) {
        action->installEventFilter(&trap);
        // Every action at once, as none is kept from its key here.
        action->setEnabled(true);
        action->setVisible(true);
        // The editor's menus show the editor's own keys (Ctrl+Z, ...), which
        // the editor runs itself.
        if (!action->shortcut().isEmpty() && action->shortcutContext() != Qt::WidgetShortcut)
            keyed.append(action);
    }
    ASSERT_GT(keyed.size(), 40);
    QWidget* button = window->findChild<QPushButton*>(QStringLiteral("btnValidate"));
    for (QWidget* focus : {static_cast<QWidget*>(&window->Editor()), button}) {
        focus->setFocus();
        for (QAction* action : keyed) {
            const QKeyCombination key = action->shortcut()[0];
            trap.Hits.clear();
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            const QString what = action->objectName() + QLatin1Char(' ') + action->shortcut().toString() + QStringLiteral(" in ")
                + focus->metaObject()->className();
            ASSERT_EQ(trap.Hits.size(), 1) << what.toStdString();
            EXPECT_EQ(trap.Hits[0].Action, action) << what.toStdString() << " ran " << trap.Hits[0].Action->objectName().toStdString();
            EXPECT_FALSE(trap.Hits[0].Ambiguous) << what.toStdString();
        }
    }
    // No menu of the bar shares its Alt letter with an action's key, and
    // the letter opens the menu.
    for (QAction* entry : window->menuBar()->actions()) {
        QMenu* menu = entry->menu();
        ASSERT_NE(menu, nullptr);
        const QKeySequence alt = QKeySequence::mnemonic(entry->text());
        ASSERT_FALSE(alt.isEmpty()) << entry->text().toStdString();
        for (QAction* action : keyed)
            EXPECT_NE(action->shortcut(), alt) << entry->text().toStdString() << " and " << action->objectName().toStdString();
        // The window active again once the menu before is gone.
        QApplication::setActiveWindow(window.get());
        button->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, alt[0].key(), alt[0].keyboardModifiers());
        EXPECT_TRUE(menu->isVisible()) << entry->text().toStdString();
        // Escape closes the menu.
        while (QApplication::activePopupWidget())
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        window->menuBar()->setActiveAction(nullptr);
        QApplication::processEvents();
    }
}

// A menu's items as shown: a caption, a tab and its key; a submenu's title
// followed by " >"; separators left out.
QStringList ReachItems(const QMenu& menu)
{
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            items << action->text() + QStringLiteral(" >");
        else if (action->shortcut().isEmpty())
            items << action->text();
        else
            items << action->text() + QLatin1Char('\t') + action->shortcut().toString();
    }
    return items;
}

QMenu* ReachSubmenu(const QMenu* menu, const QString& title)
{
    for (const QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

TEST_F(WindowReach, MenusHoldTheWindowsActionsInTheirOrderWithTheirKeys)
{
    const auto menu = [this](const char* name) { return window->findChild<QMenu*>(QLatin1String(name)); };
    const QMenu* insert = menu("popInsert");
    const QMenu* modules = menu("mnuModules");
    const struct {
        const QMenu* Menu;
        const char* Path;
        QStringList Items;
    } cases[] = {
        {insert, "Insert",
         {"Label\tF8", "Frame\tCtrl+F8", "Color\tF9", "Gradient\tCtrl+F9", "Expression", "Image", "Font >", "Symbol",
          "GameIcons\tCtrl+F5", "Link", "Folder", "Include >", "Auto layout >", "Convert TEXT in HTMLTEXT",
          "To-do line\tAlt+T", "List of object frames", "Image as encoding", "PDF module as script >",
          "\"Lorem ipsum\" text\tCtrl+F6", "Create batch >", "Validation check >"}},
        {ReachSubmenu(insert, "Font"), "Insert > Font", {"FONT", "HTMLFONT"}},
        {ReachSubmenu(insert, "Include"), "Insert > Include",
         {"Include script", "Create script", "Open current", "Open all"}},
        {ReachSubmenu(insert, "Auto layout"), "Insert > Auto layout",
         {"Black/white\tCtrl+F1", "Color\tCtrl+F2", "White/black\tCtrl+F3", "Black/white (random)\tCtrl+Shift+F1",
          "Color (random)\tCtrl+Shift+F2", "White/black (random)\tCtrl+Shift+F3"}},
        {ReachSubmenu(insert, "PDF module as script"), "Insert > PDF module as script",
         {"Without names in text", "With names in text"}},
        {ReachSubmenu(insert, "Create batch"), "Insert > Create batch",
         {"Batch", "Batch (async.)", "Batch PDF", "Batch PDF (async.)"}},
        {ReachSubmenu(insert, "Validation check"), "Insert > Validation check", {"Missing labels", "Missing fonts"}},
        {modules, "Modules",
         {"Linked data", "Link first", "Link dis.", "Edit", "Visual &Editor\tF4", "Visual Editor\tF3", "Table", "Sim",
          "Script &list\tAlt+L", "The Game Crafter", "Tabletop Simulator", "Screentop", "Export", "Tile windows\tCtrl+T",
          "Versions >"}},
        {ReachSubmenu(modules, "Versions"), "Modules > Versions", {"Create difference", "Export spreadsheet"}},
        {menu("popVersion"), "version list", {"Create difference", "Export spreadsheet"}},
        {menu("popTab"), "tab row",
         {"Add new tab\tCtrl+N", "Add new version\tCtrl+D", "Rename", "Differences from saved",
          "Close current tab\tCtrl+F4"}},
        {menu("mnuTabs"), "File > Tabs",
         {"Add new tab\tCtrl+N", "Add new version\tCtrl+D", "Differences from saved", "Close current tab\tCtrl+F4",
          "Select next tab\tShift+F2", "Select previous tab\tShift+F1"}},
        {menu("popExport"), "Export", {"Screentop", "Tabletop Simulator"}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.Menu, nullptr) << c.Path;
        EXPECT_EQ(ReachItems(*c.Menu), c.Items) << c.Path;
    }
    // The menu bar's Insert menu is the Insert button's.
    EXPECT_EQ(menu("mnuInsert")->actions(), insert->actions());

    // The side panel, row by row, each button running its action.
    const char* rows[] = {"btnNew",       "btnNewWizard",    "btnOpen",         "btnOpenAll",    "btnReopen",
                          "btnNewLibrary", "btnSave",        "btnSaveAs",       "btnExit",       "btnValidate",
                          "btnBuild",     "btnPrint",        "btnSaveImg",      "btnSaveImgMT",  "btnCreatePDF",
                          "btnConvertPDF", "btnCreateGIF",   "btnCreateTIFF",   "btnBuildMax",   "btnPrintScript",
                          "btnInsert",    "btnLinks",        "btnSearch",       "btnReplace",    "btnCommentAdd",
                          "btnCommentToggle", "btnCommentRem", "btnAutoIndAdd", "btnAutoIndRem", "btnHelp",
                          "btnModify",    "btnSetup",        "btnInfo"};
    QList<QPushButton*> shown;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->parentWidget() && button->parentWidget()->objectName() == QLatin1String("pnLeft")
            && button->isVisible())
            shown.append(button);
    std::sort(shown.begin(), shown.end(), [](const QPushButton* a, const QPushButton* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QStringList names;
    for (const QPushButton* button : shown)
        names << button->objectName();
    QStringList expected;
    for (const char* name : rows)
        expected << QLatin1String(name);
    EXPECT_EQ(names, expected);
}

} // namespace
