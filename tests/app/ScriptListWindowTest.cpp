// The script list window: editing and saving the list, its save question,
// its kept output choice, and runs that give every script a tab of its own.
#include "app/TMainSession.h"
#include "app/TfrmMain.h"
#include "app/output/TfrmScriptList.h"
#include "run/BatchRun.h"
#include "app/tabs/TScriptTab.h"
#include "deck/TDeck.h"
#include "platform/IniAccess.h"
#include "run/ScriptSession.h"
#include "shell/TLog.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two cards at a low resolution keep each build small. Both cards matter to the tests, which look
// for numbered images such as one_1.png and two_2.png.
const QByteArray kListWindowDeck = "CARDS=2\nCARDSIZE=2,3\nDPI=20\nBORDER=NONE\n";

// Gives each test a main window of its own with the list window inside it. The questions and
// messages of the list window are replaced by functions that record or answer from the members
// below, so no dialog waits for a user and a test steers the answers by setting a member.
class ScriptListWindow : public ::testing::Test {
protected:
    ScriptListWindow()
    {
        main = std::make_unique<TfrmMain>(false);
        // The test program's own arguments are no command line of the window.
        main->findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        // The main window owns the list window, so this pointer is valid only as long as main is.
        list = main->findChild<TfrmScriptList*>(QStringLiteral("frmScriptList"));
        list->Dialogs().Message = [this](const QString& text) { messages << text; };
        // The answer is read when the question comes, so a test can change saveAnswer between two
        // steps.
        list->Dialogs().AskSave = [this](const QString&) { return saveAnswer; };
        list->Dialogs().SaveList = [this] { return saveName; };
    }
    QString Path(const QString& name) const { return folder.filePath(name); }
    // Returns the full path so that a call can be passed straight to Open(). The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    QString File(const QString& name, const QByteArray& text) const
    {
        EXPECT_TRUE(WriteTestFile(Path(name), text));
        return Path(name);
    }
    void Open(const QString& file)
    {
        // The path is captured by value because the function stays in the dialogs after Open() has
        // returned; a reference would dangle.
        list->Dialogs().OpenList = [file] { return file; };
        list->OpenList();
    }

    // Declared before main, so it is made earlier and goes later. The window reads its settings
    // when made and writes them when dropped, and both must happen inside this scope.
    ProgramFolderScope program;
    QTemporaryDir folder;
    std::unique_ptr<TfrmMain> main;
    TfrmScriptList* list = nullptr;
    QStringList messages;
    QMessageBox::StandardButton saveAnswer = QMessageBox::Cancel;
    // Empty stands for a user who gives no name, which makes saving fail.
    QString saveName;
};

TEST_F(ScriptListWindow, TheMainWindowsActionShowsTheWindow)
{
    ASSERT_NE(list, nullptr);
    QAction* action = main->Action(QStringLiteral("actScriptList"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Script &list"));
    EXPECT_EQ(action->shortcut().toString(), QStringLiteral("Alt+L"));
    // Nothing else in this test shows the window, so its being visible is the work of the action.
    action->trigger();
    EXPECT_TRUE(list->isVisible());
}

TEST_F(ScriptListWindow, RunGivesEachScriptATabOfItsOwnAndLeavesTheCurrentTabAlone)
{
    File(QStringLiteral("one.qlr"), kListWindowDeck);
    File(QStringLiteral("two.qlr"), kListWindowDeck);
    File(QStringLiteral("three.qlr"), kListWindowDeck);
    // The names are relative and are found in the list's own folder. The second has no file and is
    // passed over: it gets no tab, does not count as built and does not stop the run.
    Open(File(QStringLiteral("list.txt"), "one.qlr\nmissing.qlr\ntwo.qlr\nthree.qlr\n"));
    main->SetEditorText(QStringLiteral("CARDS=1\n; unsaved work\n"));
    // Kept from before the run, because the new tabs may change which one is current. The check on
    // the script text further down needs this very tab.
    TScriptTab* work = &main->CurrentTab();
    list->SetOutputIndex(5); // PNG file
    TScriptListRun run;
    ASSERT_TRUE(list->RunList(&run));
    EXPECT_EQ(run.Built, 3);
    EXPECT_FALSE(run.Stopped);
    // The tab that was there plus one for each of the three scripts found.
    EXPECT_EQ(main->TabCount(), 4);
    EXPECT_EQ(work->Session().ScriptText(), QStringLiteral("CARDS=1\n; unsaved work\n"));
    for (const char* file : {"one_1.png", "two_2.png", "three_1.png"})
        EXPECT_TRUE(QFileInfo::exists(Path(QLatin1String(file)))) << file;
    // Only the closing message appears, so the missing script brings no message of its own.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("List completed ("))) << messages.first().toStdString();
    EXPECT_TRUE(main->Log().History().contains(messages.first()));
    EXPECT_TRUE(list->isVisible());
}

TEST_F(ScriptListWindow, ListSwitchRunsTheFileThroughTheShownWindowAndKeepsItsChoices)
{
    File(QStringLiteral("one.qlr"), kListWindowDeck);
    File(QStringLiteral("two.qlr"), kListWindowDeck);
    const QString listFile = File(QStringLiteral("batch.txt"), "one.qlr\ntwo.qlr\n");
    list->SetOutputIndex(1); // the user's choice: PDF file
    const int tabs = main->TabCount();
    // The window is set to PDF and the switch asks for PNG. The switch wins for this run, so
    // one_1.png is made and one.pdf is not, but the stored choice stays at 1.
    const TBatchOutcome outcome = main->ProcessCommandLine({listFile, QStringLiteral("/LIST"), QStringLiteral("/CREATEPNG")});
    EXPECT_TRUE(outcome.Close);
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->ListFile(), listFile);
    EXPECT_EQ(list->Lines(), (QStringList{"one.qlr", "two.qlr"}));
    // The tab count is compared with the one from before, as the command line adds its tabs to the
    // window already there.
    EXPECT_EQ(main->TabCount(), tabs + 2) << "each script in a tab of its own";
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("one_1.png"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("one.pdf"))));
    EXPECT_EQ(list->OutputIndex(), 1) << "the switch's output is the run's, not the window's";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("List completed (")));

    // Hidden, the list runs on the batch session without the window.
    list->hide();
    const TBatchOutcome hidden = main->ProcessCommandLine({listFile, QStringLiteral("/LIST"), QStringLiteral("/HIDE")});
    EXPECT_TRUE(hidden.Close);
    EXPECT_FALSE(list->isVisible());
    // Still the one message of the first run.
    EXPECT_EQ(messages.size(), 1) << "no message waits for a user who is not there";
}

TEST_F(ScriptListWindow, AnInvalidScriptStopsTheRun)
{
    File(QStringLiteral("good.qlr"), kListWindowDeck);
    // The IF is the last line, so nothing closes its block and the script is invalid.
    File(QStringLiteral("bad.qlr"), "CARDS=2\nIF=1=1\n");
    File(QStringLiteral("late.qlr"), kListWindowDeck);
    Open(File(QStringLiteral("list.txt"), "good.qlr\nbad.qlr\nlate.qlr\n"));
    list->SetOutputIndex(1); // PDF file
    TScriptListRun run;
    // RunList() returns true even for a run that was cut short; the Stopped flag tells the two
    // apart. The first script is built before the bad one is met, so its file stays and Built is
    // 1.
    ASSERT_TRUE(list->RunList(&run));
    EXPECT_EQ(run.Built, 1);
    EXPECT_TRUE(run.Stopped);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("good.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("late.pdf"))));
    ASSERT_EQ(messages.size(), 1);
    // A stopped run closes with the same kind of message as a full one.
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("List completed (")));
}

TEST_F(ScriptListWindow, NewListThenSaveListAsksForANameAndLeavesTheOldFile)
{
    const QString old = File(QStringLiteral("old.txt"), "a.qlr\nb.qlr\n");
    Open(old);
    EXPECT_EQ(list->Lines(), QStringList({"a.qlr", "b.qlr"}));
    EXPECT_EQ(list->windowTitle(), old);
    list->findChild<QPushButton*>(QStringLiteral("btnNew"))->click();
    EXPECT_TRUE(list->Lines().isEmpty());
    // With no file name kept, the next save has to ask for one instead of writing over old.txt.
    EXPECT_TRUE(list->ListFile().isEmpty());
    EXPECT_TRUE(list->windowTitle().isEmpty());
    // No name given: nothing is written.
    EXPECT_FALSE(list->SaveList());
    EXPECT_EQ(ReadTestFile(old), QByteArray("a.qlr\nb.qlr\n"));
    // The save dialog reads this member when it is called, so setting it is enough to let the
    // button succeed where the call above failed.
    saveName = Path(QStringLiteral("new.txt"));
    list->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_EQ(ReadTestFile(old), QByteArray("a.qlr\nb.qlr\n"));
    EXPECT_TRUE(QFileInfo::exists(saveName));
    // The list takes on the new name.
    EXPECT_EQ(list->ListFile(), saveName);
}

TEST_F(ScriptListWindow, EditingMarksTheListAndTheSaveQuestionDecides)
{
    Open(File(QStringLiteral("list.txt"), "b.qlr\n"));
    EXPECT_FALSE(list->Modified());
    // Hands over z before c. The new scripts are put in order, come after the line already there
    // and keep their full paths.
    list->Dialogs().AddScripts = [this] { return QStringList{Path("z.qlr"), Path("c.qlr")}; };
    list->AddScripts();
    EXPECT_EQ(list->Lines(), QStringList({"b.qlr", Path("c.qlr"), Path("z.qlr")}));
    EXPECT_TRUE(list->Modified());
    // The window must be open for the refused close to show in isVisible().
    list->show();
    // Cancel keeps the window open; No lets it close without saving.
    saveAnswer = QMessageBox::Cancel;
    EXPECT_FALSE(list->close());
    EXPECT_TRUE(list->isVisible());
    saveAnswer = QMessageBox::No;
    // Closing with No drops nothing from the list: it stays modified, which is why NewList() below
    // has a question to ask.
    EXPECT_TRUE(list->close());
    EXPECT_EQ(ReadTestFile(Path("list.txt")), QByteArray("b.qlr\n"));
    // Yes saves to the list file first.
    saveAnswer = QMessageBox::Yes;
    list->NewList();
    // The lines are saved in list order as UTF-8, with a line end behind the last one too. The
    // file must be written before NewList() empties the list.
    EXPECT_EQ(ReadTestFile(Path("list.txt")),
              QStringList({"b.qlr", Path("c.qlr"), Path("z.qlr")}).join('\n').toUtf8() + "\n");
}

TEST_F(ScriptListWindow, EraseAsksAndDeletesAnExistingScriptAndReportsAMissingOne)
{
    const QString doomed = File(QStringLiteral("doomed.qlr"), kListWindowDeck);
    Open(File(QStringLiteral("list.txt"), "doomed.qlr\nmissing.qlr\n"));
    QStringList asked;
    bool answer = false;
    // Captures the two locals by reference while the list window outlives them, so it may be
    // called only while the test body runs.
    list->Dialogs().AskYesNo = [&](const QString& question) {
        asked << question;
        return answer;
    };
    auto select = [this](int row) {
        list->findChild<QListWidget*>(QStringLiteral("lbScripts"))->setCurrentRow(row);
    };
    // EraseScript() works on the current row of the list box, so a row has to be chosen first.
    select(0);
    list->EraseScript();
    // The question names the full path although the list holds only the relative name.
    EXPECT_EQ(asked, QStringList{"Do you want to erase <" + doomed + ">?"});
    EXPECT_TRUE(QFileInfo::exists(doomed));
    answer = true;
    // The refused call left the row chosen, so the same script is asked about again. With a yes
    // both the file and its line go.
    list->EraseScript();
    EXPECT_FALSE(QFileInfo::exists(doomed));
    EXPECT_EQ(list->Lines(), QStringList{"missing.qlr"});
    select(0);
    list->EraseScript();
    // For a missing file there is a message instead of the question, and the line stays in the
    // list.
    EXPECT_EQ(messages, QStringList{"File not found <" + Path("missing.qlr") + ">"});
    EXPECT_EQ(list->Lines(), QStringList{"missing.qlr"});
}

TEST_F(ScriptListWindow, CreateListEditorTakesTheTabsScriptsInTabOrder)
{
    const QString one = File(QStringLiteral("one.qlr"), kListWindowDeck);
    const QString two = File(QStringLiteral("two.qlr"), kListWindowDeck);
    main->LoadScript(one);
    // LoadScript() fills the current tab, so without a new tab the second script would take the
    // place of the first.
    main->AddTab();
    main->LoadScript(two);
    list->CreateFromTabs();
    EXPECT_EQ(list->Lines(), QStringList({one, two}));
    EXPECT_TRUE(list->Modified());
}

// Does not use the fixture, because the settings must be written before the window is made and the
// window must be dropped within the test.
TEST(ScriptListWindowSettings, OutputAndNumberingAreReadWhenMadeAndKeptWhenDropped)
{
    ProgramFolderScope program;
    IniWriteInt(QStringLiteral("main"), QStringLiteral("output_scriptlist"), 7);
    IniWriteInt(QStringLiteral("main"), QStringLiteral("output_scriptcount"), 1);
    {
        TfrmMain main(false);
        main.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        auto* list = main.findChild<TfrmScriptList*>(QStringLiteral("frmScriptList"));
        EXPECT_EQ(list->OutputIndex(), 7);
        EXPECT_TRUE(list->UseCardCount());
        list->SetOutputIndex(9);
        // Not before the window goes.
        EXPECT_EQ(IniReadInt(QStringLiteral("main"), QStringLiteral("output_scriptlist"), -1), 7);
    }
    EXPECT_EQ(IniReadInt(QStringLiteral("main"), QStringLiteral("output_scriptlist"), -1), 9);
    // Only the output choice was changed, and the numbering keeps its value.
    EXPECT_EQ(IniReadInt(QStringLiteral("main"), QStringLiteral("output_scriptcount"), -1), 1);
    // A run that leaves the choices as they were writes neither (batch runs
    // make the window too).
    ProgramFolderScope fresh;
    {
        // Made and dropped at once, with no choice touched in between.
        TfrmMain main(true);
    }
    // The default text can only come back when the key is missing, so a stored 0 or an empty value
    // would fail the check.
    for (const char* key : {"output_scriptlist", "output_scriptcount"})
        EXPECT_EQ(IniReadStr(QStringLiteral("main"), QLatin1String(key), QStringLiteral("(absent)")), QStringLiteral("(absent)"))
            << key;
}

} // namespace
