// The main window: its side panel, its settings, and its actions driving the
// script session, hidden and shown.
#include "app/MainWindowSettings.h"
#include "app/SidePanel.h"
#include "app/TfrmMain.h"
#include "app/aids/TEditingAids.h"
#include "app/aids/THintPanels.h"
#include "app/editor/TScriptEditor.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TTagList.h"
#include "deck/TDeck.h"
#include "platform/IniAccess.h"
#include "run/ScriptSession.h"
#include "shell/TLog.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>
#include <QGuiApplication>
#include <QTimer>
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each case gives row, layout, panel width and height. Row r begins at (r - 1) * 30 and its button
// 4 below that, so row 8 lies at 7 * 30 + 4 = 214. The layout splits the 120 usable pixels: 0
// takes the full width, 1 and 2 are halves, 3 and 4 are 84 and 36, and 5 to 7 are thirds. With
// thirds, the middle button is 40 wide from x = 39 and the last starts at 80, so pixel column 79
// belongs to neither.
TEST(SidePanel, ButtonsByRowAndLayout)
{
    // A panel 121 wide (w = 120) and 660 high: rows of 30 with margins of 4.
    const struct {
        int Row;
        int Layout;
        QRect Geometry;
    } cases[] = {
        {1, 0, {0, 4, 120, 22}},   {1, 3, {0, 4, 84, 22}},    {1, 4, {84, 4, 36, 22}},
        {8, 1, {0, 214, 60, 22}},  {8, 2, {60, 214, 60, 22}}, {19, 5, {0, 544, 39, 22}},
        {19, 6, {39, 544, 40, 22}}, {19, 7, {80, 544, 39, 22}}, {22, 0, {0, 634, 120, 22}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SideButtonGeometry(c.Row, c.Layout, 121, 660), c.Geometry) << c.Row << "/" << c.Layout;
    // Row 22 takes what is left below the rows.
    EXPECT_EQ(SideButtonGeometry(22, 0, 121, 670).height(), 670 - 21 * 30 - 2 * 4);
}

// The keys are written before the read, which has to repair them. Equal front and back colours
// (255 and 255) would give unreadable text, so both are replaced by 0 and 16777215. The stored
// command is the text \"x\" y with real backslashes, and reading turns each \" into a plain quote.
// No gscript_cmd is written here, so that setting must come out as its built-in default.
TEST(MainWindowSettings, SameTextAndBackgroundColourStartsBlackOnWhite)
{
    // Declared before the INI calls so that they all run inside the scope.
    ProgramFolderScope folder;
    IniWriteInt(QStringLiteral("main"), QStringLiteral("color_front"), 255);
    IniWriteInt(QStringLiteral("main"), QStringLiteral("color_back"), 255);
    IniWriteStr(QStringLiteral("main"), QStringLiteral("chrome_cmd"), QStringLiteral("\\\"x\\\" y"));
    TMainWindowSettings settings;
    ReadMainWindowSettings(settings);
    EXPECT_EQ(settings.Colors[0], 0);
    EXPECT_EQ(settings.Colors[1], 16777215);
    EXPECT_EQ(settings.ChromeCmd, QStringLiteral("\"x\" y"));
    EXPECT_TRUE(settings.GscriptCmd.startsWith(QStringLiteral("\"#GSCRIPT#\" -dSAFER")));
}

// The second argument of WriteMainWindowSettings decides how much is stored: with false the panel
// widths are written and log_height is left out, with true log_height follows. A read that returns
// its own fallback, -1 or "none", shows that the key is absent, so the fallbacks must differ from
// the values set below.
TEST(MainWindowSettings, NoIniSaveKeepsAllButThePanelWidths)
{
    ProgramFolderScope folder;
    TMainWindowSettings settings;
    settings.LogHeight = 200;
    settings.PanelTagWidth = 140;
    // Set to true so that the missing testlink key after the full write comes from the rule for
    // saving it, not from the value.
    settings.TestLink = true;
    ASSERT_TRUE(WriteMainWindowSettings(settings, false));
    EXPECT_EQ(IniReadInt(QStringLiteral("main"), QStringLiteral("log_height"), -1), -1);
    EXPECT_EQ(IniReadInt(QStringLiteral("main"), QStringLiteral("panel_tag_width"), -1), 140);
    ASSERT_TRUE(WriteMainWindowSettings(settings, true));
    EXPECT_EQ(IniReadInt(QStringLiteral("main"), QStringLiteral("log_height"), -1), 200);
    // testlink only with save_link_states; vbbuttons never.
    EXPECT_EQ(IniReadStr(QStringLiteral("main"), QStringLiteral("testlink"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(IniReadStr(QStringLiteral("main"), QStringLiteral("vbbuttons"), QStringLiteral("none")), QStringLiteral("none"));
    // The command holds plain quotes in memory and is stored with each one as \", the reverse of
    // what reading does.
    EXPECT_TRUE(IniReadStr(QStringLiteral("main"), QStringLiteral("gscript_cmd"), QString()).contains(QStringLiteral("\\\"")));
}

// Base of the window tests. GoogleTest builds a new fixture for each test, and a window that is
// local to the test body is destroyed before these members, so the program folder scope and the
// script folder outlive it.
class MainWindow : public ::testing::Test {
protected:
    // Writes the text to deck.qlr in the temporary folder and returns its path. The name is fixed,
    // so a second call in the same test replaces the first script. A failed write is reported with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    QString Script(const QByteArray& text)
    {
        const QString path = scripts.filePath(QStringLiteral("deck.qlr"));
        EXPECT_TRUE(WriteTestFile(path, text));
        return path;
    }
    ProgramFolderScope program;
    QTemporaryDir scripts;
};

TEST_F(MainWindow, ActionsAndKeysOfTheWindow)
{
    TfrmMain window(true);
    const struct {
        const char* Name;
        const char* Caption;
        // The shortcut in Qt's portable text form; an empty string stands for an action without a
        // shortcut.
        const char* Key;
    } cases[] = {{"actValidate", "&Validate", "Alt+V"}, {"actBuild", "&Build deck", "Alt+B"},
                 {"actBuildCard", "Build card", "Ctrl+B"}, {"actExit", "E&xit program", "Alt+X"},
                 {"actPrint", "&Print deck", "Alt+P"}, {"actSaveImg", "&Save images", "Alt+S"},
                 {"actCreatePDF", "PDF", "Alt+C"}, {"actBuildMax", "Build max", ""},
                 {"actRangeAll", "&All deck", "Alt+A"}, {"actAutoBuild", "Auto build", "F5"},
                 {"actCreateTIFF", "TIFF", ""}, {"actPrintScript", "Print script", ""},
                 {"actSelectStorage1", "Select storage 1", "Alt+1"},
                 {"actSelectStorage2", "Select storage 2", "Alt+2"}};
    for (const auto& c : cases) {
        QAction* action = window.Action(QLatin1String(c.Name));
        // Fatal, since the next lines dereference the action.
        ASSERT_NE(action, nullptr) << c.Name;
        EXPECT_EQ(action->text(), QLatin1String(c.Caption));
        EXPECT_EQ(action->shortcut().toString(), QLatin1String(c.Key)) << c.Name;
    }
    // Build deck waits for a valid deck.
    EXPECT_FALSE(window.Action(QStringLiteral("actBuild"))->isEnabled());
}

// Follows the order the actions demand: Build deck is disabled until a validation succeeds, and
// triggering a disabled action does nothing. LastBuild describes the most recent build alone, so
// its count goes from 4 to 1 when Build card runs after Build deck.
TEST_F(MainWindow, ValidateEnablesBuildAndBuildFillsTheStore)
{
    TfrmMain window(false);
    window.SetEditorText(QStringLiteral("CARDS=4\nCARDSIZE=2,3\nDPI=30\n"));
    window.Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_TRUE(window.Action(QStringLiteral("actBuild"))->isEnabled());
    window.Action(QStringLiteral("actBuild"))->trigger();
    const TDeck& deck = window.Session().Deck();
    EXPECT_TRUE(deck.Run.BuildComplete);
    EXPECT_EQ(window.Session().Engine().LastBuild().BuiltCards, 4);
    EXPECT_TRUE(window.Action(QStringLiteral("actPrint"))->isEnabled());
    // Build card builds the card shown, and only it.
    window.Action(QStringLiteral("actBuildCard"))->trigger();
    EXPECT_EQ(window.Session().Engine().LastBuild().BuiltCards, 1);
    EXPECT_EQ(window.StartText(), QStringLiteral("1"));
}

// Saving the script (by hand, or before a build with autosave) and going to
// another tab and back leave the preview on the card the user was looking at.
TEST_F(MainWindow, SavingAndChangingTabsKeepTheCardShown)
{
    TfrmMain window(false);
    // The timer is stopped so that it cannot fire while events are processed and change the window
    // in the middle of the test.
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.OpenScript(Script("CARDS=4\nCARDSIZE=2,3\nDPI=30\n"));
    window.Action(QStringLiteral("actValidate"))->trigger();
    window.Action(QStringLiteral("actBuild"))->trigger();
    const TDMData& store = window.Session().Deck().CardStore;
    // Card 3 of 4 is neither the first nor the last, so a preview that jumps to either end is
    // noticed.
    window.ShowCard(3);
    ASSERT_EQ(store.CardNumber(), 3);
    // The added line makes the editor text differ from the file, so the save has a change to
    // write.
    window.SetEditorText(QStringLiteral("CARDS=4\nCARDSIZE=2,3\nDPI=30\n;\n"));
    ASSERT_TRUE(window.SaveScript());
    EXPECT_EQ(store.CardNumber(), 3);
    window.Action(QStringLiteral("actTabAdd"))->trigger();
    ASSERT_EQ(window.TabCount(), 2);
    window.TabWidget().setCurrentIndex(0);
    // The store is fetched through the session again, since the reference above was bound before
    // the tabs changed.
    EXPECT_EQ(window.Session().Deck().CardStore.CardNumber(), 3);
}

// Build card and Build pre visual say how they build through their requests:
// the window leaves the settings, the engine and the deck's STORE switch as
// they were, and its own single-card state ends with the action.
TEST_F(MainWindow, BuildCardAndBuildPreVisualLeaveTheSettingsTheEngineAndTheRunAsTheyWere)
{
    TfrmMain window(false);
    // With this switch off a run may list the script in the log. If Build card then lists nothing,
    // that comes from its own request and not from the setting.
    window.Settings().Main.NoShowScript = false;
    window.SetEditorText(QStringLiteral("CARDS=3\nCARDSIZE=2,3\nDPI=30\n"));
    const TLog& log = window.Session().Log();
    const QString listed = QStringLiteral("2: CARDSIZE=2,3");

    // Build card runs first, without a validation, while the log does not hold the listing yet.
    // After Validate the check for a missing listing could not work.
    window.Action(QStringLiteral("actBuildCard"))->trigger();
    EXPECT_EQ(window.Session().Engine().LastBuild().BuiltCards, 1);
    EXPECT_FALSE(log.History().contains(listed)) << "Build card lists no script";
    EXPECT_TRUE(log.StatusText().isEmpty()) << "the status line keeps still while one card is built";
    EXPECT_FALSE(window.Settings().Main.NoShowScript);
    EXPECT_TRUE(window.Session().Engine().Interactive());
    EXPECT_FALSE(window.SingleCard());

    // The counterpart to the checks above: an ordinary validation does list the script and set the
    // status, so the silence of Build card was not a log that shows nothing.
    window.Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_TRUE(log.History().contains(listed));
    EXPECT_EQ(log.StatusText(), QStringLiteral("Deck valid"));

    // Both values are tried, because an action that forced the switch to a constant would still
    // pass with one of them.
    for (const bool store : {false, true}) {
        window.Session().Deck().Run.StoreEnabled = store;
        window.Action(QStringLiteral("actBuildPreVisual"))->trigger();
        EXPECT_TRUE(window.Session().Deck().Run.BuildComplete);
        EXPECT_EQ(window.Session().Deck().Run.StoreEnabled, store);
        EXPECT_TRUE(window.Session().Engine().Interactive());
        EXPECT_FALSE(window.Settings().Main.NoShowScript);
    }
}

TEST_F(MainWindow, HiddenCommandLineWritesTheCardsAndNoWindowKeys)
{
    // The window lives in an inner block, so the INI checks after it also see what is written
    // while the window is destroyed. /NOINISAVE holds back log_height but not the panel widths,
    // and writelog is there whatever its value, hence the comparison with the fallback.
    const QString script = Script("CARDS=2\nCARDSIZE=2,3\nDPI=30\n");
    {
        TfrmMain window(true);
        const TBatchOutcome outcome = window.ProcessCommandLine({script, "/CREATEPNG", "/NOINISAVE", "/HIDE"});
        EXPECT_EQ(outcome.ExitStatus, 0);
        EXPECT_TRUE(outcome.Close);
    }
    // The second of two cards, written beside the script and named after it with the card number.
    EXPECT_TRUE(QFileInfo::exists(scripts.filePath(QStringLiteral("deck_2.png"))));
    // The settings module writes its keys; the window only its panel widths.
    EXPECT_EQ(IniReadInt(QStringLiteral("main"), QStringLiteral("panel_custom_width"), -1), 100);
    EXPECT_EQ(IniReadInt(QStringLiteral("main"), QStringLiteral("log_height"), -1), -1);
    EXPECT_NE(IniReadStr(QStringLiteral("main"), QStringLiteral("writelog"), QStringLiteral("none")), QStringLiteral("none"));
}

TEST_F(MainWindow, TheLogFileIsWrittenAtExitWithTheInstanceId)
{
    // Written before the window exists, so that the window finds logging switched on when it
    // starts.
    IniWriteBool(QStringLiteral("main"), QStringLiteral("writelog"), true);
    const QString script = Script("CARDS=1\nCARDSIZE=2,3\nDPI=30\n");
    {
        TfrmMain window(true);
        window.ProcessCommandLine({script, "/EXEC", "/ID=7", "/HIDE"});
    }
    // The value of /ID is put in front of the log's file name, so 7 gives 7Quillor.log in the
    // program folder. The file is read after the block because it is written when the window goes.
    const QByteArray log = ReadTestFile(program.FilePath(QStringLiteral("7Quillor.log")));
    EXPECT_TRUE(log.contains("Deck built (")) << log.toStdString();
}

// CardStore shows the cards of the selected slot. Slot 1 is filled with 3 cards and slot 2 with 1;
// going back to slot 1 must show 3 again without a new build.
TEST_F(MainWindow, StorageSlotsKeepTheirOwnCards)
{
    TfrmMain window(true);
    TScriptSession& session = window.Session();
    // Asks for the history anew at each call. For an empty list the index is -1, and value() then
    // returns an empty string instead of failing.
    const auto lastLine = [&] { return session.Log().History().value(session.Log().History().size() - 1); };
    window.SetEditorText(QStringLiteral("CARDS=3\nCARDSIZE=2,3\nDPI=30\n"));
    window.Action(QStringLiteral("actValidate"))->trigger();
    window.Action(QStringLiteral("actBuild"))->trigger();
    ASSERT_EQ(session.Deck().CardStore.CardCount(), 3);

    // Slot 1 is selected from the start, so choosing it reports that and keeps the cards.
    window.Action(QStringLiteral("actSelectStorage1"))->trigger();
    EXPECT_EQ(lastLine(), QStringLiteral("Storage n\u00B0 1 already selected."));
    window.Action(QStringLiteral("actSelectStorage2"))->trigger();
    EXPECT_EQ(lastLine(), QStringLiteral("Selected storage n\u00B0 2."));
    EXPECT_EQ(session.Deck().CardStore.StorageSlot(), 2);
    // The second slot holds the cards of its own builds only.
    window.SetEditorText(QStringLiteral("CARDS=1\nCARDSIZE=2,3\nDPI=30\n"));
    // The new text needs a validation of its own before Build deck can run.
    window.Action(QStringLiteral("actValidate"))->trigger();
    window.Action(QStringLiteral("actBuild"))->trigger();
    EXPECT_EQ(session.Deck().CardStore.CardCount(), 1);
    window.Action(QStringLiteral("actSelectStorage1"))->trigger();
    EXPECT_EQ(lastLine(), QStringLiteral("Selected storage n\u00B0 1."));
    EXPECT_EQ(session.Deck().CardStore.CardCount(), 3);
}


TEST_F(MainWindow, AFaultyLineIsMarkedAndReadableUnderTheCaretAndTheStatusSaysNotValid)
{
    TfrmMain window(false);
    window.show();
    // Editor() hands out the general Scintilla type; the fault marks and line colours belong to
    // TScriptEditor.
    auto* editor = qobject_cast<TScriptEditor*>(&window.Editor());
    ASSERT_NE(editor, nullptr);
    const TLog& log = window.Session().Log();
    window.SetEditorText(QStringLiteral("CARDS=2\nCARDSIZE=2,3\nDPI=30\n"));
    window.Action(QStringLiteral("actValidate"))->trigger();
    ASSERT_EQ(log.StatusText(), QStringLiteral("Deck valid"));
    // A recoverable error: the line is left out, the deck still builds.
    window.SetEditorText(QStringLiteral("CARDS=2\nCARDSIZE=2,3\nDPI=30\nRECTANGLE=1,a,b,c,d\n"));
    window.Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_EQ(log.StatusText(), QStringLiteral("Deck not valid: 1 line with errors is left out"));
    EXPECT_TRUE(window.Action(QStringLiteral("actBuild"))->isEnabled());
    // Marked in the margin; under the caret its own colours stay.
    EXPECT_TRUE(editor->FaultMarked(3));
    EXPECT_FALSE(editor->FaultMarked(2));
    // The caret goes to a good line first to show that the band normally appears, so its absence
    // on the faulty line means something.
    editor->SetCaretAt(2, 0);
    // Lets the editor handle the caret move before the band is looked at.
    QApplication::processEvents();
    EXPECT_TRUE(editor->CaretLineBandShown());
    editor->SetCaretAt(3, 0);
    QApplication::processEvents();
    EXPECT_FALSE(editor->CaretLineBandShown());
    // Both colours must be set and must differ, otherwise the text of the marked line could not be
    // read.
    const TLineColor colour = editor->LineColorAt(3);
    EXPECT_TRUE(colour.HasBack && colour.HasFore && colour.Back != colour.Fore);
    // A fatal error.
    window.SetEditorText(QStringLiteral("CARDS=2\nIF=1\n"));
    window.Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_EQ(log.StatusText(), QStringLiteral("Deck not valid"));
    EXPECT_FALSE(window.Action(QStringLiteral("actBuild"))->isEnabled());
}

TEST_F(MainWindow, AScriptFromTheCommandLineIsARecentOneAndTheTitleNamesTheProgramOnce)
{
    const QString script = Script("CARDS=1\nCARDSIZE=2,3\nDPI=30\n");
    TfrmMain window(false);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    // Nothing has been opened yet, so there is nothing to reopen; the command line script below
    // changes that.
    EXPECT_FALSE(window.Action(QStringLiteral("actReopen"))->isEnabled());
    // A script without switches is opened for editing, so the outcome does not ask for the window
    // to close.
    const TBatchOutcome outcome = window.ProcessCommandLine({script});
    EXPECT_FALSE(outcome.Close);
    EXPECT_EQ(window.Session().Deck().Script().FileName, script);
    EXPECT_EQ(window.RecentFiles().Captions().value(0), script);
    EXPECT_TRUE(window.Action(QStringLiteral("actReopen"))->isEnabled());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillor - Ver. 1.29.1"));
    // On some platforms Qt appends a display name set by the program to the title on screen, which
    // windowTitle() does not show. Without one, applicationDisplayName() falls back to the
    // application name, so equal names mean that no different name is added.
    EXPECT_TRUE(QGuiApplication::applicationDisplayName() == QGuiApplication::applicationName());
}

TEST_F(MainWindow, NewDeckGetsATabOfItsOwnWithNewTabNewOpenAndTellsOfTheTemplate)
{
    TfrmMain window(false);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.EditWindowSettings().NewTabNewOpen = true;
    // The tab in use is empty, and New deck must open a second one all the same instead of reusing
    // it.
    ASSERT_TRUE(window.EditorText().isEmpty());
    window.Action(QStringLiteral("actNew"))->trigger();
    EXPECT_EQ(window.TabCount(), 2);
    EXPECT_TRUE(window.EditingAids().Hints().PanelTexts().contains(THintPanels::HintText(19)))
        << window.EditingAids().Hints().PanelTexts().join(u'|').toStdString();
}

// The window as a user drives it: shown, active, keys typed where the focus is.
class MainWindowByKeys : public MainWindow {
protected:
    // Replaces the dialogs with fixed answers before the window is shown, since a modal dialog
    // would stop the test waiting for a user. If the window does not become active the ASSERT ends
    // SetUp and GoogleTest skips the test body; typed keys would have no focus widget to go to.
    void SetUp() override
    {
        window = std::make_unique<TfrmMain>(false);
        window->findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        // Answering No drops a changed script when New deck or Open deck replaces it.
        window->Dialogs().AskSave = [](const QString&) { return QMessageBox::No; };
        // openAnswer is read when the dialog is asked for, so a test can set it after SetUp.
        window->Dialogs().OpenFile = [this](const QString&) { return openAnswer; };
        // The build saves a changed script first.
        window->Dialogs().SaveFile = [this](const QString&) { return scripts.filePath(QStringLiteral("new.qlr")); };
        window->Dialogs().Message = [this](const QString& text) { messages.append(text); };
        window->Dialogs().AskYesNo = [this](const QString& text) {
            messages.append(text);
            return false;
        };
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The main window active again, as a click on it makes it.
    void BackToWindow()
    {
        // Events still waiting from the popup or window just used are handled first, so that they
        // do not take the activation away again.
        QApplication::processEvents();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Where the keyboard is: the focus widget of the active window.
    static QWidget* KeyboardAt()
    {
        // Qt reports no focus widget when no window of the program is active. That is recorded as
        // a non-fatal failure and null is returned, so callers must check the result.
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            ADD_FAILURE() << "no widget has the keyboard";
        return focus;
    }
    // Looks up the focus widget at each call, so a test chooses the target by setting the focus
    // beforehand, as with a real keyboard.
    void Keys(const QString& text)
    {
        if (QWidget* focus = KeyboardAt())
            QTest::keyClicks(focus, text);
    }
    // The key is sent as a press and release, and Qt offers it to the shortcuts first; this is how
    // Alt+V reaches the Validate action while the editor has the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (QWidget* focus = KeyboardAt())
            QTest::keyClick(focus, key, modifiers);
    }
    // A label begun on the script's last (empty) line, Ctrl+Space there: the
    // items the completion menu offers. The menu is closed and the text put
    // back afterwards.
    QStringList CompletionOffered()
    {
        const QString before = window->EditorText();
        QsciScintilla& editor = window->Editor();
        editor.setFocus();
        // Scintilla counts the empty line after a final newline, so a script ending in one has its
        // last line free for the label.
        editor.setCursorPosition(editor.lines() - 1, 0);
        Keys(QStringLiteral("TEXT=1,[N"));
        Key(Qt::Key_Space, Qt::ControlModifier);
        QStringList items;
        // Without a completion menu the list stays empty, which is a valid answer and not a
        // failure.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* item : menu->actions())
                items.append(item->text());
            // An open popup takes the keyboard, so it must be closed before the main window is
            // made active again.
            menu->close();
        }
        BackToWindow();
        // Typing and putting back are edits for the window, so a caller must read the validation
        // status before calling this.
        window->SetEditorText(before);
        return items;
    }
    // Finds a box by its tooltip, which names the opposite box: "copy to End" belongs to the start
    // box and "copy to Start" to the end box. Returns null when none matches.
    QLineEdit* RangeBox(const char* tip) const
    {
        for (QLineEdit* box : window->findChildren<QLineEdit*>())
            if (box->toolTip() == QLatin1String(tip))
                return box;
        return nullptr;
    }
    // Checks visibility as well as the name, because a closed window can still exist as a hidden
    // top-level widget.
    static bool DirectWindowShown()
    {
        for (const QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmDirect") && top->isVisible())
                return true;
        return false;
    }
    int TagEntries() const { return window->CardPreviewPanel()->TagList().count(); }

    std::unique_ptr<TfrmMain> window;
    QString openAnswer;
    QStringList messages;
};

// New deck (Alt+N) and Open deck (Alt+O) put another script in the tab: the
// tag list, Ctrl+Space, the range boxes and the status line then offer
// nothing of the script before, its direct editor closes, and the range
// typed for it does not cut the next build short.
TEST_F(MainWindowByKeys, AnotherScriptInTheTabOffersNothingOfTheOneBefore)
{
    const QString other = Script("CARDS=3\nCARDSIZE=2,3\nDPI=30\n");
    const QString data = scripts.filePath(QStringLiteral("animals.csv"));
    // A header and four rows. The script that links them has no CARDS line, so the rows decide the
    // count and its build gives 4 tag entries.
    ASSERT_TRUE(WriteTestFile(data, "NAME\nWolf\nOwl\nBat\nElk\n"));
    auto* direct = window->findChild<QPushButton*>(QStringLiteral("btnDirectEdit"));
    ASSERT_NE(direct, nullptr);
    // The expected counts, 2 and 3, differ from the 4 linked cards and from the single card a
    // leftover range would allow, so each kind of leftover shows as a wrong number.
    const struct {
        const char* How;
        Qt::Key Key;
        int Built;  // the cards of the next Validate and Build deck
    } cases[] = {{"New deck", Qt::Key_N, 2}, {"Open deck", Qt::Key_O, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.How);
        // Must be set before Alt+O, as the replaced open dialog returns it.
        openAnswer = other;
        window->SetEditorText(QStringLiteral("CARDSIZE=2,3\nDPI=30\nLINK=") + data + QLatin1Char('\n'));
        window->Editor().setFocus();
        Key(Qt::Key_V, Qt::AltModifier);
        Key(Qt::Key_B, Qt::AltModifier);
        // The direct editor open on the linked rows.
        QTest::mouseClick(direct, Qt::LeftButton);
        ASSERT_TRUE(direct->isChecked());
        ASSERT_TRUE(DirectWindowShown());
        // The direct editor may have taken the activation; the range boxes get typed keys only in
        // the active window.
        BackToWindow();
        QLineEdit* start = RangeBox("Double click to copy to End");
        QLineEdit* end = RangeBox("Double click to copy to Start");
        ASSERT_TRUE(start && end);
        start->setFocus();
        // Selects the old content so that the typed digit replaces it instead of joining it.
        start->selectAll();
        Keys(QStringLiteral("2"));
        end->setFocus();
        end->selectAll();
        Keys(QStringLiteral("2"));
        // The state of the old script is asserted in full first; otherwise the empty results after
        // the change would prove nothing.
        ASSERT_EQ(TagEntries(), 4);
        // Read before CompletionOffered, whose typing clears the status line.
        ASSERT_EQ(window->Session().Log().StatusText(), QStringLiteral("Deck valid"));
        const QStringList offered = CompletionOffered();
        // An item is the column label, a tab and a value: the header NAME matches the typed N, and
        // Wolf is the first row.
        ASSERT_TRUE(offered.size() == 1 && offered[0].startsWith(QStringLiteral("[NAME]\tWolf")))
            << offered.join(u'|').toStdString();

        window->Editor().setFocus();
        Key(c.Key, Qt::AltModifier);
        EXPECT_EQ(TagEntries(), 0);
        EXPECT_EQ(CompletionOffered(), QStringList());
        EXPECT_EQ(start->text(), QString());
        EXPECT_EQ(end->text(), QString());
        EXPECT_EQ(window->Session().Log().StatusText(), QString());
        EXPECT_FALSE(window->Action(QStringLiteral("actBuild"))->isEnabled());
        // The button must be released for the next pass too, where one click has to open the
        // direct editor again.
        EXPECT_FALSE(direct->isChecked());
        EXPECT_FALSE(DirectWindowShown());

        // The next deck is built whole.
        if (c.Key == Qt::Key_N)
            window->SetEditorText(QStringLiteral("CARDS=2\nCARDSIZE=2,3\nDPI=30\n"));
        window->Editor().setFocus();
        Key(Qt::Key_V, Qt::AltModifier);
        Key(Qt::Key_B, Qt::AltModifier);
        // Had the range 2 to 2 survived, this build would give 1 card instead of 2 or 3.
        EXPECT_EQ(window->Session().Engine().LastBuild().BuiltCards, c.Built);
        EXPECT_EQ(TagEntries(), c.Built);
        // A full build fills the emptied boxes with the range it covered, 1 to the number of
        // cards.
        EXPECT_EQ(start->text(), QStringLiteral("1"));
        EXPECT_EQ(end->text(), QString::number(c.Built));
    }
}

// An edit takes back the status line's word on the last validation: the
// text it spoke of is gone. The next validation speaks again.
TEST_F(MainWindowByKeys, AnEditLeavesTheStatusLineNoWordOnTheLastValidation)
{
    const TLog& log = window->Session().Log();
    window->SetEditorText(QStringLiteral("CARDS=2\nCARDSIZE=2,3\nDPI=30\n"));
    QsciScintilla& editor = window->Editor();
    editor.setFocus();
    // One case for each result a validation can have, since each puts a different text in the
    // status line.
    const struct {
        const char* What;
        const char* Script;  // validated before the edit
        const char* Status;
    } cases[] = {{"valid", "CARDS=2\nCARDSIZE=2,3\nDPI=30\n", "Deck valid"},
                 {"faulty line left out", "CARDS=2\nCARDSIZE=2,3\nDPI=30\nRECTANGLE=1,a,b,c,d\n",
                  "Deck not valid: 1 line with errors is left out"},
                 {"not valid", "CARDS=2\nIF=1\n", "Deck not valid"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        window->SetEditorText(QLatin1String(c.Script));
        editor.setFocus();
        Key(Qt::Key_V, Qt::AltModifier);
        ASSERT_EQ(log.StatusText(), QLatin1String(c.Status));
        // The insertion goes to the very start, so that one Backspace removes exactly what was
        // typed.
        editor.setCursorPosition(0, 0);
        Keys(QStringLiteral(";"));
        EXPECT_EQ(log.StatusText(), QString());
        // The hint keeps it with the earlier ones.
        EXPECT_TRUE(log.StatusHint().endsWith(QLatin1String(c.Status))) << log.StatusHint().toStdString();
        // An edited text counts as not validated, so Build deck waits for the next validation even
        // after "Deck valid".
        EXPECT_FALSE(window->Action(QStringLiteral("actBuild"))->isEnabled());
        // This brings back the very text that was validated, yet the status stays empty: an edit
        // ends the old result and the texts are not compared.
        Key(Qt::Key_Backspace);
        EXPECT_EQ(log.StatusText(), QString());
    }
    // The editor still holds the script of the last case, so validating it again gives "Deck not
    // valid".
    Key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(log.StatusText(), QStringLiteral("Deck not valid"));
}

} // namespace
