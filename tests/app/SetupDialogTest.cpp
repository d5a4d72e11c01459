// The setup dialog and the setup action: every setting filled from the
// program, stored on OK and kept after a restart, untouched on Cancel; the
// dialog's own buttons and checks; the start-up version check.
#include "app/TfrmMain.h"
#include "app/aids/TDataPreview.h"
#include "app/aids/TEditingAids.h"
#include "app/aids/THintPanels.h"
#include "app/aids/TSyntaxBar.h"
#include "app/editor/TScriptEditor.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TTagList.h"
#include "app/setup/SetupActions.h"
#include "app/setup/TfrmSetup.h"
#include "platform/AppPaths.h"
#include "platform/IniAccess.h"
#include "support/LocalHttpServer.h"
#include "support/EventWait.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "toolkit/TextFile.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <QMouseEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Changes the program's settings through its setup dialog and follows them into the window, the
// settings file and the next start. One table of keys with default and changed values feeds the
// store, cancel and restart tests, and a coverage test compares it with the dialog's own keys so a
// new setting cannot be forgotten. RunSetupAction() hands the open dialog to a callback, which
// sets values and presses OK or Cancel, and the test then looks at the window. Further fixtures
// run the dialog alone with recorded hooks, and the start-up version check against a local web
// server.
struct TSetupCase {
    // The name under which the dialog, the window and the tests all look the setting up.
    const char* Key;
    QVariant Default;
    // Has to differ from Default, otherwise a setting that was not stored at all would still pass.
    QVariant Changed;
};

// Every setting of the dialog with its default on a first start and a value
// the user might set; the colours follow in SetupCases().
QList<TSetupCase> SetupCases()
{
    // SetupChangeAll() applies the cases in this order. The changed def_rem picks the custom
    // comment mark, and OK is refused while that mark is empty, so the table needs the changed
    // cust_rem as well.
    QList<TSetupCase> cases = {
        // read from and written to the settings file directly
        {"dbtype", 1, 2}, {"vbbuttons", 0, 1}, {"def_ext", 0, 1}, {"last_work", true, false},
        {"usetemp", false, true}, {"dpi_low", false, true},
        // the settings module's
        {"def_rem", 1, 2}, {"cust_rem", QString(), QStringLiteral("#")}, {"inline_comment", true, false},
        {"checkmatchpare", true, false}, {"no_show_script", true, false}, {"use_placeholders", true, false},
        {"use_labelholders", true, false}, {"autosave", true, false}, {"autosavetabs", false, true},
        {"writelog", false, true}, {"pdf_open", true, false}, {"checkver", false, true}, {"enable_batch", 0, 2},
        {"stop_errors", false, true}, {"fast_rotate", true, false}, {"html_engine", 2, 3}, {"html_engine_a", 0, 1},
        {"html_shadow_old", false, true}, {"html_imgmar_old", false, true}, {"cache_img", false, true},
        {"handle_size_vs", 3, 7}, {"handle_size_tb", 3, 32}, {"img_buttons", true, false},
        {"flag_n_png", true, false}, {"flag_n_html", true, false}, {"reset_htmlx", false, true},
        {"store_adjust", false, true}, {"save_intermediate", false, true}, {"light_build", false, true},
        {"html_exp_single", true, false}, {"html_no_2_font", true, false}, {"frame_inception", 2, 5},
        {"baserange_on", true, false}, {"random_seed", 0, 123456}, {"font_multi_step", 1, 3},
        {"factorize_disp", false, true}, {"validate_if", true, false}, {"area_card_old", true, false},
        {"icon_rounding_old", true, false},
        // the main window's
        {"auto_counters", false, true}, {"font_size", 10, 12}, {"button_size", 8, 9},
        {"editor_rtf", QString(), QStringLiteral("/usr/bin/rtf editor")}, {"inkscape_exe", QString(), QStringLiteral("/opt/ink")},
        {"inkscape_old", false, true}, {"pdf_convert_exe", QString(), QStringLiteral("/usr/bin/gs")},
        {"gscript_cmd", TMainWindowSettings::DefaultGhostscriptCommand(), QStringLiteral("gs -o \"#PDF_CMYK#\" \"#PDF_RGB#\"")},
        {"chrome_exe", QString(), QStringLiteral("/usr/bin/chromium")},
        {"chrome_cmd", TMainWindowSettings::DefaultChromeCommand(), QStringLiteral("\"#CHROME#\" --headless")},
        {"show_hint", true, false}, {"show_preview_rect", false, true}, {"show_card_hint", true, false},
        {"font_autoload", true, false}, {"editor_tab", true, false}, {"spaces_tab", 4, 8},
        {"new_tab_new_open", false, true}, {"auto_complete", true, false}, {"auto_closing", true, false},
        {"data_preview", true, false}, {"paste_mode_alt", false, true}, {"right_click_alt", false, true},
        {"save_link_states", false, true}, {"beep_build", false, true}, {"just_one", false, true},
        {"keep_imagecreate", false, true}, {"hints_enabled", true, false}, {"custom_panel", 0, 2},
        {"tag_panel", 1, 0}, {"panel_custom_width", 100, 150}, {"panel_tag_width", 120, 160},
    };
    // Colours are stored with red in the lowest byte, so 0xFF0000 is blue and 0x0000FF is red. The
    // order must match kSetupColorKeys, since both are read with the same index.
    const int defaults[16] = {0x000000, 0xFFFFFF, 0xF0F0F0, 0xFF0000, 0xFFFFFF, 0x000000, 0x008000, 0xFF0000,
                              0x0000FF, 0xFF0000, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xF0F0F0, 0xFF0000};
    // Gives 0x102030 for the first colour up to 0x10203F for the sixteenth. As no two are equal,
    // two colours stored under each other's key would be noticed.
    for (int i = 0; i < 16; ++i)
        cases.append({kSetupColorKeys[i], defaults[i], 0x102030 + i});
    return cases;
}

// Sets every case to its changed value; each must be in the dialog at its default first.
void SetupChangeAll(TfrmSetup& dialog)
{
    // The default is checked just before its own setting is changed, so this also catches an
    // earlier change that altered a later setting.
    for (const TSetupCase& c : SetupCases()) {
        EXPECT_EQ(dialog.Value(QLatin1String(c.Key)), c.Default) << c.Key;
        dialog.SetValue(QLatin1String(c.Key), c.Changed);
        // Read back at once, because a control may limit or reject a value, and the store tests
        // would then fail for the wrong reason.
        EXPECT_EQ(dialog.Value(QLatin1String(c.Key)), c.Changed) << c.Key;
    }
}

class SetupDialog : public ::testing::Test {
protected:
    // The window reads its settings when it is made, so a test that needs a stored value writes it
    // before it constructs the window.
    ProgramFolderScope program;
};

TEST_F(SetupDialog, TheCasesCoverEverySettingOfTheDialog)
{
    TfrmMain window(true);
    // Stays empty if the callback is not run, and the comparison at the end then fails rather than
    // passing unseen.
    QStringList keys;
    RunSetupAction(window, [&](TfrmSetup& dialog) { keys = dialog.Keys(); });
    QStringList covered;
    for (const TSetupCase& c : SetupCases())
        covered << QLatin1String(c.Key);
    // The table and the dialog list the settings in different orders, so both are sorted. They
    // stay lists and not sets, so a key that appears twice also fails.
    keys.sort();
    covered.sort();
    EXPECT_EQ(keys, covered);
}

TEST_F(SetupDialog, EverySettingIsStoredOnOkAndKeptAfterARestart)
{
    {
        TfrmMain window(true);
        // The block ends the window before the second start, because most settings reach the file
        // when the window closes.
        RunSetupAction(window, [](TfrmSetup& dialog) {
            SetupChangeAll(dialog);
            dialog.btnOKClick();
            // OK can be refused, so the test makes sure that this set of values was accepted
            // before it looks for the stored ones.
            EXPECT_TRUE(dialog.Confirmed());
        });
        // Looks at the running window after the dialog is done, which separates applying the
        // values from writing them to the file.
        for (const TSetupCase& c : SetupCases())
            EXPECT_EQ(SetupSettingValue(window, QLatin1String(c.Key)), c.Changed) << c.Key;
        // The six file keys are written at once, the others at exit.
        EXPECT_EQ(IniReadInt(QStringLiteral("main"), QStringLiteral("dbtype"), -1), 2);
        EXPECT_FALSE(IniReadBool(QStringLiteral("main"), QStringLiteral("last_work"), true));
        EXPECT_TRUE(IniReadBool(QStringLiteral("main"), QStringLiteral("dpi_low"), false));
    }
    // A new start shows what was set.
    TfrmMain again(true);
    // The values come back from the settings file into new controls, so both the writing and the
    // reading of each key are covered.
    RunSetupAction(again, [](TfrmSetup& dialog) {
        for (const TSetupCase& c : SetupCases())
            EXPECT_EQ(dialog.Value(QLatin1String(c.Key)), c.Changed) << c.Key;
    });
}

TEST_F(SetupDialog, CancelLeavesEverySettingAsItWas)
{
    {
        TfrmMain window(true);
        RunSetupAction(window, [](TfrmSetup& dialog) {
            // Changes the whole table first, so a control that wrote to the window while being
            // edited would be found out.
            SetupChangeAll(dialog);
            dialog.btnCancelClick();
        });
        for (const TSetupCase& c : SetupCases())
            EXPECT_EQ(SetupSettingValue(window, QLatin1String(c.Key)), c.Default) << c.Key;
        // These six go to the file directly from the dialog. "none" comes back when a key is
        // absent, so Cancel must not even write the old value again.
        for (const char* key : {"dbtype", "vbbuttons", "def_ext", "last_work", "usetemp", "dpi_low"})
            EXPECT_EQ(IniReadStr(QStringLiteral("main"), QLatin1String(key), QStringLiteral("none")),
                      QStringLiteral("none")) << key;
    }
    // A second start shows that nothing of the cancelled values was stored when the first window
    // closed.
    TfrmMain again(true);
    for (const TSetupCase& c : SetupCases())
        EXPECT_EQ(SetupSettingValue(again, QLatin1String(c.Key)), c.Default) << c.Key;
}

TEST_F(SetupDialog, StoredHtmlEngineOutsideItsItemsShowsAsTheFirst)
{
    // The number lies beyond the dialog's items and is stored before the window starts, as if it
    // had been edited by hand.
    IniWriteInt(QStringLiteral("main"), QStringLiteral("html_engine"), 7);
    TfrmMain window(true);
    RunSetupAction(window, [](TfrmSetup& dialog) {
        EXPECT_EQ(dialog.Value(QStringLiteral("html_engine")).toInt(), 0);
        // Confirming without a change stores what the dialog shows, so the 7 is replaced by 0 in
        // the window's settings.
        dialog.btnOKClick();
    });
    EXPECT_EQ(window.Settings().Main.HtmlEngine, 0);
}

TEST_F(SetupDialog, ConfirmedChangesApplyToTheWindowAtOnce)
{
    TfrmMain window(false);
    window.SetEditorText(QStringLiteral("CARDS=1\n"));
    // Fixes the starting state with separate buttons; without it the checks after OK could pass on
    // a window that had looked that way from the start.
    ASSERT_TRUE(window.Action(QStringLiteral("actValidate"))->isVisible());
    RunSetupAction(window, [](TfrmSetup& dialog) {
        dialog.SetValue(QStringLiteral("vbbuttons"), 1);
        // Choice 0 is the apostrophe, while the default of 1 is the semicolon, so the highlighter
        // has to change its mark.
        dialog.SetValue(QStringLiteral("def_rem"), 0);
        dialog.SetValue(QStringLiteral("button_size"), 11);
        dialog.SetValue(QStringLiteral("font_size"), 14);
        dialog.btnOKClick();
    });
    // One Validate+Build button in place of the two.
    EXPECT_FALSE(window.Action(QStringLiteral("actValidate"))->isVisible());
    EXPECT_FALSE(window.Action(QStringLiteral("actBuild"))->isVisible());
    EXPECT_TRUE(window.Action(QStringLiteral("actValBuild"))->isVisible());
    // The highlighter's comment mark, the editor font and the buttons' text size.
    auto* editor = qobject_cast<TScriptEditor*>(&window.Editor());
    // qobject_cast gives null when the editor is of another class, and the next lines use the
    // pointer.
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->CommentPrefix(), QStringLiteral("'"));
    // Style 0 of the lexer stands in for the text font, which is where the new size must arrive.
    EXPECT_EQ(editor->lexer()->font(0).pointSize(), 14);
    auto* validate = window.findChild<QPushButton*>(QStringLiteral("btnValidate"));
    ASSERT_NE(validate, nullptr);
    EXPECT_EQ(validate->font().pointSize(), 11);
}

TEST_F(SetupDialog, AtStartTheWindowTakesTheStoredSettings)
{
    IniWriteInt(QStringLiteral("main"), QStringLiteral("vbbuttons"), 1);
    IniWriteInt(QStringLiteral("main"), QStringLiteral("def_rem"), 0);
    {
        TfrmMain window(false);
        // No dialog is opened here: the constructor alone must apply the stored button layout and
        // comment mark.
        EXPECT_TRUE(window.Action(QStringLiteral("actValBuild"))->isVisible());
        EXPECT_EQ(qobject_cast<TScriptEditor*>(&window.Editor())->CommentPrefix(), QStringLiteral("'"));
        // The default button size leaves the system's font alone.
        EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("btnNew"))->font().pointSize(),
                  QApplication::font().pointSize());
    }
    // Written once the first window is gone, since that window writes its own settings on closing
    // and could replace the 13.
    IniWriteInt(QStringLiteral("main"), QStringLiteral("button_size"), 13);
    // A stored size other than the default is set on the buttons, in contrast to the check above,
    // where the font is left to the system.
    TfrmMain window(false);
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("btnNew"))->font().pointSize(), 13);
}

TEST_F(SetupDialog, ConfigAndInfoActionsAreWired)
{
    TfrmMain window(true);
    for (const char* name : {"actSetup", "actInfo"})
        EXPECT_TRUE(window.Action(QLatin1String(name))->isEnabled()) << name;
    // The action opens the dialog modally; Cancel closes it.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmSetup*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Configuration"));
        EXPECT_EQ(dialog->size(), QSize(412, 636));
        // Ends the modal loop, so that trigger() below can return and the test can finish.
        dialog->btnCancelClick();
    });
    window.Action(QStringLiteral("actSetup"))->trigger();
}

// ---- The dialog's own behaviour ----

class SetupDialogControls : public ::testing::Test {
protected:
    // The hooks stand in for message boxes and the colour picker, so a dialog can be run without a
    // window and without waiting for a user.
    SetupDialogControls()
    {
        // One list takes the messages, the questions and the colours handed to the picker, in the
        // order of the calls. Tests therefore read it by position or clear it in between.
        hooks.Message = [this](const QString& text) { messages << text; };
        // Answers yes, so a step that asks first is carried out, and the recorded question proves
        // that it did ask.
        hooks.AskYesNo = [this](const QString& question) {
            messages << question;
            return true;
        };
        hooks.PickColor = [this](const QString& colour) {
            messages << colour;
            return picked;
        };
    }
    // Finds a child by class and object name. A missing control is reported by its name, which a
    // bare null pointer would not tell.
    template <class T>
    T* Control(TfrmSetup& dialog, const char* name)
    {
        T* control = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    ProgramFolderScope program;
    // Set up in the constructor before a test makes its dialog; a test that needs a further hook
    // adds it before that point as well.
    TSetupHooks hooks;
    QStringList messages;
    // Empty means that the picker was cancelled, which is also the state at the start of a test.
    QString picked;
};

TEST_F(SetupDialogControls, RegisterExtensionOnlyForQlr)
{
    TfrmSetup dialog(hooks, nullptr);
    auto* button = Control<QPushButton>(dialog, "btnRegister");
    dialog.SetValue(QStringLiteral("def_ext"), 0);
    // The dialog is not shown in this test, so isVisible() would be false in both cases.
    // isHidden() tells what was asked of the button itself.
    EXPECT_TRUE(button->isHidden());
    dialog.SetValue(QStringLiteral("def_ext"), 1);
    EXPECT_FALSE(button->isHidden());
    dialog.SetValue(QStringLiteral("def_ext"), 0);
    EXPECT_TRUE(button->isHidden());
}

TEST_F(SetupDialogControls, CustomCommentMarkIsCheckedAndCutOnOk)
{
    // The built-in marks are doubled in the caption, so choice 1 with ; shows ;;. A custom mark is
    // shown as typed, even when empty, and -1 for no choice shows two question marks.
    const struct {
        int Choice;
        const char* Typed;
        const char* Caption;
    } captions[] = {{0, "", "Use in-line comment marked by ''"},
                    {1, "", "Use in-line comment marked by ;;"},
                    {2, "##", "Use in-line comment marked by ##"},
                    {2, "", "Use in-line comment marked by "},
                    {-1, "", "Use in-line comment marked by ??"}};
    for (const auto& c : captions) {
        // A new dialog for each row, so that the mark typed for one choice does not stay for the
        // next.
        TfrmSetup dialog(hooks, nullptr);
        dialog.SetValue(QStringLiteral("def_rem"), c.Choice);
        dialog.SetValue(QStringLiteral("cust_rem"), QLatin1String(c.Typed));
        EXPECT_EQ(dialog.InlineCommentCaption(), QLatin1String(c.Caption)) << c.Choice << c.Typed;
        // The edit for a custom mark can be used with choice 2 and is disabled for the others,
        // including no choice.
        EXPECT_EQ(Control<QLineEdit>(dialog, "edtCommentChar")->isEnabled(), c.Choice == 2);
    }
    TfrmSetup dialog(hooks, nullptr);
    dialog.SetValue(QStringLiteral("def_rem"), 2);
    // The custom mark is still empty, so OK reports it and leaves the dialog open and unconfirmed.
    // The same dialog can then be corrected and confirmed below.
    dialog.btnOKClick();
    EXPECT_FALSE(dialog.Confirmed());
    EXPECT_EQ(messages, QStringList{QStringLiteral("You must choose a character for custom comment char")});
    dialog.SetValue(QStringLiteral("cust_rem"), QStringLiteral("##"));
    dialog.btnOKClick();
    EXPECT_TRUE(dialog.Confirmed());
    // Two characters were typed and one is kept: "##" becomes "#" when OK accepts the dialog.
    EXPECT_EQ(dialog.Value(QStringLiteral("cust_rem")), QStringLiteral("#"));
}

TEST_F(SetupDialogControls, SpinBoxesKeepTheirMinimumsAndDoubleClickDefaults)
{
    TfrmSetup dialog(hooks, nullptr);
    dialog.show();
    for (const char* key : {"frame_inception", "font_multi_step"}) {
        dialog.SetValue(QLatin1String(key), 5);
        EXPECT_EQ(dialog.Value(QLatin1String(key)).toInt(), 5) << key;
        // Both boxes have a minimum of 1, so the 0 is raised to 1 rather than refused with the
        // earlier 5 left in place.
        dialog.SetValue(QLatin1String(key), 0);
        EXPECT_EQ(dialog.Value(QLatin1String(key)).toInt(), 1) << key;
    }
    const struct {
        const char* Name;
        const char* Key;
        int Value;
    } doubleClicks[] = {{"speTagWid", "panel_tag_width", 120}, {"speCustomWid", "panel_custom_width", 100}};
    for (const auto& c : doubleClicks) {
        // 333 is neither of the two defaults, so the value found after the double click must come
        // from the click.
        dialog.SetValue(QLatin1String(c.Key), 333);
        auto* spin = Control<QSpinBox>(dialog, c.Name);
        // A spin box holds an inner line edit that receives the mouse over the number. The event
        // has to be sent there, as it would be for a real click.
        QLineEdit* edit = spin->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &click);
        EXPECT_EQ(dialog.Value(QLatin1String(c.Key)).toInt(), c.Value) << c.Name;
    }
    // "all tabs" only with auto-save.
    auto* allTabs = Control<QCheckBox>(dialog, "cbAutoSaveTabs");
    dialog.SetValue(QStringLiteral("autosave"), false);
    EXPECT_FALSE(allTabs->isEnabled());
    dialog.SetValue(QStringLiteral("autosave"), true);
    EXPECT_TRUE(allTabs->isEnabled());
}

TEST_F(SetupDialogControls, ColoursReverseDefaultAndChoose)
{
    TfrmSetup dialog(hooks, nullptr);
    // Reads by row number through the key table, so the rows here are those of the defaults in
    // SetupCases().
    const auto colour = [&](int row) { return dialog.Value(QLatin1String(kSetupColorKeys[row])).toInt(); };
    // Each channel is subtracted from 0xFF: the green 0x008000 becomes 0xFF7FFF and 0xF0F0F0
    // becomes 0x0F0F0F. The last row is left out of the reversal.
    dialog.btnReverseClick();
    EXPECT_EQ(colour(0), 0xFFFFFF); // text white
    EXPECT_EQ(colour(1), 0x000000); // background black
    EXPECT_EQ(colour(2), 0x0F0F0F);
    EXPECT_EQ(colour(6), 0xFF7FFF); // green's reverse
    EXPECT_EQ(colour(15), 0xFF0000); // "Copy to BGG" stays blue
    // Run after the reversal, so it has real changes to undo in the other rows.
    dialog.btnDefaultColorClick();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(colour(i), TfrmSetup::DefaultColors()[i]) << i;
    // The picker gets the colour as text and gives back the new one.
    picked = QStringLiteral("#102030");
    // The buttons are numbered from 1 and the rows from 0, so btnColor2 belongs to row 1, the
    // background.
    Control<QPushButton>(dialog, "btnColor2")->click();
    EXPECT_EQ(messages.value(0), QStringLiteral("#FFFFFF"));
    // The text has red first and the stored number has red last: #102030 is red 10, green 20 and
    // blue 30, and so becomes 0x302010.
    EXPECT_EQ(colour(1), 0x302010);
    // An empty answer is a cancelled picker; the colour chosen just before must stay and not fall
    // back to black.
    picked.clear();
    Control<QPushButton>(dialog, "btnColor2")->click();
    EXPECT_EQ(colour(1), 0x302010) << "a cancelled choice keeps the colour";
    dialog.SetValue(QStringLiteral("font_size"), 20);
    // Resets both text sizes. The font goes from 20 back to 10, and the button size, unchanged
    // here, is at its default of 8.
    dialog.btnDefaultSizeClick();
    EXPECT_EQ(dialog.Value(QStringLiteral("font_size")).toInt(), 10);
    EXPECT_EQ(dialog.Value(QStringLiteral("button_size")).toInt(), 8);
}

TEST_F(SetupDialogControls, CommentConversionChangesOnlyLinesThatBeginWithTheMark)
{
    // Covers four kinds of line: a mark after blanks, a mark inside a quoted text, a mark alone on
    // its line and a line that already has the other mark. The first and third change, the other
    // two stay.
    const QString script = QStringLiteral("  ;note\nTEXT=1,\"a;b\",0,0,1,1\n;\n' kept");
    bool changed = false;
    EXPECT_EQ(TfrmSetup::ConvertCommentMarks(script, QLatin1Char(';'), QLatin1Char('\''), &changed),
              QStringLiteral("  'note\nTEXT=1,\"a;b\",0,0,1,1\n'\n' kept"));
    EXPECT_TRUE(changed);
    // The other direction, with a tab in front and a last line without a line break. The white
    // space before the mark is kept as it is.
    EXPECT_EQ(TfrmSetup::ConvertCommentMarks(QStringLiteral("\t'x\n'"), QLatin1Char('\''), QLatin1Char(';'), &changed),
              QStringLiteral("\t;x\n;"));
    // The flag was true after the first conversion. False here shows that the function sets it in
    // both cases and does not just raise it.
    TfrmSetup::ConvertCommentMarks(QStringLiteral("TEXT=;\n"), QLatin1Char(';'), QLatin1Char('\''), &changed);
    EXPECT_FALSE(changed);

    // On the editor at once, also when the dialog is cancelled.
    TfrmMain window(false);
    window.SetEditorText(script);
    // Setting the text may leave the editor marked as changed. Clearing the mark makes the last
    // check speak for the conversion alone.
    window.Editor().setModified(false);
    RunSetupAction(window, [](TfrmSetup& dialog) {
        // Works on the editor's text directly and is no setting of the dialog, so the Cancel that
        // follows does not take it back.
        dialog.btnComm2to1Click();
        dialog.btnCancelClick();
    });
    EXPECT_EQ(window.Editor().text(), QStringLiteral("  'note\nTEXT=1,\"a;b\",0,0,1,1\n'\n' kept"));
    EXPECT_TRUE(window.Editor().isModified());
}

TEST_F(SetupDialogControls, ProgramPathsFromTheSearchPath)
{
    QTemporaryDir bin;
    for (const char* name : {"gs", "inkscape"}) {
        QFile file(bin.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The variable belongs to the whole process, so it is kept here and put back below for the
    // tests that run afterwards.
    const QByteArray path = qgetenv("PATH");
    TfrmSetup dialog(hooks, nullptr);
    // Changed after the dialog was made, which shows that the search happens on the click and not
    // in the constructor.
    qputenv("PATH", QFile::encodeName(bin.path()));
    Control<QPushButton>(dialog, "edtGhostscriptExeDefault")->click();
    Control<QPushButton>(dialog, "edtInkscapeExeDefault")->click();
    EXPECT_EQ(dialog.Value(QStringLiteral("pdf_convert_exe")), bin.filePath(QStringLiteral("gs")));
    EXPECT_EQ(dialog.Value(QStringLiteral("inkscape_exe")), bin.filePath(QStringLiteral("inkscape")));
    // Missing: the message, and the edit keeps its text.
    qputenv("PATH", QFile::encodeName(bin.filePath(QStringLiteral("none"))));
    Control<QPushButton>(dialog, "edtGhostscriptExeDefault")->click();
    qputenv("PATH", path);
    // A single entry also shows that the two successful lookups before it gave no message.
    EXPECT_EQ(messages, QStringList{QStringLiteral("File not found: gs")});
    EXPECT_EQ(dialog.Value(QStringLiteral("pdf_convert_exe")), bin.filePath(QStringLiteral("gs")));
    // The command templates' defaults.
    dialog.SetValue(QStringLiteral("gscript_cmd"), QStringLiteral("x"));
    Control<QPushButton>(dialog, "memGhostscriptCmdDefault")->click();
    EXPECT_EQ(dialog.Value(QStringLiteral("gscript_cmd")), TMainWindowSettings::DefaultGhostscriptCommand());
    // No program is downloaded.
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnDownloadChrome")), nullptr);
}

TEST_F(SetupDialogControls, ButtonsWithoutTheirServiceStayDisabledAndHintsResetAsks)
{
    bool reset = false;
    // Added before the dialog is made. The other service hooks stay unset, and the buttons that
    // depend on them must therefore be disabled.
    hooks.ResetHints = [&] { reset = true; };
    TfrmSetup dialog(hooks, nullptr);
    for (const char* name : {"btnShortcutsSave", "btnEditorSave", "btnTestKeys", "btnComm1to2", "btnRegister"})
        EXPECT_FALSE(Control<QPushButton>(dialog, name)->isEnabled()) << name;
    // The question comes first and the hook runs after the yes that the fixture gives.
    Control<QPushButton>(dialog, "btnHintsReset")->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Do you want to set all the hints as not viewed?")});
    EXPECT_TRUE(reset);
    // Cleared so that the next comparison holds the answer of the IE11 button alone.
    messages.clear();
    Control<QPushButton>(dialog, "btnIE11verify")->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("IE11 enabled.")});
}

// The key buttons of a dialog opened from the window reach the window's key
// files and the key test.
TEST(SetupDialogKeys, SaveKeysWritesTheWindowsKeyFiles)
{
    // Declared before the window, so the window is destroyed first and can still write its
    // settings into the program folder.
    ProgramFolderScope program;
    TfrmMain window(false);
    // Stops the start-up step, which would otherwise run once events are processed and could
    // interfere with the test.
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    // A real question box would wait for a user, so the dialogs reached from the key buttons are
    // answered here.
    window.Dialogs().AskYesNo = [](const QString&) { return true; };
    window.Dialogs().Message = [](const QString&) {};
    // The checks inside the callback count for nothing if it is not run, so the flag is tested
    // afterwards.
    bool ran = false;
    RunSetupAction(window, [&](TfrmSetup& dialog) {
        ran = true;
        // The same buttons are disabled in a dialog made without hooks. Here the window supplies
        // the services, so they must be usable.
        for (const char* name : {"btnShortcutsSave", "btnEditorSave", "btnTestKeys"})
            EXPECT_TRUE(dialog.findChild<QPushButton*>(QLatin1String(name))->isEnabled()) << name;
        dialog.findChild<QPushButton*>(QStringLiteral("btnShortcutsSave"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("btnEditorSave"))->click();
        // The key files are written by the clicks themselves, and Cancel does not remove them.
        dialog.btnCancelClick();
    });
    EXPECT_TRUE(ran);
    QString keys;
    // Stops when the file cannot be read, as the check of its contents would then say nothing
    // about the keys.
    ASSERT_TRUE(ReadTextFile(AppPaths::FileToWrite(QStringLiteral("keys.txt")), keys));
    EXPECT_TRUE(keys.contains(QStringLiteral("actValidate"))) << keys.left(200).toStdString();
    EXPECT_TRUE(QFileInfo::exists(AppPaths::FileToWrite(QStringLiteral("keys_ed.txt"))));
}

// ---- The version check at start ----

class SetupVersionCheck : public ::testing::Test {
protected:
    // Waits until the window's check has ended.
    static void SetupWaitForCheck(TfrmMain& window)
    {
        // The running check is a child object of the window with this name, so its disappearance
        // is the sign that the check is over. Events are processed meanwhile, and a check that
        // hangs fails after 60 seconds.
        EXPECT_TRUE(ProcessEventsUntil(
            [&] { return window.findChild<QObject*>(QStringLiteral("versionCheck")) == nullptr; }, 60000));
    }
    ProgramFolderScope program;
    LocalHttpServer server;
};

TEST_F(SetupVersionCheck, CaptionOrQuestionOncePerRun)
{
    ASSERT_TRUE(server.Running());
    // The address is put in the settings file before the windows are made, since the check takes
    // it from their settings.
    IniWriteStr(QStringLiteral("main"), QStringLiteral("version_url"), server.Url(QStringLiteral("/Quillor.ver")));
    // An older or equal number counts as up to date and adds that to the caption. A newer one
    // leaves the caption plain and asks, and an empty reply is treated like a site that could not
    // be reached.
    const struct {
        const char* Body;
        const char* Caption;
        bool Asked;
    } cases[] = {
        {"1.29.0\n", "Quillor - Ver. 1.29.1 (this version is up-to-date)", false},
        {"1.30.0\n", "Quillor - Ver. 1.29.1", true},
        {"", "Quillor - Ver. 1.29.1 (unable to contact website)", false},
    };
    for (const auto& c : cases) {
        server.Set(QStringLiteral("/Quillor.ver"), {200, QByteArray(c.Body), {}});
        // A new window for each reply, because the check is made once per run and would be skipped
        // the second time.
        TfrmMain window(true);
        window.Settings().Main.CheckVer = true;
        QStringList asked;
        // Answers no, so the question is recorded and no browser is opened.
        const auto ask = [&](const QString& question) {
            asked << question;
            return false;
        };
        StartVersionCheck(window, ask);
        // The reply arrives through the event loop, so caption and question can be compared only
        // after this wait.
        SetupWaitForCheck(window);
        EXPECT_EQ(window.windowTitle(), QLatin1String(c.Caption)) << c.Body;
        EXPECT_EQ(asked.size(), c.Asked ? 1 : 0) << c.Body;
        if (c.Asked) {
            EXPECT_EQ(asked.value(0), QStringLiteral("A new version is available (1.30.0), do you want to go to the site?"));
        }
        // The body of the reply is also kept as a file in the program folder, including the empty
        // one.
        EXPECT_EQ(ReadTestFile(program.FilePath(QStringLiteral("Quillor.ver"))), QByteArray(c.Body));
        // Once per run.
        EXPECT_FALSE(window.Settings().VersionCheckPending);
        // Taken before the second call. With the same count afterwards and no check object made,
        // the call did nothing and did not merely end quickly.
        const qsizetype requests = server.Requests().size();
        StartVersionCheck(window, ask);
        EXPECT_EQ(window.findChild<QObject*>(QStringLiteral("versionCheck")), nullptr);
        EXPECT_EQ(server.Requests().size(), requests);
    }
}

TEST_F(SetupVersionCheck, NoCheckWhenOffOrWithoutAddress)
{
    ASSERT_TRUE(server.Running());
    {
        TfrmMain window(true);
        window.Settings().Main.CheckVer = true; // no address
        // No question can come up here, so an empty function is passed.
        StartVersionCheck(window, {});
        EXPECT_EQ(window.findChild<QObject*>(QStringLiteral("versionCheck")), nullptr);
    }
    // From here the address is known, so what stops the check in the second window is the setting
    // alone.
    IniWriteStr(QStringLiteral("main"), QStringLiteral("version_url"), server.Url(QStringLiteral("/Quillor.ver")));
    IniWriteBool(QStringLiteral("main"), QStringLiteral("checkver"), false); // the first window wrote it
    TfrmMain window(true);
    StartVersionCheck(window, {});
    EXPECT_EQ(window.findChild<QObject*>(QStringLiteral("versionCheck")), nullptr);
    // The server is new for this test, so an empty list covers both windows.
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillor - Ver. 1.29.1"));
}

TEST_F(SetupVersionCheck, AWindowClosedDuringTheCheckWaitsForIt)
{
    ASSERT_TRUE(server.Running());
    IniWriteStr(QStringLiteral("main"), QStringLiteral("version_url"), server.Url(QStringLiteral("/Quillor.ver")));
    // A newer version, so the question would be due if the reply were still handled.
    server.Set(QStringLiteral("/Quillor.ver"), {200, "1.30.0\n", {}});
    bool asked = false;
    {
        // The block closes the window with the check just started and without waiting for it, so
        // the destructor meets a request under way.
        TfrmMain window(true);
        window.Settings().Main.CheckVer = true;
        // The callback writes to a variable outside the block, which therefore outlives both the
        // window and a late call.
        StartVersionCheck(window, [&](const QString&) { return asked = true; });
    }
    // Nothing is asked of a window that is gone.
    ProcessEventsUntil([] { return false; }, 50);
    EXPECT_FALSE(asked);
}

TEST_F(SetupDialog, TheWindowsPanelsHintsAndColoursFollowTheDialogAtOnce)
{
    TfrmMain window(false);
    // The checks below ask for visibility, position and width, which mean something only once the
    // window is shown and laid out.
    window.show();
    QApplication::processEvents();
    TEditingAids& aids = window.EditingAids();
    TCardPreview& preview = *window.CardPreviewPanel();
    auto* tags = window.findChild<QWidget*>(QStringLiteral("pnTag"));
    auto* custom = window.findChild<QWidget*>(QStringLiteral("pnCustom"));
    auto* side = window.findChild<QWidget*>(QStringLiteral("pnLeft"));
    // Stops here if a panel is missing, since the lambdas below use the three pointers without a
    // check.
    ASSERT_TRUE(tags && custom && side);
    // Where a panel stands: left of the editor (beside the side panel),
    // right of the card preview, or hidden.
    const auto place = [&](const QWidget* panel) {
        // A hidden panel keeps its old position, so visibility is looked at before the place. Both
        // points are then mapped to the window, as the panels and the editor can have different
        // parents.
        if (!panel->isVisible())
            return QStringLiteral("hidden");
        return panel->mapTo(&window, QPoint()).x() < window.Editor().mapTo(&window, QPoint()).x() ? QStringLiteral("left")
                                                                                                 : QStringLiteral("right");
    };
    // Gives the text colour first and the background second, as names like #ff0000, so a case
    // picks one by index.
    const auto colours = [](const QWidget& widget) {
        return QStringList{widget.palette().color(QPalette::Text).name(), widget.palette().color(QPalette::Base).name()};
    };
    // The cases run in order on one window and each starts from what the last one left. Both
    // panels are visible again before their widths are set, as a hidden panel would not be laid
    // out.
    const struct {
        const char* Key;
        QVariant Value;
        // Called after OK has been pressed, so it reads the window as it is then and not as it was
        // when the table was built.
        std::function<QString()> State;
        const char* Expected;
    } cases[] = {
        {"show_hint", true, [&] { return QString::number(aids.SyntaxBar().isVisible()); }, "1"},
        {"show_hint", false, [&] { return QString::number(aids.SyntaxBar().isVisible()); }, "0"},
        {"data_preview", false, [&] { return QString::number(aids.DataPreview().isVisible()); }, "0"},
        {"data_preview", true, [&] { return QString::number(aids.DataPreview().isVisible()); }, "1"},
        {"show_preview_rect", true, [&] { return QString::number(preview.ShowsPreviewRect()); }, "1"},
        {"show_card_hint", false, [&] { return QString::number(preview.ShowsCardHint()); }, "0"},
        {"hints_enabled", false, [&] { return QString::number(aids.Hints().HintWanted(1)); }, "0"},
        {"tag_panel", 0, [&] { return place(tags); }, "left"},
        {"tag_panel", 2, [&] { return place(tags); }, "hidden"},
        {"tag_panel", 1, [&] { return place(tags); }, "right"},
        {"custom_panel", 1, [&] { return place(custom); }, "right"},
        {"custom_panel", 2, [&] { return place(custom); }, "hidden"},
        {"custom_panel", 0, [&] { return place(custom); }, "left"},
        {"panel_custom_width", 120, [&] { return QString::number(custom->width()); }, "120"},
        {"panel_tag_width", 140, [&] { return QString::number(tags->width()); }, "140"},
        {"color_front", 0x0000FF, [&] { return colours(*window.findChild<QPlainTextEdit*>(QStringLiteral("meLog"))).value(0); }, "#ff0000"},
        {"color_back", 0x303030, [&] { return colours(preview.TagList()).value(1); }, "#303030"},
        {"color_back", 0x202020, [&] { return colours(aids.DataPreview().Memo()).value(1); }, "#202020"},
    };
    for (const auto& c : cases) {
        // Each case opens the dialog anew and confirms a single change. A failure therefore names
        // the setting that did not take effect.
        RunSetupAction(window, [&c](TfrmSetup& dialog) {
            dialog.SetValue(QLatin1String(c.Key), c.Value);
            dialog.btnOKClick();
        });
        // Qt moves and resizes panels through posted events, so the layout must be brought up to
        // date before it is measured.
        QApplication::processEvents();
        EXPECT_EQ(c.State(), QLatin1String(c.Expected)) << c.Key << " = " << c.Value.toString().toStdString();
    }
}

} // namespace
