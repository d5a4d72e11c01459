// The visual editor from the main window: Visual Editor (F4) on a script
// opens it on the block under the caret, an object added from the tool
// palette comes back as its line on Confirm, Cancel leaves the script as
// it was, and the scripts the editor cannot edit are refused.
#include "app/TfrmMain.h"
#include "deck/TDeck.h"
#include "editors/TfrmVisual.h"
#include "editors/TLayeredView.h"
#include "editors/TfrmWizKey.h"
#include "run/ScriptSession.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "support/TextHelpers.h"
#include "visual/VisualLineText.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QByteArray kDeck = "CARDS=2\n"
                         "CARDSIZE=6,9\n"
                         "DPI=100\n"
                         "RECTANGLE=1-2,0,0,6,9,#FFFFFF\n"
                         "VISUAL=G, 10, 10\n"
                         "; kept as written\n"
                         "ELLIPSE = 1-2, 1, 1, 2, 2, #FF0000  ;; a note\n"
                         "ENDVISUAL\n"
                         "TEXT=1-2,\"end\",0,8,6,1\n";

class VisualEditor : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    std::unique_ptr<TfrmMain> Window(const QByteArray& script)
    {
        auto window = std::make_unique<TfrmMain>(false);
        window->findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        window->Dialogs().Message = [this](const QString& text) { messages.append(text); };
        window->Dialogs().AskYesNo = [](const QString&) { return false; };
        window->Dialogs().AskSave = [](const QString&) { return QMessageBox::No; };
        EXPECT_TRUE(WriteTestFile(Path(QStringLiteral("deck.qlr")), script));
        EXPECT_TRUE(window->LoadScript(Path(QStringLiteral("deck.qlr"))));
        window->show();
        return window;
    }

    // Triggers Visual Editor with the caret on the line (from 0); work
    // runs on the editor's window once it shows, modal, and must close it.
    // False when no editor opened.
    bool RunEditor(TfrmMain& window, int caretLine, const std::function<void(TfrmVisual&)>& work)
    {
        window.Editor().setCursorPosition(caretLine, 0);
        bool opened = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* editor = qobject_cast<TfrmVisual*>(QApplication::activeModalWidget());
            if (!editor || !editor->isVisible())
                return;
            poll.stop();
            opened = true;
            work(*editor);
            // A test that forgot to close it must not hang the run.
            if (editor->isVisible()) {
                ADD_FAILURE() << "the editor stayed open";
                editor->SetAsk([](const QString&, QMessageBox::StandardButtons) { return QMessageBox::No; });
                editor->close();
            }
        });
        poll.start();
        window.Action(QStringLiteral("actVisual"))->trigger();
        poll.stop();
        return opened;
    }

    ProgramFolderScope program;
    QTemporaryDir dir;
    QStringList messages;
};

TEST_F(VisualEditor, AnObjectAddedFromThePaletteComesBackAsItsLineOnConfirm)
{
    auto window = Window(kDeck);
    QStringList rows;
    const bool opened = RunEditor(*window, 6, [&](TfrmVisual& editor) {
        for (int k = 0; k < editor.CommandList().count(); ++k)
            rows << editor.CommandList().item(k)->text();
        // The grid of the VISUAL line: 10 steps each way.
        EXPECT_EQ(editor.Model().Card().HSteps, 10);
        QTest::mouseClick(editor.ToolButton(kToolRectangle), Qt::LeftButton);
        EXPECT_EQ(editor.CommandList().count(), 2);
        EXPECT_EQ(editor.CommandList().currentRow(), 1) << "the new object is selected";
        // F4 is Confirm.
        editor.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        QTest::keyClick(&editor, Qt::Key_F4);
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(rows, QStringList{S(" kept as written")});
    // The block comes back as it was, the new line before ENDVISUAL.
    QString expected = QString::fromUtf8(kDeck);
    expected.replace(S("ENDVISUAL\n"), S("RECTANGLE=1-2,0%,0%,20%,20%,#000000\nENDVISUAL\n"));
    EXPECT_EQ(window->EditorText(), expected);
    EXPECT_TRUE(window->Session().Deck().Window.Modified);
    // The write-back is one step of the script editor's undo.
    window->Editor().undo();
    EXPECT_EQ(window->EditorText(), QString::fromUtf8(kDeck));
}

TEST_F(VisualEditor, CancelLeavesTheScriptByteForByte)
{
    auto window = Window(kDeck);
    QStringList asked;
    const bool opened = RunEditor(*window, 7, [&](TfrmVisual& editor) {
        editor.SetAsk([&](const QString& question, QMessageBox::StandardButtons) {
            asked << question;
            return asked.size() == 1 ? QMessageBox::No : QMessageBox::Yes;
        });
        QTest::mouseClick(editor.ToolButton(kToolEllipse), Qt::LeftButton);
        auto* cancel = editor.findChild<QPushButton*>(QStringLiteral("btnCancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(editor.isVisible()) << "No to the question keeps the editor open";
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_FALSE(editor.isVisible());
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(asked, (QStringList{S("Are you sure?"), S("Are you sure?")}));
    EXPECT_EQ(window->EditorText(), QString::fromUtf8(kDeck));

    // Unchanged, Cancel asks nothing; closing the window asks to save.
    asked.clear();
    ASSERT_TRUE(RunEditor(*window, 6, [&](TfrmVisual& editor) {
        editor.SetAsk([&](const QString& question, QMessageBox::StandardButtons) {
            asked << question;
            return QMessageBox::No;
        });
        editor.Action(QStringLiteral("actCancel"))->trigger();
    }));
    ASSERT_TRUE(RunEditor(*window, 6, [&](TfrmVisual& editor) {
        editor.SetAsk([&](const QString& question, QMessageBox::StandardButtons) {
            asked << question;
            return QMessageBox::No;
        });
        QTest::keyClick(&editor, Qt::Key_Escape);
    }));
    EXPECT_EQ(asked, QStringList{S("Do you want to save changes?")});
    EXPECT_EQ(window->EditorText(), QString::fromUtf8(kDeck));
}

TEST_F(VisualEditor, AScriptWithoutABlockGetsOneAppended)
{
    auto window = Window("CARDS=1\nCARDSIZE=6,9\n");
    ASSERT_TRUE(RunEditor(*window, 0, [&](TfrmVisual& editor) {
        EXPECT_EQ(editor.CommandList().count(), 0);
        QTest::mouseClick(editor.ToolButton(kToolLayer), Qt::LeftButton);
        editor.Action(QStringLiteral("actConfirm"))->trigger();
    }));
    EXPECT_EQ(window->EditorText(), S("CARDS=1\nCARDSIZE=6,9\n\nVISUAL=, 100, 100\nLAYER=100\nENDVISUAL\n"));
}

TEST_F(VisualEditor, TheScriptsTheEditorCannotEditAreRefused)
{
    const struct {
        const char* Script;
        int Caret;
        const char* Message;
    } cases[] = {
        {"CARDS=1\nCARDSIZE=2,3\nVISUAL=\nTEXT=,CALC(1+2),0,0,1,1\nENDVISUAL\n", 3,
         "This feature is not supported if inline functions are present"},
        {"CARDS=1\nCARDSIZE=2,3\n<box>=0,0,1,1\nVISUAL=\nRECTANGLE=,<box>,#000000\nENDVISUAL\n", 4,
         "Frames used in visual editor must be defined between visual structure keywords"},
        // A line the validation turned into a comment.
        {"CARDS=1\nCARDSIZE=2,3\nRECTANGLE=1,x,0,1,1\nVISUAL=\nENDVISUAL\n", 3,
         "There are validation errors, clear them before continue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        auto window = Window(c.Script);
        messages.clear();
        const bool opened = RunEditor(*window, c.Caret, [](TfrmVisual& editor) { editor.Action(QStringLiteral("actCancel"))->trigger(); });
        EXPECT_FALSE(opened);
        EXPECT_EQ(messages.value(messages.size() - 1), QLatin1String(c.Message));
        EXPECT_EQ(window->EditorText(), QString::fromUtf8(c.Script));
    }
    // A script that does not validate opens nothing; the validation said why.
    auto window = Window("CARDS=1\nVISUAL=\nVISUAL=\n");
    EXPECT_FALSE(RunEditor(*window, 1, [](TfrmVisual& editor) { editor.Action(QStringLiteral("actCancel"))->trigger(); }));
}

TEST_F(VisualEditor, CancelLeavesAnIndentedScriptAsItWasAndConfirmKeepsItsIndentation)
{
    // Indented by two blanks a level, a stray blank before a label.
    const QByteArray script = "CARDS=1\nIF=1=1\n  RECTANGLE=1,0,0,1,1,#000000\n  IF=2=2\n    ELLIPSE=1,0,0,1,1,#000000\n  ENDIF\nENDIF\n"
                              " [A]=1\nVISUAL=\nENDVISUAL\n";
    auto window = Window(script);
    ASSERT_TRUE(RunEditor(*window, 8, [](TfrmVisual& editor) { editor.Action(QStringLiteral("actCancel"))->trigger(); }))
        << Str(messages.join(u'|'));
    EXPECT_EQ(window->EditorText(), QString::fromUtf8(script)) << "byte for byte";
    EXPECT_FALSE(window->AutoBuildSuspended());

    ASSERT_TRUE(RunEditor(*window, 8, [](TfrmVisual& editor) {
        QTest::mouseClick(editor.ToolButton(kToolImageFilter), Qt::LeftButton);
        editor.Action(QStringLiteral("actConfirm"))->trigger();
    }));
    // Indented again by the blocks' nesting, two blanks a level as it was.
    EXPECT_EQ(window->EditorText(), S("CARDS=1\nIF=1=1\n  RECTANGLE=1,0,0,1,1,#000000\n  IF=2=2\n    ELLIPSE=1,0,0,1,1,#000000\n"
                                      "  ENDIF\nENDIF\n[A]=1\nVISUAL=, 100, 100\n  IMAGEFILTER=LINEAR\nENDVISUAL\n"));
    // The whole change is one step of the script editor's undo.
    window->Editor().undo();
    EXPECT_EQ(window->EditorText(), QString::fromUtf8(script));
}

TEST_F(VisualEditor, ModifyObjectOpensTheWizardAndARenamedHtmlFontLeavesTheTexts)
{
    // The HTML font before the block makes the editor build the deck first,
    // so the block's own definition is known when it opens.
    const auto script = [](const char* name) {
        return QByteArray("CARDS=1\nCARDSIZE=6,9\nDPI=100\n"
                          "HTMLFONT=base,Arial,20,,#000000\n"
                          "VISUAL=\n"
                          "HTMLFONT=")
            + name
            + ",Arial,60,B,#0000FF\n"
              "HTMLTEXT=1,\"<title>Hi</title>\",0%,0%,100%,50%\n"
              "ENDVISUAL\n";
    };
    auto window = Window(script("title"));
    QImage before;
    QImage renamed;
    QString wizardTitle;
    ASSERT_TRUE(RunEditor(*window, 5, [&](TfrmVisual& editor) {
        before = editor.WorkView().Picture();
        // The wizard, modal over the editor: the name typed over key by key,
        // the text drawn again at each key, then Enter.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* wizard = qobject_cast<TfrmWizKey*>(QApplication::activeModalWidget());
            if (!wizard || !wizard->isVisible())
                return;
            poll.stop();
            wizardTitle = wizard->windowTitle();
            QLineEdit* name = wizard->Edits().value(0);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), S("title"));
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, S("head"));
            renamed = editor.WorkView().Picture();
            QTest::keyClick(wizard, Qt::Key_Return);
        });
        poll.start();
        editor.CommandList().setCurrentRow(0);
        editor.Action(QStringLiteral("actObjectMod"))->trigger();
        poll.stop();
        editor.Action(QStringLiteral("actConfirm"))->trigger();
    }));
    EXPECT_EQ(wizardTitle, S("HTMLFONT"));
    EXPECT_TRUE(window->EditorText().contains(S("\nHTMLFONT=head,Arial,60,B,#0000FF\n"))) << window->EditorText().toStdString();

    // The text names a font that is no longer defined: it shows as in a
    // script that never defined it.
    auto fresh = Window(script("head"));
    QImage never;
    ASSERT_TRUE(RunEditor(*fresh, 5, [&](TfrmVisual& editor) {
        never = editor.WorkView().Picture();
        editor.Action(QStringLiteral("actCancel"))->trigger();
    }));
    ASSERT_FALSE(before.isNull());
    EXPECT_NE(before, never) << "the font shows in the text";
    EXPECT_EQ(renamed, never);
}

} // namespace
