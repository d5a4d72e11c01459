// The main window's script tabs and files, its side panel's captions, its
// keys, a batch run's placement and the platform glue.
#include "app/PlatformGlue.h"
#include "app/SidePanel.h"
#include "app/TMainSession.h"
#include "app/TfrmDeckCompare.h"
#include "app/TfrmMain.h"
#include "app/tabs/TScriptTab.h"
#include "deck/TDeck.h"
#include "output/TPageReport.h"
#include "platform/IniAccess.h"
#include "run/ScriptSession.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives a real main window through its actions and checks what comes out in the tabs, the editor
// text, the deck state and the files on disk. A test assigns the fixture's answer fields, triggers
// an action, then reads back the counters and lists that the window's questions filled. Closing
// one window and making another in the same test stands for a restart, so settings and recent
// files must survive in the program folder between the two. The PlatformGlue tests at the end need
// no fixture and check free functions and small windows directly.
class ScriptTabs : public ::testing::Test {
protected:
    // Joins the name to the temporary folder and touches no disk, so it also serves for files that
    // are meant to be missing.
    QString Path(const QString& name) const { return scripts.filePath(name); }
    // Hands back the full path so that the result can go straight to OpenScript(). A failed write
    // is recorded but does not stop the test, because EXPECT goes on where ASSERT would return.
    QString Script(const QString& name, const QByteArray& text) const
    {
        EXPECT_TRUE(WriteTestFile(Path(name), text));
        return Path(name);
    }
    // A visible window whose questions and dialogs answer from the test.
    void Answer(TfrmMain& window)
    {
        // The test program's own arguments are no command line of the window.
        window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        // The lambdas hold the fixture and read its fields when they are called, not when they are
        // set. A test can therefore call Answer() once and change saveAnswer or yesNo between two
        // actions.
        window.Dialogs().SaveFile = [this](const QString&) { return saveAnswer; };
        window.Dialogs().OpenFile = [this](const QString&) { return openAnswer; };
        window.Dialogs().BrowseFolder = [this](const QString&) { return folderAnswer; };
        // Counts before it answers, so that a test can tell a question answered with No from one
        // that was not asked.
        window.Dialogs().AskSave = [this](const QString&) {
            ++questions;
            return saveQuestion;
        };
        // Texts are collected in order, so comparing the whole list also shows that no further
        // message appeared.
        window.Dialogs().Message = [this](const QString& text) { messages.append(text); };
        window.Dialogs().AskYesNo = [this](const QString& question) {
            asked.append(question);
            return yesNo;
        };
    }
    // The index is the tab's place on the screen, which differs from the order of making once a
    // tab has been dragged. The name is read through the tab's own session, so it also shows which
    // deck the tab is bound to.
    QString TabFile(TfrmMain& window, int screenIndex) const
    {
        return window.Tab(screenIndex).Session().Deck().Script().FileName;
    }

    // Declared first and so destroyed last among the members. It has to span the whole test,
    // because a second window finds there what the first one stored.
    ProgramFolderScope program;
    QTemporaryDir scripts;
    // The three path answers start empty, which the dialogs' callers take as a cancelled choice.
    QString saveAnswer;
    QString openAnswer;
    QString folderAnswer;
    // No lets a modified script be replaced without being saved; tests that want to cancel or save
    // set another button first.
    QMessageBox::StandardButton saveQuestion = QMessageBox::No;
    int questions = 0;
    QStringList messages;
    QStringList asked;
    // With false the layout question after a dropped data file is declined and just the inserted
    // line remains.
    bool yesNo = false;
};

TEST_F(ScriptTabs, GreekChineseAndEmojiSurviveOpenEditSaveAndReopenByteForByte)
{
    // Mixes characters of two, three and four UTF-8 bytes: Greek, Chinese and emoji. The emoji
    // also take two UTF-16 units each in a QString, so code that cuts or counts by unit would
    // damage them.
    const QString text = QStringLiteral("; \u0391\u03B8\u03AE\u03BD\u03B1 \u5317\u4EAC \U0001F409\U0001F3B4\n"
                                        "TEXT=1,\"\u03B3\u03B5\u03B9\u03B1 \u4F60\u597D \U0001F600\",0,0,6,2\n");
    const QString file = Script(QStringLiteral("unicode.qlr"), text.toUtf8());
    {
        // The inner block ends this window before the next one is made, so that its recent files
        // are stored by then.
        TfrmMain window(false);
        Answer(window);
        window.OpenScript(file);
        EXPECT_EQ(window.EditorText(), text);
        // An edit at the end, as typed.
        QsciScintilla& editor = window.Editor();
        // Goes through the editor widget and not through the deck, so the next check shows that
        // the editor's change signal reaches the deck's Modified flag.
        editor.append(QStringLiteral("; \u00E9\u00E8 \u6F22\u5B57 \U0001F984\n"));
        EXPECT_TRUE(window.Session().Deck().Window.Modified);
        window.Action(QStringLiteral("actSave"))->trigger();
        EXPECT_FALSE(window.Session().Deck().Window.Modified);
    }
    // The file is compared as bytes, so an added byte order mark or a changed line end would fail
    // here although the text looked the same.
    const QByteArray expected = (text + QStringLiteral("; \u00E9\u00E8 \u6F22\u5B57 \U0001F984\n")).toUtf8();
    EXPECT_EQ(ReadTestFile(file), expected);
    // Reopened from the recent files of the last session.
    TfrmMain window(false);
    Answer(window);
    // ASSERT and not EXPECT, because at(0) on an empty list is out of range.
    ASSERT_FALSE(window.RecentFiles().IsEmpty());
    window.ReopenRecent(window.RecentFiles().Captions().at(0));
    EXPECT_EQ(window.EditorText().toUtf8(), expected);
}

TEST_F(ScriptTabs, TabsAddCloseStepAndReorderKeepingTheirDecks)
{
    TfrmMain window(false);
    Answer(window);
    const QString a = Script(QStringLiteral("a.qlr"), "CARDS=1\n");
    const QString b = Script(QStringLiteral("b.qlr"), "CARDS=2\n");
    const QString c = Script(QStringLiteral("c.qlr"), "CARDS=3\n");
    window.OpenScript(a);
    // The new tab becomes the current one and OpenScript() loads into the current tab. Two adds
    // and three opens therefore give three tabs, as the window starts with one.
    window.Action(QStringLiteral("actTabAdd"))->trigger();
    window.OpenScript(b);
    window.Action(QStringLiteral("actTabAdd"))->trigger();
    window.OpenScript(c);
    // Later steps use fixed tab positions, so the test stops here if the count is off.
    ASSERT_EQ(window.TabCount(), 3);
    EXPECT_EQ(window.TabWidget().currentIndex(), 2);
    // The comparison window has a column per open deck.
    window.SetDeckCompare(true);
    EXPECT_EQ(window.DeckCompareWindow().ViewCount(), 3);

    // Next and previous wrap around.
    window.Action(QStringLiteral("actTabNext"))->trigger();
    EXPECT_EQ(window.TabWidget().currentIndex(), 0);
    window.Action(QStringLiteral("actTabPrev"))->trigger();
    EXPECT_EQ(window.TabWidget().currentIndex(), 2);
    EXPECT_EQ(window.EditorText(), QStringLiteral("CARDS=3\n"));

    // A drag moves the tab with its editor and deck; the deck list keeps
    // the order the tabs were made in.
    window.TabWidget().tabBar()->moveTab(2, 0);
    EXPECT_EQ(TabFile(window, 0), c);
    EXPECT_EQ(TabFile(window, 1), a);
    EXPECT_EQ(window.OpenScriptNames(), a + QLatin1Char('\n') + b + QLatin1Char('\n') + c);

    // Closing the middle tab leaves the others bound to their scripts.
    window.TabWidget().setCurrentIndex(1);
    window.Action(QStringLiteral("actTabDel"))->trigger();
    ASSERT_EQ(window.TabCount(), 2);
    EXPECT_EQ(TabFile(window, 0), c);
    EXPECT_EQ(TabFile(window, 1), b);
    // The comparison window is still open here, so its columns must follow the closing of a tab
    // without being set up again.
    EXPECT_EQ(window.DeckCompareWindow().ViewCount(), 2);
    window.SetDeckCompare(false);
    window.TabWidget().setCurrentIndex(1);
    EXPECT_EQ(window.EditorText(), QStringLiteral("CARDS=2\n"));
    // The window's Session() is that of the current tab, so it has to change along with the
    // editor.
    EXPECT_EQ(window.Session().Deck().Script().FileName, b);

    // A middle click closes the tab under the mouse, and beside the tabs nothing.
    QTabBar* bar = window.TabWidget().tabBar();
    // The event is built by hand and sent directly to the bar. sendEvent() returns after the
    // handler has run, so the result can be checked on the next line; no release follows, so the
    // press alone must close the tab.
    const auto middleClick = [bar](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
    };
    // Tab 0 holds c while b at index 1 is the current tab. The click must close the tab that was
    // hit, not the current one.
    middleClick(bar->tabRect(0).center());
    ASSERT_EQ(window.TabCount(), 1);
    EXPECT_EQ(TabFile(window, 0), b);
    // The last tab stays.
    window.Action(QStringLiteral("actTabDel"))->trigger();
    EXPECT_EQ(window.TabCount(), 1);
    // One message in the whole test: the earlier closes went through without a word and the
    // refused one said why.
    EXPECT_EQ(messages, QStringList({QStringLiteral("You can't close the last tab")}));
}

TEST_F(ScriptTabs, ClosingAModifiedTabAsksAndCancelKeepsIt)
{
    TfrmMain window(false);
    Answer(window);
    // A second tab is needed, since the last one cannot be closed and the save question would not
    // be reached.
    window.Action(QStringLiteral("actTabAdd"))->trigger();
    // Text that was never saved: the tab is modified and has no file name yet, which matters for
    // the Yes case below.
    window.Editor().setText(QStringLiteral("CARDS=5\n"));
    saveQuestion = QMessageBox::Cancel;
    window.Action(QStringLiteral("actTabDel"))->trigger();
    EXPECT_EQ(window.TabCount(), 2);
    // Exactly one question, so the close does not ask twice for the same tab.
    EXPECT_EQ(questions, 1);
    // Yes saves under the name the dialog gives, then closes.
    saveQuestion = QMessageBox::Yes;
    saveAnswer = Path(QStringLiteral("kept.qlr"));
    // Here the close asks, gets Yes, asks for a name because the deck has none, writes the file
    // and then removes the tab.
    window.Action(QStringLiteral("actTabDel"))->trigger();
    EXPECT_EQ(window.TabCount(), 1);
    EXPECT_EQ(ReadTestFile(saveAnswer), QByteArray("CARDS=5\n"));
}

TEST_F(ScriptTabs, NewVersionsAndRename)
{
    TfrmMain window(false);
    Answer(window);
    const QString deck9 = Script(QStringLiteral("deck9.qlr"), "CARDS=9\n");
    window.OpenScript(deck9);
    // The number at the end of the name is counted up: deck9.qlr gives deck10.qlr, opened in a tab
    // of its own.
    window.Action(QStringLiteral("actTabVersion"))->trigger();
    // Back to deck9 for a second version. Counting up gives deck10 again, which exists by now, so
    // the next free number, deck11, must be taken.
    window.TabWidget().setCurrentIndex(0);
    window.Action(QStringLiteral("actTabVersion"))->trigger();
    ASSERT_EQ(window.TabCount(), 3);
    EXPECT_EQ(TabFile(window, 1), Path(QStringLiteral("deck10.qlr")));
    EXPECT_EQ(TabFile(window, 2), Path(QStringLiteral("deck11.qlr")));
    // The new version is a file on disk with the script's text, not just a tab with a new name.
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("deck11.qlr"))), QByteArray("CARDS=9\n"));

    // Rename to the same name keeps the file; to another drops the old one.
    saveAnswer = Path(QStringLiteral("deck11.qlr"));
    window.Action(QStringLiteral("actRename"))->trigger();
    EXPECT_TRUE(QFileInfo::exists(saveAnswer));
    // A different name this time, so the old file must go and the deck must take the new name.
    saveAnswer = Path(QStringLiteral("final.qlr"));
    window.Action(QStringLiteral("actRename"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("deck11.qlr"))));
    EXPECT_EQ(window.Session().Deck().Script().FileName, saveAnswer);
    // A cancelled Save as keeps the name.
    saveAnswer.clear();
    window.Action(QStringLiteral("actSaveAs"))->trigger();
    EXPECT_EQ(window.Session().Deck().Script().FileName, Path(QStringLiteral("final.qlr")));
}

TEST_F(ScriptTabs, OpenAllOfAFolderAndReopenItFromTheRecentFiles)
{
    QDir(scripts.path()).mkdir(QStringLiteral("set"));
    // Written with b before a, so the tab order checked below comes from sorting and not from the
    // order of writing. The csv file is there to be passed over.
    Script(QStringLiteral("set/b.txt"), "CARDS=2\n");
    Script(QStringLiteral("set/a.qlr"), "CARDS=1\n");
    Script(QStringLiteral("set/c.csv"), "a,b\n");
    TfrmMain window(false);
    Answer(window);
    // Makes two empty tabs. As the count is two again after opening the folder, the old tabs were
    // replaced and not added to.
    window.Action(QStringLiteral("actTabAdd"))->trigger();
    folderAnswer = Path(QStringLiteral("set"));
    window.Action(QStringLiteral("actOpenAll"))->trigger();
    ASSERT_EQ(window.TabCount(), 2);
    EXPECT_EQ(TabFile(window, 0), Path(QStringLiteral("set/a.qlr")));
    EXPECT_EQ(TabFile(window, 1), Path(QStringLiteral("set/b.txt")));
    // The folder itself is the newest recent entry, so one choice in the menu can bring back the
    // set.
    EXPECT_EQ(window.RecentFiles().Captions().at(0), folderAnswer);

    // A recent folder closes the other tabs and opens all of it again.
    window.Action(QStringLiteral("actTabAdd"))->trigger();
    window.ReopenRecent(folderAnswer);
    EXPECT_EQ(window.TabCount(), 2);
    // A recent file that is gone is reported and leaves the menu.
    window.AddRecentFile(Path(QStringLiteral("gone.qlr")));
    window.ReopenRecent(Path(QStringLiteral("gone.qlr")));
    // value(0) gives an empty string when there is no message, so a missing message fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(messages.value(0), QStringLiteral("File <") + Path(QStringLiteral("gone.qlr")) + QStringLiteral("> not found"));
    EXPECT_FALSE(window.RecentFiles().Captions().contains(Path(QStringLiteral("gone.qlr"))));
}

TEST_F(ScriptTabs, LastWorkComesBackInTabsWithAnEmptyTabForADeletedFile)
{
    const QString a = Script(QStringLiteral("a.qlr"), "CARDS=1\n");
    const QString b = Script(QStringLiteral("b.qlr"), "CARDS=2\n");
    {
        TfrmMain window(false);
        Answer(window);
        window.OpenScript(a);
        window.AddTab();
        window.OpenScript(b);
        window.AddTab();
        window.OpenScript(Script(QStringLiteral("c.qlr"), "CARDS=3\n"));
    }
    // Removed after the first window is gone and before the next start, as if the file had been
    // deleted between two sessions.
    QFile::remove(Path(QStringLiteral("b.qlr")));
    // The tabs are checked right after construction with no event loop run, so the constructor
    // itself must have restored them.
    TfrmMain window(false);
    ASSERT_EQ(window.TabCount(), 3);
    EXPECT_EQ(TabFile(window, 0), a);
    // The deleted file leaves an empty tab in its place. Were it skipped, c.qlr would move to
    // index 1 and later tabs would lose their positions.
    EXPECT_TRUE(TabFile(window, 1).isEmpty());
    EXPECT_EQ(TabFile(window, 2), Path(QStringLiteral("c.qlr")));
    // The third tab was current when the first window closed, yet the restored window begins at
    // the first.
    EXPECT_EQ(window.TabWidget().currentIndex(), 0);
}

TEST_F(ScriptTabs, OnlyTheLastDroppedFileCounts)
{
    TfrmMain window(false);
    Answer(window);
    const QString deck = Script(QStringLiteral("deck.qlr"), "CARDS=4\n");
    // Neither x.png nor data.csv exists on disk. The kind of file is taken from the name, and the
    // script in the middle must not be opened.
    window.DropFiles({Path(QStringLiteral("x.png")), deck, Path(QStringLiteral("data.csv"))});
    EXPECT_EQ(window.EditorText(), QStringLiteral("LINK=") + Path(QStringLiteral("data.csv")));
    EXPECT_TRUE(window.Session().Deck().Window.Modified);
    // The question was asked once and answered with No, which is why the text above is the LINK
    // line alone.
    EXPECT_EQ(asked, QStringList({QStringLiteral("Do you want to create a layout based on this file?")}));
    // Emptied so that the next comparison sees the IMAGE line by itself.
    window.Editor().clear();
    window.DropFiles({Path(QStringLiteral("data.csv")), Path(QStringLiteral("p.png"))});
    EXPECT_EQ(window.EditorText(), QStringLiteral("IMAGE=,") + Path(QStringLiteral("p.png")) + QStringLiteral(",0,0,100%,100%,0,P"));
    // A script opens in the current tab after the save question.
    window.DropFiles({Path(QStringLiteral("data.csv")), deck});
    // The IMAGE line left the tab modified, so opening the script asks first, and No discards that
    // line. A count of one also shows that the two earlier drops, which just insert a line, asked
    // nothing.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(window.EditorText(), QStringLiteral("CARDS=4\n"));
}

TEST_F(ScriptTabs, ADroppedDataFileCanBecomeALaidOutAndBuiltDeck)
{
    TfrmMain window(false);
    Answer(window);
    const QString data = Script(QStringLiteral("cards.csv"), "name,power\nWolf,3\nOwl,1\n");
    window.Editor().setText(QStringLiteral("CARDSIZE=2,3\nDPI=30\n"));
    window.Editor().setCursorPosition(2, 0);
    // Yes answers both questions, first the layout and then the build, which leads through the
    // whole chain in one drop.
    yesNo = true;
    // The build saves the new script first (auto-save): it gets a name.
    saveAnswer = Path(QStringLiteral("cards.qlr"));
    window.DropFiles({data});
    EXPECT_EQ(asked, QStringList({QStringLiteral("Do you want to create a layout based on this file?"),
                                  QStringLiteral("Do you want to validate and build the deck?")}));
    const QString text = window.EditorText();
    // The older lines must still come first and unchanged, with the link right below them. The
    // text is streamed into the failure so the generated script can be read.
    EXPECT_TRUE(text.startsWith(QStringLiteral("CARDSIZE=2,3\nDPI=30\nLINK=") + data)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nVISUAL=")) && text.contains(QStringLiteral("\nENDVISUAL")))
        << text.toStdString();
    // The laid-out script validates and builds a card per row.
    const TDeck& deck = window.Session().Deck();
    // The log history is added to a failure, since it holds the validator's reasons.
    EXPECT_TRUE(deck.Window.Validated) << window.Log().History().join(QLatin1Char('\n')).toStdString();
    // Two cards from a file of three lines: the first line names the columns and makes no card.
    EXPECT_EQ(TPageReport::StoredCards(deck).size(), 2u);
    EXPECT_EQ(deck.Script().FileName, Path(QStringLiteral("cards.qlr")));
}

TEST_F(ScriptTabs, ADroppedDataFileWithANameNoLayoutHoldsSaysItIsLeftOut)
{
    TfrmMain window(false);
    Answer(window);
    // Labels are turned into capitals, so this column becomes COST(GOLD), and its brackets cannot
    // stand in a layout's label.
    const QString data = Script(QStringLiteral("odd.csv"), "name,cost(gold)\nWolf,3\n");
    window.Editor().setText(QStringLiteral("CARDSIZE=2,3\nDPI=30\n"));
    window.Editor().setCursorPosition(2, 0);
    yesNo = true;
    saveAnswer = Path(QStringLiteral("odd.qlr"));
    window.DropFiles({data});
    // Stops the test when the count is wrong, because the next line reads the first message by
    // index.
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages[0], QStringLiteral("The name <COST(GOLD)> cannot be used in a layout: it holds the character (: "
                                          "that label is left out of the layout"));
    // The other label is laid out and the script still builds.
    const QString text = window.EditorText();
    // The good column is used as [NAME], while the closing part of the other label must not occur
    // anywhere in the script.
    EXPECT_TRUE(text.contains(QStringLiteral("[NAME]"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("COST(GOLD)]"))) << text.toStdString();
    EXPECT_TRUE(window.Session().Deck().Window.Validated) << window.Log().History().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ScriptTabs, NewDeckStartsFromTheTemplateFile)
{
    // Written before the window is made and before the action runs, so the new deck can find it.
    ASSERT_TRUE(WriteTestFile(program.FilePath(QStringLiteral("newScriptTemplate.txt")), "CARDS=9\nCARDSIZE=6,9\n"));
    TfrmMain window(false);
    Answer(window);
    window.Action(QStringLiteral("actNew"))->trigger();
    EXPECT_EQ(window.EditorText(), QStringLiteral("CARDS=9\nCARDSIZE=6,9\n"));
    // Text from the template does not count as the user's change, so closing such a deck needs no
    // save question.
    EXPECT_FALSE(window.Session().Deck().Window.Modified);
    // The template gives its text but not its name; otherwise a later save would have a file name
    // to write to.
    EXPECT_TRUE(window.Session().Deck().Script().FileName.isEmpty());
}

// The side panel's buttons carry no "&" of their own, so the actions' Alt
// keys are not claimed twice; and no key belongs to two actions.
TEST_F(ScriptTabs, SideButtonsHaveNoMnemonicsAndNoKeyServesTwoActions)
{
    // A single & marks a key and is dropped, a doubled one is Qt's way to write a real ampersand
    // and stays, and one at the end of the text is dropped too: "a&" gives "a".
    const struct {
        const char* Action;
        const char* Caption;
    } captions[] = {{"&Validate", "Validate"}, {"E&xit program", "Exit program"}, {"Save", "Save"},
                    {"R&&D", "R&&D"},         {"&Reopen deck >", "Reopen deck >"}, {"a&", "a"}};
    for (const auto& c : captions)
        EXPECT_EQ(SideButtonCaption(QLatin1String(c.Action)), QLatin1String(c.Caption)) << c.Action;

    TfrmMain window(false);
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^btn")));
    // With no buttons found the loop below would pass without checking anything.
    ASSERT_FALSE(buttons.isEmpty());
    // Applying SideButtonCaption() to text that is already stripped changes nothing. A caption
    // that does change here still carries a key mark of its own.
    for (const QPushButton* button : buttons)
        EXPECT_EQ(SideButtonCaption(button->text()), button->text()) << button->objectName().toStdString();
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("btnValidate"))->text(), QStringLiteral("Validate"));

    QMap<QString, QString> owners;
    // Actions without a key or without a name are passed over: the first cannot clash and the
    // second could not be named in a failure.
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcut().isEmpty() || action->objectName().isEmpty())
            continue;
        const QString key = action->shortcut().toString();
        EXPECT_FALSE(owners.contains(key)) << key.toStdString() << ": " << owners.value(key).toStdString() << " and "
                                           << action->objectName().toStdString();
        // Inserted after the check, so the failure above names the action that held the key
        // before.
        owners.insert(key, action->objectName());
    }
    // toString() gives Qt's portable text by default, so these names do not vary with the platform
    // or the language.
    const struct {
        const char* Name;
        const char* Key;
    } keys[] = {{"actNew", "Alt+N"}, {"actOpen", "Alt+O"}, {"actSave", "Ctrl+S"}, {"actTabAdd", "Ctrl+N"},
                {"actTabDel", "Ctrl+F4"}, {"actTabNext", "Shift+F2"}, {"actTabPrev", "Shift+F1"},
                {"actTabVersion", "Ctrl+D"}, {"actNewWizard", "Alt+W"}};
    for (const auto& k : keys)
        EXPECT_EQ(window.Action(QLatin1String(k.Name))->shortcut().toString(), QLatin1String(k.Key)) << k.Name;
}

// A batch run, hidden or in a window, leaves the window's placement, the
// recent files and the open scripts of the user's last session alone.
TEST_F(ScriptTabs, BatchRunsLeaveTheWindowPlacementUntouched)
{
    const QString script = Script(QStringLiteral("deck.qlr"), "CARDS=1\nCARDSIZE=2,3\nDPI=30\n");
    // A placement from an earlier user session. win_width is left out on purpose, so its absence
    // can be checked afterwards.
    IniWriteInt(QStringLiteral("form_main"), QStringLiteral("win_left"), 40);
    IniWriteStr(QStringLiteral("LW"), QStringLiteral("1"), QStringLiteral("/mine.qlr"));
    for (const bool hidden : {true, false}) {
        {
            TfrmMain window(hidden);
            Answer(window);
            const TBatchOutcome outcome = window.ProcessCommandLine({script, QStringLiteral("/CREATEPNG")});
            EXPECT_EQ(outcome.ExitStatus, 0);
            // Moves the window far from the stored position. If closing it wrote the placement,
            // win_left would no longer be 40.
            window.setGeometry(900, 700, 300, 300);
        }
        // Read after the block, when the window's destructor has run, because that is where a
        // placement would be written.
        EXPECT_EQ(IniReadInt(QStringLiteral("form_main"), QStringLiteral("win_left"), -1), 40) << hidden;
        // The default of -1 comes back, so the key was not written at all rather than written with
        // an old value.
        EXPECT_EQ(IniReadInt(QStringLiteral("form_main"), QStringLiteral("win_width"), -1), -1) << hidden;
        EXPECT_EQ(IniReadStr(QStringLiteral("LW"), QStringLiteral("1"), QString()), QStringLiteral("/mine.qlr"));
        EXPECT_EQ(IniReadStr(QStringLiteral("MRU"), QStringLiteral("1"), QStringLiteral("none")), QStringLiteral("none"));
    }
    // A window the user worked in keeps its placement.
    {
        // Made and closed without a command line, which counts as a normal session, so this time
        // the width is stored.
        TfrmMain window(false);
    }
    EXPECT_NE(IniReadInt(QStringLiteral("form_main"), QStringLiteral("win_width"), -1), -1);
}

TEST(PlatformGlue, BrowserEmulationIsReportedAsEnabled)
{
    EXPECT_EQ(BrowserEmulationMode(), 5);
    EXPECT_TRUE(IsIe11Enabled());
    // Mode 0 is refused and 3 is accepted; the calls report this through their result.
    EXPECT_FALSE(SetBrowserEmulationMode(0));
    EXPECT_TRUE(SetBrowserEmulationMode(3));
    // The host gathers messages instead of showing them, so the text can be compared without a
    // window.
    THeadlessHost host(nullptr);
    EnableIe11(host);
    EXPECT_EQ(host.Messages(), QStringList({QStringLiteral("IE11 enabled (you must restart the program).")}));
}

TEST(PlatformGlue, ProgressStatesOnTheStatusBar)
{
    // States 1 to 4 give the flags 1, 2, 4 and 8, doubling with each step: 3 gives 4. State 0 and
    // numbers outside the range, like 5 and -1, give 0.
    const int flags[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {5, 0}, {-1, 0}};
    for (const auto& f : flags)
        EXPECT_EQ(TaskbarStateFlag(f[0]), f[1]) << f[0];
    // With no bar set both calls answer false and do nothing further, so a caller need not check
    // for a bar first.
    TTaskbarProgress none;
    EXPECT_FALSE(none.SetTaskbarState(2));
    EXPECT_FALSE(none.SetTaskbarProgress(10, 5));
    QProgressBar bar;
    TTaskbarProgress progress;
    progress.SetBar(&bar);
    EXPECT_TRUE(progress.SetTaskbarState(2));
    // A widget without a parent starts hidden, so this shows that setting the state made the bar
    // appear.
    EXPECT_FALSE(bar.isHidden());
    EXPECT_TRUE(progress.SetTaskbarProgress(qint64(540), qint64(27)));
    EXPECT_EQ(bar.maximum(), 540);
    EXPECT_EQ(bar.value(), 27);
    // Totals past the bar's range are scaled down alike.
    EXPECT_TRUE(progress.SetTaskbarProgress(qint64(1) << 40, qint64(1) << 39));
    EXPECT_EQ(bar.value() * 2, bar.maximum());
    EXPECT_TRUE(progress.SetTaskbarState(3));
    EXPECT_EQ(progress.State(), 3);
    // An unknown state is accepted but has no flag, so it hides the bar the way no progress would.
    EXPECT_TRUE(progress.SetTaskbarState(9));
    EXPECT_TRUE(bar.isHidden());
}

TEST(PlatformGlue, WaitAndMessageWindows)
{
    TfrmWait wait;
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("Please wait..."));
    EXPECT_EQ(wait.size(), QSize(251, 101));
    wait.SetMessage(QStringLiteral("Print preview"));
    EXPECT_EQ(wait.Message(), QStringLiteral("Print preview"));
    TfrmMessage message;
    message.SetCaption(QStringLiteral("Unloading fonts..."));
    EXPECT_EQ(message.windowTitle(), QStringLiteral("Unloading fonts..."));
    // With false the text gets a blank in front, with true it is shown as given. The comparison
    // pins down that one character.
    message.ShowText(QStringLiteral("1/3 a.ttf"), false);
    EXPECT_EQ(message.Text(), QStringLiteral(" 1/3 a.ttf"));
    message.ShowText(QStringLiteral("Loading"), true);
    EXPECT_EQ(message.Text(), QStringLiteral("Loading"));
}

} // namespace
