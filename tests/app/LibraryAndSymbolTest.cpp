// The main window's Library button and Insert > Symbol, used as a user uses
// them: the library's chosen script opens as a new, unbuilt script; the
// symbol picker's choice goes in at the caret and its font and form are
// remembered.
#include "app/TfrmMain.h"
#include "deck/TDeck.h"
#include "editors/TfrmSymbol.h"
#include "editors/TfrmWizLib.h"
#include "run/ScriptSession.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class LibraryAndSymbol : public ::testing::Test {
protected:
    void SetUp() override { window.findChild<QTimer*>(QStringLiteral("timStart"))->stop(); }

    ProgramFolderScope program;
    QTemporaryDir work;
    TfrmMain window{false};
};

TEST_F(LibraryAndSymbol, TheLibrarysScriptOpensUnbuilt)
{
    // A library script that would write a file if it were built.
    const QString built = work.filePath(QStringLiteral("built.png"));
    const QByteArray library = "###LIBRARY=Writes a file\nCARDS=1\nCARDSIZE=1,1\nDPI=20\nSAVE=1,\"" + built.toUtf8()
                               + "\"\n###LIBRARY=Other\nCARDS=2\n";
    ASSERT_TRUE(WriteTestFile(program.FilePath(QStringLiteral("lib.txt")), library));
    // Auto build on: the edit below would build a second later, after the
    // library's script has replaced it.
    QCheckBox* autoBuild = nullptr;
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        if (box->text() == QLatin1String("Auto build"))
            autoBuild = box;
    ASSERT_NE(autoBuild, nullptr);
    autoBuild->setChecked(true);
    window.Settings().Main.AutoSave = false;
    window.Editor().setText(QStringLiteral("CARDS=3\n"));
    window.Session().Deck().SetModified(false);

    auto* button = window.findChild<QPushButton*>(QStringLiteral("btnNewLibrary"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("Library"));
    bool shown = false;
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = qobject_cast<TfrmWizLib*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lboList"));
        ASSERT_EQ(list->count(), 2);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Writes a file"));
        dialog->findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
    });
    button->click();
    ASSERT_TRUE(shown);
    EXPECT_EQ(window.EditorText(), QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=20\nSAVE=1,\"") + built + "\"");
    const TDeck& deck = window.Session().Deck();
    EXPECT_TRUE(deck.Window.Modified);
    EXPECT_TRUE(deck.Script().FileName.isEmpty());
    // Neither validated nor built, not even by the auto-build a second later.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1600)
        QTest::qWait(50);
    EXPECT_FALSE(deck.Window.Validated);
    EXPECT_EQ(deck.CardStore.CardCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(built));
}

TEST_F(LibraryAndSymbol, InsertMenusSymbolPutsThePickedCharacterAtTheCaret)
{
    QMenu* insert = window.MenuOf(QStringLiteral("mnuInsert"));
    ASSERT_NE(insert, nullptr);
    QAction* symbol = nullptr;
    for (QAction* action : insert->actions())
        if (action->text() == QLatin1String("Symbol"))
            symbol = action;
    ASSERT_NE(symbol, nullptr);
    ASSERT_TRUE(symbol->isEnabled());

    window.Editor().setText(QStringLiteral("TEXT=1,,0,0,1,1"));
    window.Editor().setCursorPosition(0, 7);
    const struct {
        int Steps;   // Right arrows from "A"
        bool AsCode; // the "ASCII code" form
        const char* Inserted;
        int Form;
    } picks[] = {{1, false, "B", 0}, {2, true, "\\67\\", 1}};
    QString expected = QStringLiteral("TEXT=1,,0,0,1,1");
    int caret = 7;
    for (const auto& pick : picks) {
        QTimer::singleShot(0, &window, [&] {
            auto* picker = qobject_cast<TfrmSymbol*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            auto* grid = picker->findChild<QTableWidget*>(QStringLiteral("stgSymbol"));
            grid->setFocus();
            for (int k = 0; k < pick.Steps; ++k)
                QTest::keyClick(grid, Qt::Key_Right);
            if (pick.AsCode) {
                // The form's mnemonic: an animated click.
                QTest::keyClick(picker->windowHandle(), Qt::Key_A, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([&] { return picker->Form() == 1; }, 2000));
            }
            picker->findChild<QPushButton*>(QStringLiteral("btnInsert"))->click();
        });
        symbol->trigger();
        expected.insert(caret, QString::fromUtf8(pick.Inserted));
        caret += int(QString::fromUtf8(pick.Inserted).size());
        EXPECT_EQ(window.EditorText(), expected);
        EXPECT_EQ(window.WindowSettings().SymbolType, pick.Form);
    }

    // Cancel inserts nothing and remembers nothing new.
    QTimer::singleShot(0, &window, [] {
        auto* picker = qobject_cast<TfrmSymbol*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        picker->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    symbol->trigger();
    EXPECT_EQ(window.EditorText(), expected);
    EXPECT_EQ(window.WindowSettings().SymbolType, 1);
}

} // namespace
