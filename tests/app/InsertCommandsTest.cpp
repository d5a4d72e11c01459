// The main window's insert commands over their table (each action writing
// its text into the editor, pickers answered by the test), the snippets
// with their counters, "keys.txt" and the copy-to formats.
#include "app/TfrmMain.h"
#include "app/aids/TEditingAids.h"
#include "app/aids/TSyntaxBar.h"
#include "app/aids/TfrmExpression.h"
#include "app/insert/EditorKeys.h"
#include "app/insert/InsertCommands.h"
#include "app/insert/TfrmGameIcons.h"
#include "deck/TDeck.h"
#include "editors/TfrmSymbol.h"
#include "images/EncodedImages.h"
#include "platform/AppPaths.h"
#include "run/AutoLayout.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/TLog.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "toolkit/InsertActions.h"
#include "toolkit/TextFile.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Sets up a main window with a loaded deck and replaces the pickers with fixed answers, so that
// triggering an action runs its whole path into the editor without a dialog. deckFolder holds the
// deck and the files beside it; other holds files from outside the deck's folder.
class InsertCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stopped so that it cannot fire when a test processes events.
        window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        commands = window.findChild<TInsertCommands*>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use commands
        // without checking it again.
        ASSERT_NE(commands, nullptr);
        // Only the first bytes resemble a PNG. The file has to exist and be encoded, not shown as
        // a picture. The hex escape ends at the P, which is no hex digit.
        ASSERT_TRUE(WriteTestFile(DeckFile(QStringLiteral("pic.png")), QByteArray("\x89PNG fixture bytes")));
        ASSERT_TRUE(WriteTestFile(DeckFile(QStringLiteral("my deck.qlr")), QByteArray("CARDS=1\n")));
        ASSERT_TRUE(WriteTestFile(other.filePath(QStringLiteral("data.csv")), QByteArray("a,b\n")));
        ASSERT_TRUE(QDir().mkpath(other.filePath(QStringLiteral("art"))));
        // Written before a.png, while the folder action is expected to list a.png first, so its
        // order does not come from the order of creation.
        ASSERT_TRUE(WriteTestFile(other.filePath(QStringLiteral("art/b.png")), QByteArray("b")));
        ASSERT_TRUE(WriteTestFile(other.filePath(QStringLiteral("art/a.png")), QByteArray("a")));
        ASSERT_TRUE(WriteTestFile(DeckFile(QStringLiteral("deck.qlr")), QByteArray("CARDS=1\n")));
        // The deck is loaded from deckFolder, which is why the pictures and scripts beside it are
        // inserted by bare name and the files in other with their full path.
        ASSERT_TRUE(window.LoadScript(DeckFile(QStringLiteral("deck.qlr"))));

        TInsertCommands::TPickers& pick = commands->Pickers();
        // Records the colour the picker was opened with and returns the current colorAnswer.
        pick.Color = [this](const QString& start, QsciScintilla*) {
            colorStart = start;
            return colorAnswer;
        };
        // No colour is set here, so the #000000 in the expected font texts is the default of
        // TFontChoice.
        pick.Font = [] {
            TFontChoice font;
            font.Family = QStringLiteral("Arial");
            font.PointSize = 12;
            font.Bold = true;
            return std::optional<TFontChoice>(font);
        };
        pick.Picture = [this](const QString&) { return DeckFile(QStringLiteral("pic.png")); };
        pick.Script = [this](const QString&) { return DeckFile(QStringLiteral("my deck.qlr")); };
        pick.LinkFile = [this](const QString&) { return other.filePath(QStringLiteral("data.csv")); };
        pick.Folder = [this](const QString&) { return other.filePath(QStringLiteral("art")); };
        pick.GameIcons = [](TfrmGameIcons&) { return QString(); };
        // The picker object itself is worked here, not replaced by a ready text: the test picks a
        // form, inserts and passes on the picker's own result.
        pick.Symbol = [](TfrmSymbol& picker) {
            picker.SetForm(1);
            picker.Insert();
            return picker.Result();
        };
    }

    QString DeckFile(const QString& name) const { return deckFolder.filePath(name); }
    QsciScintilla& Editor() { return window.Editor(); }
    // The editor's text with the selection given as (line, from, to).
    void Start(const QString& text, int line, int from, int to)
    {
        // The text is set first, because the selection's positions refer to the new text. With
        // from equal to to, this just places the cursor.
        Editor().setText(text);
        Editor().setSelection(line, from, line, to);
    }
    void Trigger(const char* name)
    {
        QAction* action = window.Action(QLatin1String(name));
        // A fatal failure in a helper leaves only the helper, so the calling test runs on after a
        // missing action.
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    ProgramFolderScope program;
    QTemporaryDir deckFolder;
    QTemporaryDir other;
    // Declared after the folders, so it is destroyed before they are removed. commands points to
    // an object found among its children, not to one owned by the fixture.
    TfrmMain window{false};
    TInsertCommands* commands = nullptr;
    QString colorStart;
    QString colorAnswer = QStringLiteral("#FF8000");
};

TEST_F(InsertCommands, EveryInsertActionWritesItsText)
{
    const QString art = other.filePath(QStringLiteral("art"));
    const QString lorem = LoremIpsumText();
    // Built with ImageEncBlockLines itself, so that case tests where the block is inserted, not
    // how the picture is encoded. The same holds for the lorem text.
    const QString encoded = ImageEncBlockLines(DeckFile(QStringLiteral("pic.png"))).join(u'\n');
    // The cases run in this order on one window. Counters carry over from case to case, so a
    // second actPickHTMLfont would write font2, while actConvertTEXT still writes font1 after the
    // earlier use.
    const struct Case {
        const char* Name;
        QString Before;
        int From, To; // selection on the first line
        QString After;
    } cases[] = {
        {"actPickColor", QStringLiteral("COLOR=#112233"), 6, 13, QStringLiteral("COLOR=#FF8000")},
        {"actPickFont", QStringLiteral("x"), 0, 1, QStringLiteral("FONT=\"Arial\",12,B,#000000")},
        {"actPickHTMLfont", QString(), 0, 0, QStringLiteral("HTMLFONT=font1,\"Arial\",12,B,#000000")},
        {"actPickImage", QStringLiteral("IMAGE=1,"), 8, 8, QStringLiteral("IMAGE=1,\"pic.png\"")},
        {"actPickInclude", QString(), 0, 0, QStringLiteral("INCLUDE=\"my deck.qlr\"")},
        {"actPickLink", QString(), 0, 0, QStringLiteral("LINK=") + other.filePath(QStringLiteral("data.csv"))},
        {"actPickFolder", QString(), 0, 0,
         QStringLiteral("{[art]=\"\n") + art + QStringLiteral("/a.png|\n") + art + QStringLiteral("/b.png\"}")},
        {"actImageEnc", QString(), 0, 0, encoded},
        {"actLoremIpsum", QStringLiteral("TEXT=1,"), 7, 7, QStringLiteral("TEXT=1,") + lorem},
        {"actTodoLine", QString(), 0, 0, QStringLiteral(";TODO")},
        {"actMissingLabels", QStringLiteral("keep"), 4, 4, QStringLiteral("keep")},
        {"actMissingFonts", QStringLiteral("keep"), 4, 4, QStringLiteral("keep")},
        {"actConvertTEXT", QStringLiteral("FONT=Arial,12,B,#000000\nTEXT=1,a,0,0,1,1,left,top"), 0, 0,
         QStringLiteral("HTMLFONT=font1,Arial,12,B,#000000,LEFT\nHTMLMARGINS=font1,0,0,0,0,TOP\n"
                        "HTMLTEXT=1,a,0,0,1,1,#FFFFFF,0,E,100,font1")},
        {"actInsertNumCard", QStringLiteral("n=X"), 2, 3, QStringLiteral("n=\u00A7")},
        {"actInsertNumFrame", QString(), 0, 0, QStringLiteral("\u00B0")},
        {"actInsertNameFrame", QString(), 0, 0, QStringLiteral("\u00B5")},
        {"actInsertLineSplit", QString(), 0, 0, QStringLiteral("\u00B6")},
        // The symbol picker's "A", as a code.
        {"actPickSymbol", QStringLiteral("TEXT=1,x"), 7, 8, QStringLiteral("TEXT=1,\\65\\")},
        // No icon list and No to the download: nothing.
        {"actGameIcons", QStringLiteral("same"), 0, 4, QStringLiteral("same")},
        // The expression dialog's confirmed text replaces the selection.
        {"actPickExpression", QStringLiteral("TEXT=1,x"), 7, 8, QStringLiteral("TEXT=1,{\u00A7*2}")},
    };
    // Stands in for running a dialog. Any dialog other than the expression one gets false, which
    // counts as not confirmed.
    window.EditingAids().RunDialog = [](QWidget& dialog) {
        auto* expression = qobject_cast<TfrmExpression*>(&dialog);
        if (!expression)
            return false;
        // The text must be in the box before the click, since the click confirms what stands
        // there.
        expression->findChild<QComboBox*>(QStringLiteral("cbExpression"))->setCurrentText(QStringLiteral("{\u00A7*2}"));
        expression->findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
        return true;
    };
    window.Dialogs().AskYesNo = [](const QString&) { return false; };
    // The icon picker has questions and messages of its own, apart from those of the window, so
    // both sets have to be answered to keep the test from waiting on a dialog.
    commands->GameIconsPicker().AskYesNo = [](const QString&) { return false; };
    commands->GameIconsPicker().Message = [](const QString&) {};
    QSet<QString> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Collected for the check after the loop against the action table.
        covered.insert(QLatin1String(c.Name));
        Start(c.Before, 0, c.From, c.To);
        Trigger(c.Name);
        EXPECT_EQ(Editor().text(), c.After);
    }
    // Every other action has a test of its own: the automatic layouts, the
    // actions the table only places, and the label, frame and gradient
    // pickers (WizardCallsTest).
    for (const TInsertAction& action : InsertActionTable()) {
        // An action added to the table without a case above fails here unless its kind is one of
        // the three exempted.
        const QString name = QLatin1String(action.Name);
        EXPECT_TRUE(covered.contains(name) || action.Kind == TInsertKind::AutoLayout
                    || action.Kind == TInsertKind::Elsewhere || action.Kind == TInsertKind::VisualEditor)
            << action.Name;
    }
}

TEST_F(InsertCommands, MissingLabelsAndFontsComeFromTheLastValidation)
{
    // The font name is one that should not be installed, and [hero] appears twice to show that a
    // label is listed once.
    ASSERT_TRUE(WriteTestFile(DeckFile(QStringLiteral("deck.qlr")),
                              QByteArray("CARDS=1\nFONT=\"No Such Font Qx\",12,,#000000\n"
                                         "TEXT=1,[hero] [gem] [hero],0,0,1,1\n")));
    // The file on disk has changed since SetUp loaded it, so it is loaded again before the
    // validation.
    ASSERT_TRUE(window.LoadScript(DeckFile(QStringLiteral("deck.qlr"))));
    window.Action(QStringLiteral("actValidate"))->trigger();
    // Empties the editor after the validation. The two actions still find their names, so they
    // take them from the validation's results and not from the text.
    Start(QString(), 0, 0, 0);
    Trigger("actMissingLabels");
    Trigger("actMissingFonts");
    // The labels come in the order of their first use, each with ten numbered values. Every line
    // ends in a line break, so the second action's text starts on its own line.
    EXPECT_EQ(Editor().text(), QStringLiteral("[hero]=hero1|hero2|hero3|hero4|hero5|hero6|hero7|hero8|hero9|hero10\n"
                                              "[gem]=gem1|gem2|gem3|gem4|gem5|gem6|gem7|gem8|gem9|gem10\n"
                                              "FONTCHANGE=No Such Font Qx,Arial\n"));
}

TEST_F(InsertCommands, SyntaxBarButtonsShowAndInsertTheDecksCharacters)
{
    TSyntaxBar& bar = window.EditingAids().SyntaxBar();
    const struct {
        const char* Button;
        QString Caption;
    } buttons[] = {{"btnInsertNumCard", QStringLiteral("\u00A7")}, {"btnInsertNumFrame", QStringLiteral("\u00B0")},
                   {"btnInsertNameFrame", QStringLiteral("\u00B5")}, {"btnInsertLineSplit", QStringLiteral("\u00B6")},
                   {"btnCopyAll", QStringLiteral("Copy script")}, {"btnCopyTo", QStringLiteral("Copy to...")}};
    // The cursor stands behind "n=". It moves on with each insert, so the characters pile up in
    // the order of the buttons.
    Start(QStringLiteral("n="), 0, 2, 2);
    QString expected = QStringLiteral("n=");
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.Button);
        auto* button = bar.findChild<QToolButton*>(QLatin1String(b.Button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.Caption);
        // A caption of one character is also the text the button inserts. The two copy buttons
        // have longer captions, so only their text is checked and they are not clicked.
        if (b.Caption.size() == 1) {
            button->click();
            expected += b.Caption;
            EXPECT_EQ(Editor().text(), expected);
        }
    }
}

TEST_F(InsertCommands, ActionsKeysAndTheInsertMenu)
{
    // An empty key means that the action must have no shortcut.
    const struct {
        const char* Name;
        const char* Key;
    } keys[] = {{"actPickColor", "F9"},        {"actPickGradient", "Ctrl+F9"},  {"actPickLabel", "F8"},
                {"actPickFrame", "Ctrl+F8"},   {"actGameIcons", "Ctrl+F5"},     {"actLoremIpsum", "Ctrl+F6"},
                {"actInsertNumCard", "Ctrl+I"}, {"actInsertNumFrame", "Ctrl+O"}, {"actInsertNameFrame", ""},
                {"actTodoLine", "Alt+T"},      {"actAutoLayoutMono", "Ctrl+F1"}, {"actAutoLayoutColorRandom", "Ctrl+Shift+F2"}};
    for (const auto& k : keys)
        EXPECT_EQ(window.Action(QLatin1String(k.Name))->shortcut().toString(), QLatin1String(k.Key)) << k.Name;
    // No key serves two actions of the window.
    QHash<QString, QString> owners;
    // findChildren searches the whole tree, so actions owned by child widgets take part as well.
    // Qt triggers neither of two actions that share a key in the same context, so a clash would
    // make both dead.
    for (QAction* action : window.findChildren<QAction*>()) {
        const QString key = action->shortcut().toString();
        // Actions without a shortcut all have the same empty text and would otherwise be reported
        // as clashing.
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(owners.contains(key)) << key.toStdString() << " " << owners.value(key).toStdString() << " "
                                           << action->objectName().toStdString();
        owners.insert(key, action->objectName());
    }
    EXPECT_TRUE(window.Action(QStringLiteral("actInsert"))->isEnabled());
}

TEST_F(InsertCommands, ColorPickerStartsOnTheSelectionAndACancelPutsItBack)
{
    // A colour literal selected: the picker opens on it; the new colour stays selected.
    Start(QStringLiteral("COLOR=#112233"), 0, 6, 13);
    Trigger("actPickColor");
    EXPECT_EQ(colorStart, QStringLiteral("#112233"));
    EXPECT_EQ(Editor().selectedText(), QStringLiteral("#FF8000"));
    // Not a colour: black; a cancel (written live meanwhile) restores the selection.
    Start(QStringLiteral("COLOR=red"), 0, 6, 9);
    colorAnswer.clear();
    // Replaces the picker of SetUp with one that changes the editor before it cancels. The command
    // must therefore restore the text itself; leaving the editor alone would not be enough.
    commands->Pickers().Color = [this](const QString& start, QsciScintilla*) {
        colorStart = start;
        // As the picker does while open: the colour written and selected.
        Editor().replaceSelectedText(QStringLiteral("#ABCDEF"));
        // Columns 6 to 13 cover the seven characters of #ABCDEF, while the word it replaced had
        // only three.
        Editor().setSelection(0, 6, 0, 13);
        return QString();
    };
    Trigger("actPickColor");
    // "red" is not in the form of a colour literal, so the picker opens on black.
    EXPECT_EQ(colorStart, QStringLiteral("#000000"));
    EXPECT_EQ(Editor().text(), QStringLiteral("COLOR=red"));
    // The restored word is selected again, so the user can go on as if the picker had never
    // opened.
    EXPECT_EQ(Editor().selectedText(), QStringLiteral("red"));
}

TEST_F(InsertCommands, HtmlFontTagsCountUp)
{
    Start(QString(), 0, 0, 0);
    Trigger("actPickHTMLfont");
    Editor().append(QStringLiteral("\n"));
    // append does not move the cursor, so it is placed on the new second line by hand.
    Editor().setCursorPosition(1, 0);
    Trigger("actPickHTMLfont");
    EXPECT_EQ(Editor().text(), QStringLiteral("HTMLFONT=font1,\"Arial\",12,B,#000000\nHTMLFONT=font2,\"Arial\",12,B,#000000"));
    // The counter holds the next number to give out: 3 after font1 and font2.
    EXPECT_EQ(commands->HtmlFontCounter(), 3);
}

TEST_F(InsertCommands, SnippetsOfTheDefaultFileCountOnEachUse)
{
    // The default file is written when there is none.
    EXPECT_TRUE(QFileInfo::exists(AppPaths::FileToRead(QStringLiteral("shortcuts.txt"))));
    Start(QString(), 0, 0, 0);
    commands->InsertSnippet(u'h', false);
    Editor().append(QStringLiteral("\n"));
    Editor().setCursorPosition(2, 0);
    commands->InsertSnippet(u'h', false);
    // Carriage returns are dropped, so the check does not depend on the line ends the snippet
    // brings. Within one use both lines carry the same number; the next use moves both to font2.
    EXPECT_EQ(Editor().text().remove(u'\r'),
              QStringLiteral("HTMLFONT=font1,Arial,12,,#000000\n"
                             "HTMLTEXT=1-{(text)},[text],0,0,100%,100%,#FFFFFF,0,BE,100,font1\n"
                             "HTMLFONT=font2,Arial,12,,#000000\n"
                             "HTMLTEXT=1-{(text)},[text],0,0,100%,100%,#FFFFFF,0,BE,100,font2"));
    // This counter runs in letters. It lives outside the text: emptying the editor between the two
    // uses does not set it back to A.
    for (const char* expected : {"ICON=,(A),A.png", "ICON=,(B),B.png"}) {
        Start(QString(), 0, 0, 0);
        commands->InsertSnippet(u'i', false);
        EXPECT_EQ(Editor().text(), QLatin1String(expected));
    }
    Start(QString(), 0, 0, 0);
    commands->InsertSnippet(u'I', true);
    EXPECT_EQ(Editor().text(), QStringLiteral("ICONS=1-{(ico)},[ico],0,0,100%,100%,20%,20%,0,PN"));
    // A key without a snippet does nothing; a button finds its snippet by caption.
    commands->InsertSnippet(u'z', false);
    EXPECT_EQ(Editor().text(), QStringLiteral("ICONS=1-{(ico)},[ico],0,0,100%,100%,20%,20%,0,PN"));
    Start(QString(), 0, 0, 0);
    commands->InsertSnippetOfButton(QStringLiteral("LINK"));
    EXPECT_EQ(Editor().text(), QStringLiteral("LINK=data.xlsx"));
}

TEST_F(InsertCommands, CustomPanelButtonsInsertTheirSnippets)
{
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("pnCustom"));
    ASSERT_NE(panel, nullptr);
    QStringList captions;
    // More rows are probed than the default snippets fill. Rows without a button are skipped, so
    // the list below also proves that there are just six buttons.
    for (int row = 1; row <= 22; ++row)
        if (auto* button = panel->findChild<QPushButton*>(QStringLiteral("btnCustom%1").arg(row)))
            captions << button->text();
    EXPECT_EQ(captions, (QStringList{"LINK", "TEXT", "HTMLTEXT", "IMAGE", "ICON", "ICONS"}));
    Start(QString(), 0, 0, 0);
    // Button 6 must insert the snippet of the sixth caption, ICONS, which ties the number in the
    // object name to the caption order.
    panel->findChild<QPushButton*>(QStringLiteral("btnCustom6"))->click();
    EXPECT_EQ(Editor().text(), QStringLiteral("ICONS=1-{(ico)},[ico],0,0,100%,100%,20%,20%,0,PN"));
}

TEST_F(InsertCommands, KeysFileIsReadAndWrittenBack)
{
    window.Dialogs().Message = [](const QString&) {};
    // The keys file exists by the time it is written back, and writing over it needs a yes.
    window.Dialogs().AskYesNo = [](const QString&) { return true; };
    // One line for each rule: a plain key; a name in other case with an empty key, which clears
    // the shortcut; a second entry for an action already set, which is ignored; an unreadable key;
    // an unknown action; and a key given as a number.
    ASSERT_TRUE(WriteTestFile(AppPaths::FileToWrite(QStringLiteral("keys.txt")),
                              "actPickColor,Ctrl+Shift+F12\nACTLOREMIPSUM,\nactPickColor,F2\nactTodoLine,Ctrl+Nope\n"
                              "actNoSuchAction,F3\nactPickImage,16497\n"));
    commands->ReadKeysFile();
    EXPECT_EQ(window.Action(QStringLiteral("actPickColor"))->shortcut().toString(), QStringLiteral("Ctrl+Shift+F12"));
    EXPECT_TRUE(window.Action(QStringLiteral("actLoremIpsum"))->shortcut().isEmpty());
    // 16497 = 0x4000 (Ctrl) + 0x71 (F2).
    EXPECT_EQ(window.Action(QStringLiteral("actPickImage"))->shortcut().toString(), QStringLiteral("Ctrl+F2"));
    // The unreadable entry is reported with its line and left as it was.
    EXPECT_EQ(window.Action(QStringLiteral("actTodoLine"))->shortcut().toString(), QStringLiteral("Alt+T"));
    EXPECT_TRUE(window.Log().History().join(u'\n').contains(QLatin1String("Line 4")));

    // Taken after the file was read, so the changed and the cleared shortcuts are part of the
    // round trip too.
    QHash<QString, QString> before;
    for (QAction* action : window.actions())
        before.insert(action->objectName(), action->shortcut().toString());
    ASSERT_TRUE(commands->WriteKeysFile());
    // Without clearing them first, a file that was empty or not read at all would still pass the
    // comparison.
    for (QAction* action : window.actions())
        action->setShortcut({});
    commands->ReadKeysFile();
    for (QAction* action : window.actions()) {
        // Actions whose name does not begin with "act" lost their shortcut in the loop above and
        // are not expected to get it back from the file.
        if (!action->objectName().startsWith(QLatin1String("act")))
            continue;
        EXPECT_EQ(action->shortcut().toString(), before.value(action->objectName()))
            << action->objectName().toStdString();
    }
    // No to the overwrite question writes nothing.
    window.Dialogs().AskYesNo = [](const QString&) { return false; };
    EXPECT_FALSE(commands->WriteKeysFile());
}

TEST_F(InsertCommands, EditorKeysFileIsReadAndWrittenBack)
{
    window.Dialogs().Message = [](const QString&) {};
    window.Dialogs().AskYesNo = [](const QString&) { return true; };
    // The editor's own table, written and read into another editor, is the same.
    const QList<QPair<QString, QKeySequence>> table = EditorKeyTable(Editor());
    // With an empty table the comparison below would run over nothing and pass.
    ASSERT_FALSE(table.isEmpty());
    ASSERT_TRUE(commands->WriteEditorKeysFile(Editor()));
    QsciScintilla second;
    commands->ReadEditorKeysFile(second);
    const QList<QPair<QString, QKeySequence>> readBack = EditorKeyTable(second);
    // Fatal, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(readBack.size(), table.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
        EXPECT_EQ(readBack[i].first, table[i].first);
        EXPECT_EQ(readBack[i].second.toString(), table[i].second.toString()) << table[i].first.toStdString();
    }

    // The table is emptied first; unknown names are ignored, unreadable keys reported.
    ASSERT_TRUE(WriteTestFile(AppPaths::FileToWrite(QStringLiteral("keys_ed.txt")),
                              "LineDown,Ctrl+Shift+J\nLineDown,Alt+J\nNoSuchCommand,F3\nSelectAll,Ctrl+Nope\n"
                              "LineUp,F12\n"));
    commands->ReadEditorKeysFile(second);
    const QList<QPair<QString, QKeySequence>> keys = EditorKeyTable(second);
    // Only the two LineDown entries are left, so the full table read before is gone. Unlike in
    // "keys.txt", a second entry for the same name is kept beside the first.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].first, QStringLiteral("LineDown"));
    EXPECT_EQ(keys[0].second.toString(), QStringLiteral("Ctrl+Shift+J"));
    EXPECT_EQ(keys[1].second.toString(), QStringLiteral("Alt+J"));
    // A name unreadable as a key, and a key the editor cannot take, with their lines.
    const QString log = window.Log().History().join(u'\n');
    EXPECT_TRUE(log.contains(QLatin1String("keys_ed.txt: Line 4"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("keys_ed.txt: Line 5"))) << log.toStdString();
}

TEST_F(InsertCommands, CopyToFormsAndTheMail)
{
    // Nothing is selected, so the copies take the whole text. The <b> is there to show which forms
    // escape markup.
    Start(QStringLiteral("CARDS=1\nTEXT=1,<b>"), 0, 0, 0);
    // Of these forms only the one for BGG escapes the angle brackets. Reddit wants four spaces
    // before each line and Discord a fence around the text; both use CRLF line ends, while the
    // first two keep the editor's LF.
    const struct {
        const char* Name;
        QString Clipboard;
    } cases[] = {
        {"actCopyAll", QStringLiteral("CARDS=1\nTEXT=1,<b>")},
        {"actCopyToBGG", QStringLiteral("[c][COLOR=#0000FF]CARDS=1\nTEXT=1,&lt;b&gt;[/COLOR][/c]")},
        {"actCopyToReddit", QStringLiteral("    CARDS=1\r\n    TEXT=1,<b>\r\n")},
        {"actCopyToDiscord", QStringLiteral("```CARDS=1\r\nTEXT=1,<b>```\r\n")},
    };
    for (const auto& c : cases) {
        Trigger(c.Name);
        EXPECT_EQ(QApplication::clipboard()->text(), c.Clipboard) << c.Name;
    }
    // A selection is copied alone.
    Editor().setSelection(0, 0, 0, 5);
    Trigger("actCopyAll");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("CARDS"));

    QUrl opened;
    // Catches the address in place of handing it to the desktop, so no mail program opens.
    commands->Pickers().OpenUrl = [&](const QUrl& url) { opened = url; };
    // A percent sign begins an escape in an address, so it must arrive as %25. The expected text
    // also has an encoded CRLF after the line.
    Editor().setText(QStringLiteral("TEXT=100%"));
    Trigger("actCopyToEmail");
    EXPECT_EQ(opened.scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(opened.toString(QUrl::FullyEncoded).contains(QLatin1String("100%25%0D%0A")))
        << opened.toString(QUrl::FullyEncoded).toStdString();
}

TEST_F(InsertCommands, AutoLayoutsAppendWhatTheSwitchesAppendToTheSameDeck)
{
    ASSERT_TRUE(WriteTestFile(DeckFile(QStringLiteral("cards.csv")),
                              "Name,Power,Text\nGoblin,3,Sneaks past one guard unseen\nTroll,5,Regrows\n"));
    // Has no line break at its end, which is why the appended part is expected to begin with one.
    const QString script = QStringLiteral("LINK=cards.csv\nCARDSIZE=6,9\nDPI=30");
    // The colours and the order are drawn from the deck's generator, which
    // the validation seeds from this setting.
    window.Settings().Main.RandomSeed = 11;
    // Cuts the script off the front. If the text does not begin with the script, all of it is
    // returned, so a failed comparison shows what went wrong.
    const auto appended = [&](const QString& text) { return text.startsWith(script) ? text.mid(script.size()) : text; };
    // Three actions have a matching command line switch. The random ones have none, and their
    // result is compared with a layout built directly from the validated deck.
    const struct {
        const char* Action;
        const char* Switch; // none: compared with the generator itself
        bool Color;
        bool Inverted;
    } cases[] = {
        {"actAutoLayoutMono", "/AUTOMONO", false, false},
        {"actAutoLayoutColor", "/AUTOCOLOR", true, false},
        {"actAutoLayoutMonoInv", "/AUTOINV", false, true},
        {"actAutoLayoutMonoRandom", nullptr, false, false},
        {"actAutoLayoutColorRandom", nullptr, true, false},
        {"actAutoLayoutMonoInvRandom", nullptr, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Action);
        const QString file = DeckFile(QStringLiteral("layout.qlr"));
        // Written anew for each case, because the command line run of the case before has put its
        // layout into this file.
        ASSERT_TRUE(WriteTestFile(file, script.toUtf8()));
        ASSERT_TRUE(window.LoadScript(file));
        Trigger(c.Action);
        const QString byAction = appended(Editor().text());
        EXPECT_TRUE(byAction.startsWith(QStringLiteral("\nVISUAL=")) && byAction.endsWith(QStringLiteral("ENDVISUAL\n")))
            << byAction.toStdString();
        // The test did not validate the deck, so the action must have done it.
        EXPECT_TRUE(window.Session().Deck().Window.Validated);
        // One step to undo.
        Editor().undo();
        // A single undo must remove the whole layout, so the action has to insert it as one step.
        EXPECT_EQ(Editor().text(), script);

        // Both ways have to start from the same bytes, or the appended parts could not be
        // compared.
        ASSERT_TRUE(WriteTestFile(file, script.toUtf8()));
        QString expected;
        if (c.Switch) {
            window.ProcessCommandLine({file, QLatin1String(c.Switch), QStringLiteral("/HIDE"), QStringLiteral("/NOINISAVE")});
            // The switch leaves its result in the file, whereas the action left its own in the
            // editor.
            expected = appended(QString::fromUtf8(ReadTestFile(file)));
        } else {
            ASSERT_TRUE(window.LoadScript(file));
            // Needed before BuildAutoLayout, which works on the validated deck. It also seeds the
            // generator afresh, so the draws are the same as those the action made.
            ASSERT_TRUE(window.Session().Validate());
            TAutoLayoutOptions options;
            options.Color = c.Color;
            options.Inverted = c.Inverted;
            // Fixed to true, since the cases that come this way are the random ones.
            options.Random = true;
            options.VisualOptions = TDMBase::VisualOptionsText();
            expected = AutoLayoutAppendix(script, BuildAutoLayout(window.Session().Deck(), options));
        }
        EXPECT_EQ(byAction, expected);
    }
}

TEST_F(InsertCommands, AnAutoLayoutSaysWhichLabelItLeavesOut)
{
    // The | in the second column name separates values in a label, so this name cannot be written
    // as one.
    ASSERT_TRUE(WriteTestFile(DeckFile(QStringLiteral("odd.csv")), "Name,Po|wer\nGoblin,3\n"));
    const QString file = DeckFile(QStringLiteral("odd.qlr"));
    ASSERT_TRUE(WriteTestFile(file, "LINK=odd.csv\nCARDSIZE=6,9\nDPI=30"));
    ASSERT_TRUE(window.LoadScript(file));
    QStringList told;
    window.Dialogs().Message = [&told](const QString& text) { told << text; };
    Trigger("actAutoLayoutMono");
    // The list holds a single text, so the message must come exactly once. It shows the name in
    // capitals, as the layout's labels do.
    EXPECT_EQ(told, QStringList(QStringLiteral("The name <PO|WER> cannot be used in a layout: it holds the character |: "
                                               "that label is left out of the layout")));
    // The other column still gets its label: one unusable name does not stop the layout.
    EXPECT_TRUE(Editor().text().contains(QStringLiteral("[NAME]"))) << Editor().text().toStdString();
    EXPECT_FALSE(Editor().text().contains(QStringLiteral("PO|WER]"))) << Editor().text().toStdString();
}

} // namespace
