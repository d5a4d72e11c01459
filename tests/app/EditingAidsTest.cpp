// The editing aids in the main window: the syntax line and data preview for
// the caret line, the flag check list, the hint panels, the editing commands
// as single undo steps, the find and replace bars, Go to line and the jump
// from the log, the small dialogs and the tool windows.
#include "app/TfrmMain.h"
#include "app/aids/TDataPreview.h"
#include "app/aids/TEditingAids.h"
#include "app/aids/TFindBars.h"
#include "app/aids/THintPanels.h"
#include "app/aids/TSyntaxBar.h"
#include "app/aids/TfrmExpression.h"
#include "app/aids/TfrmGoto.h"
#include "app/aids/TfrmGotoCard.h"
#include "app/aids/TfrmHelp.h"
#include "app/aids/TfrmPlaceholders.h"
#include "app/aids/TfrmRenderings.h"
#include "app/aids/TfrmTestKeys.h"
#include "deck/TDeck.h"
#include "deck/THintView.h"
#include "deck/TValidationView.h"
#include "run/ScriptSession.h"
#include "support/ProgramFolderScope.h"
#include "support/ScriptKey.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A main window on its own program folder whose messages are recorded.
struct TAidsWindow {
    // Members are built in this order and destroyed in reverse, so the program folder is in place
    // before the window is constructed and outlives it.
    ProgramFolderScope Folder;
    TfrmMain Window{false};
    QStringList Messages;

    TAidsWindow()
    {
        // Stopped right after construction, so its timeout cannot fire in a test that lets events
        // run, such as the one for the hint panels.
        Window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        // The hook captures this and appends to Messages, so a test reads the latest text with
        // Messages.last().
        Window.Dialogs().Message = [this](const QString& text) { Messages << text; };
        // The tests change the text without saving it; answering No keeps a question about unsaved
        // text from waiting for a user.
        Window.Dialogs().AskSave = [](const QString&) { return QMessageBox::No; };
    }
    TEditingAids& Aids() { return Window.EditingAids(); }
    QsciScintilla& Editor() { return Window.Editor(); }
    // trigger() runs directly connected slots before it returns, so a test can check the result on
    // the next line.
    void Trigger(const char* action) { Window.Action(QLatin1String(action))->trigger(); }
    // The caret at (line, index) and the syntax line refreshed.
    void CaretAt(int line, int index)
    {
        // Line and index both count from 0 here, unlike TfrmMain::CaretLine(), which counts from
        // 1.
        Editor().setCursorPosition(line, index);
        // Refreshed by hand, so the checks do not depend on when the window would do it by itself.
        Aids().UpdateHintAndPreview();
    }
};

// Joins the bold runs in their order with nothing between them; the result is empty when no run is
// bold.
QString AidsBoldText(const TSyntaxBar& bar)
{
    QString bold;
    for (const TSyntaxRun& run : bar.Runs()) {
        if (run.Bold)
            bold += run.Text;
    }
    return bold;
}

TEST(EditingAids, SyntaxLineFollowsTheCaret)
{
    TAidsWindow w;
    w.Window.SetEditorText(QStringLiteral("TEXT=1,\"Hi\",<fr>,center\n"
                                          "RECTANGLE=1,<fr>,#FF0000\n"
                                          "[x]=CALC(1+2)\n"
                                          "; nothing\n"));
    const struct {
        int Line;
        int Index;
        const char* Bold;
        bool Empty;
    } cases[] = {
        {0, 2, "", false},
        {0, 14, "pos x, pos y, width, height", false},
        {0, 19, "horizontal alignment", false},
        {1, 13, "pos x", false},
        {1, 20, "", false}, // after the frame: the parameter after height
        {2, 6, "", false},
        {3, 3, "", true},
    };
    for (const auto& c : cases) {
        w.CaretAt(c.Line, c.Index);
        const TSyntaxBar& bar = w.Aids().SyntaxBar();
        EXPECT_EQ(bar.Text().isEmpty(), c.Empty) << c.Line << ":" << c.Index;
        // For this case the empty Bold in the table is not the expected value: something must be
        // bold there. It is left out here and checked on its own below.
        if (c.Line != 1 || c.Index != 20) {
            EXPECT_EQ(AidsBoldText(bar), QString::fromLatin1(c.Bold)) << c.Line << ":" << c.Index;
        }
    }
    // On the name of TEXT the optional part is italic and nothing bold.
    w.CaretAt(0, 2);
    bool italic = false;
    for (const TSyntaxRun& run : w.Aids().SyntaxBar().Runs())
        italic = italic || run.Italic;
    EXPECT_TRUE(italic);
    // RECTANGLE past its frame: one parameter bold, after the four values.
    w.CaretAt(1, 20);
    // Index 20 lies inside #FF0000. The test does not fix the name of that parameter, only that
    // one is marked and that the mark has left "pos x".
    EXPECT_FALSE(AidsBoldText(w.Aids().SyntaxBar()).isEmpty());
    EXPECT_NE(AidsBoldText(w.Aids().SyntaxBar()), QStringLiteral("pos x"));
    w.CaretAt(2, 6);
    EXPECT_TRUE(w.Aids().SyntaxBar().Text().startsWith(QStringLiteral("[label]=CALC(")));
}

TEST(EditingAids, FlagCheckListRewritesTheLineAndEveryLineOfItsName)
{
    TAidsWindow w;
    w.Window.SetEditorText(QStringLiteral("FONT=Arial,12,B,#000000\nTEXT=1,a\nFONT=Times,8\n"));
    w.CaretAt(0, 3);
    TDataPreview& preview = w.Aids().DataPreview();
    ASSERT_FALSE(preview.Flags().isHidden());
    // Stops the test before the indexed reads below could run past the end of the list.
    ASSERT_GT(preview.Items().size(), 2);
    // Checked flags are listed before unchecked ones. B is the only flag of this line, so it comes
    // first and the second item is unchecked.
    EXPECT_EQ(preview.Items().first(), (TCheckItem{QStringLiteral("B) Bold"), true}));
    EXPECT_FALSE(preview.Items()[1].Checked);

    // Adds the letter to the flags already there, B to BI, and leaves the other values of the line
    // alone. The text of a line includes its line end, hence the "\n" in the comparison.
    preview.ToggleFlag(QLatin1Char('I'));
    EXPECT_EQ(w.Editor().text(0), QStringLiteral("FONT=Arial,12,BI,#000000\n"));
    // Sorted again: the checked ones first.
    EXPECT_TRUE(preview.Items()[0].Checked);
    EXPECT_TRUE(preview.Items()[1].Checked);
    // One tick is one undo step.
    w.Editor().undo();
    EXPECT_EQ(w.Editor().text(0), QStringLiteral("FONT=Arial,12,B,#000000\n"));

    // The right button: every FONT line gets the caret line's flags.
    w.CaretAt(0, 3);
    // The string is the whole new set, not a toggle. FONT=Times,8 has no flag value yet, so the
    // comma is added along with BU, and the TEXT line in between stays as it was.
    w.Aids().EditFlags(QStringLiteral("BU"), true);
    EXPECT_EQ(w.Editor().text(), QStringLiteral("FONT=Arial,12,BU,#000000\nTEXT=1,a\nFONT=Times,8,BU\n"));

    // A line without flags hides the list.
    w.CaretAt(1, 3);
    EXPECT_TRUE(preview.Flags().isHidden());
}

TEST(EditingAids, DataPreviewShowsColourAndLabelValues)
{
    TAidsWindow w;
    w.Window.SetEditorText(
        QStringLiteral("CARDS=2\n[names]=Ann|Bob\nTEXT=1,[names]\nFONT=Arial,12,,#FF0000\n"));
    w.Trigger("actValidate");
    // Index 20 is inside #FF0000 after the empty flag value. The colour is shown as the memo's
    // background, so red is expected as the palette's Base.
    w.CaretAt(3, 20);
    TDataPreview& preview = w.Aids().DataPreview();
    EXPECT_FALSE(preview.Memo().isHidden());
    EXPECT_EQ(preview.Memo().palette().color(QPalette::Base), QColor(255, 0, 0));
    // Index 10 is inside [names]. The value Ann|Bob is split at the bar and shown one item to a
    // line.
    w.CaretAt(2, 10);
    EXPECT_EQ(preview.Memo().toPlainText(), QStringLiteral("Ann\nBob"));
    // Index 4 is the end of the name, before the "=", where there is no value to preview, so both
    // the memo and the image go away.
    w.CaretAt(2, 4);
    EXPECT_TRUE(preview.Memo().isHidden());
    EXPECT_TRUE(preview.Image().isHidden());
}

TEST(EditingAids, HintPanelsAreDismissedForGoodOrForThisRun)
{
    TAidsWindow w;
    THintPanels& hints = w.Aids().Hints();
    // Hint 1 greets a new user.
    ASSERT_EQ(hints.PanelTexts(), QStringList{THintPanels::HintText(1)});
    EXPECT_TRUE(hints.PanelTexts().first().startsWith(QStringLiteral("<b>Hint:</b> as a start")));
    // Hint 1 is already on show, and asking for it again must not add a second panel.
    hints.ShowHintPanel(1);
    EXPECT_EQ(hints.PanelTexts().size(), 1);

    // Through the host, as the core asks.
    THintView& view = w.Window.Session().Host().Window<THintView>();
    ASSERT_TRUE(view.HintWanted(10));
    view.ShowHintPanel(10);
    EXPECT_EQ(hints.PanelTexts().size(), 2);

    hints.DismissHint(1);
    EXPECT_FALSE(hints.HintWanted(1));
    // One digit for each hint, counted from the left: dismissing hint 1 sets the first digit and
    // leaves the others at 0.
    EXPECT_EQ(hints.HintsLog(), QStringLiteral("10000000000000000000"));
    // The dismissal must reach the window settings too, not just the panels.
    EXPECT_EQ(w.Window.WindowSettings().HintsLog, QStringLiteral("10000000000000000000"));

    // The right button on "Dismiss" hides every panel and dismisses none.
    auto* dismiss = hints.findChild<QPushButton*>(QStringLiteral("btnDismiss"));
    ASSERT_NE(dismiss, nullptr);
    // A QPushButton emits clicked for the left button only, so the right button has to be
    // recognised by its mouse event. The release is built here and sent straight to the button.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(dismiss, &release);
    // Delivers what the release may have queued before the panels are counted.
    QApplication::processEvents();
    EXPECT_TRUE(hints.PanelTexts().isEmpty());
    // Hint 10 was hidden but not dismissed, so it is still wanted. Hint 1 was dismissed and is
    // wanted again only after ResetHints.
    EXPECT_TRUE(hints.HintWanted(10));
    hints.ResetHints();
    EXPECT_TRUE(hints.HintWanted(1));
}

TEST(EditingAids, EditingCommandsAreSingleUndoSteps)
{
    const QString script = QStringLiteral("IF=[a]=1\nTEXT=1,a\nENDIF\nfont=x\n");
    const struct {
        const char* Action;
        int FromLine;
        int FromIndex;
        int ToLine;
        int ToIndex;
        const char* After;
    } cases[] = {
        {"actCommentAdd", 0, 0, 2, 0, ";IF=[a]=1\n;TEXT=1,a\nENDIF\nfont=x\n"},
        {"actDuplicateLine", 1, 2, 1, 2, "IF=[a]=1\nTEXT=1,a\nTEXT=1,a\nENDIF\nfont=x\n"},
        {"actDeleteLine", 0, 1, 2, 1, "ENDIF\nfont=x\n"},
        {"actCaseChange", 3, 0, 3, 4, "IF=[a]=1\nTEXT=1,a\nENDIF\nFONT=x\n"},
        {"actAutoIndAdd", 1, 0, 1, 0, "IF=[a]=1\n    TEXT=1,a\nENDIF\nfont=x\n"},
    };
    for (const auto& c : cases) {
        // A new window for each case, so the undo history holds nothing from the case before.
        TAidsWindow w;
        w.Window.SetEditorText(script);
        w.Editor().setSelection(c.FromLine, c.FromIndex, c.ToLine, c.ToIndex);
        w.Trigger(c.Action);
        EXPECT_EQ(w.Editor().text(), QString::fromLatin1(c.After)) << c.Action;
        w.Trigger("actEditorUndo");
        // A command made of several undo steps would leave a half-changed text here after the
        // single undo.
        EXPECT_EQ(w.Editor().text(), script) << c.Action;
        w.Trigger("actEditorRedo");
        EXPECT_EQ(w.Editor().text(), QString::fromLatin1(c.After)) << c.Action;
    }
    // Toggle twice gives the text back; Ctrl+F12 on a bare name adds "=".
    TAidsWindow w;
    w.Window.SetEditorText(QStringLiteral("TEXT\n"));
    w.Editor().setCursorPosition(0, 2);
    w.Trigger("actCommentToggle");
    EXPECT_EQ(w.Editor().text(), QStringLiteral(";TEXT\n"));
    w.Trigger("actCommentToggle");
    EXPECT_EQ(w.Editor().text(), QStringLiteral("TEXT\n"));
    w.Trigger("actAutoPara");
    EXPECT_EQ(w.Editor().text(), QStringLiteral("TEXT=\n"));
    // Case change turns an upper-case selection to lower case.
    w.Editor().setSelection(0, 0, 0, 4);
    w.Trigger("actCaseChange");
    EXPECT_EQ(w.Editor().text(), QStringLiteral("text=\n"));
    // The command replaces the selected text and must select the result again, so that it can be
    // repeated on the same word.
    EXPECT_EQ(w.Editor().selectedText(), QStringLiteral("text"));
}

TEST(EditingAids, FindAndReplaceBars)
{
    TAidsWindow w;
    w.Window.SetEditorText(QStringLiteral("alpha beta\nALPHA gamma\n"));
    TFindBars& bars = w.Aids().FindBars();
    // The search starts from the caret, so the first hit is the one at the top.
    w.Editor().setCursorPosition(0, 0);
    w.Trigger("actSearch");
    EXPECT_FALSE(bars.SearchBar().isHidden());
    // Setting the text searches at once, without a further command. Case is ignored, so "alpha"
    // and "ALPHA" are both hits in what follows.
    bars.SearchEdit().setText(QStringLiteral("al"));
    EXPECT_EQ(w.Editor().selectedText(), QStringLiteral("al"));
    // Typing on keeps the same hit.
    bars.SearchEdit().setText(QStringLiteral("alp"));
    int line = -1, from = -1, toLine = -1, to = -1;
    w.Editor().getSelection(&line, &from, &toLine, &to);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(from, 0);
    w.Trigger("actSearch_Next");
    w.Editor().getSelection(&line, &from, &toLine, &to);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(bars.Status(), QString());
    w.Trigger("actSearch_Next");
    w.Editor().getSelection(&line, &from, &toLine, &to);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(bars.Status(), QStringLiteral("wrapped"));
    // Going back from the first hit passes the start of the text and lands on the last one.
    w.Trigger("actSearch_Prev");
    w.Editor().getSelection(&line, &from, &toLine, &to);
    EXPECT_EQ(line, 1);
    bars.SearchEdit().setText(QStringLiteral("zeta"));
    EXPECT_EQ(bars.Status(), QStringLiteral("not found"));
    // A failed search also drops the selection, so the old hit does not pass for a match of the
    // new text.
    EXPECT_FALSE(w.Editor().hasSelectedText());

    // Replace all: the count in the message; one undo step.
    w.Trigger("actReplace");
    EXPECT_FALSE(bars.ReplaceBar().isHidden());
    bars.SearchEdit().setText(QStringLiteral("alpha"));
    bars.ReplaceEdit().setText(QStringLiteral("omega"));
    // Replaces both hits wherever the caret is, "ALPHA" included, with the replacement exactly as
    // typed.
    w.Trigger("actReplace_All");
    EXPECT_EQ(w.Editor().text(), QStringLiteral("omega beta\nomega gamma\n"));
    EXPECT_EQ(w.Messages.last(), QStringLiteral("Replaced 2 occurrences in all the text"));
    // One undo brings back both lines together.
    w.Editor().undo();
    EXPECT_EQ(w.Editor().text(), QStringLiteral("alpha beta\nALPHA gamma\n"));
    bars.SearchEdit().setText(QStringLiteral("zeta"));
    // The count is reported even when nothing was found.
    w.Trigger("actReplace_All");
    EXPECT_EQ(w.Messages.last(), QStringLiteral("Replaced 0 occurrences in all the text"));

    // In the selection only.
    bars.SearchEdit().setText(QStringLiteral("a"));
    bars.ReplaceEdit().setText(QStringLiteral("4"));
    // Selected after the search text is set, since setting it moves the selection to a hit. The
    // range covers "alpha" with its two letters a; the one in "beta" lies outside and stays.
    w.Editor().setSelection(0, 0, 0, 5);
    w.Trigger("actReplace_AllSel");
    EXPECT_EQ(w.Editor().text(), QStringLiteral("4lph4 beta\nALPHA gamma\n"));
    EXPECT_EQ(w.Messages.last(), QStringLiteral("Replaced 2 occurrences in the selected text"));

    // Replace next on a selection that is no hit only moves on.
    bars.SearchEdit().setText(QStringLiteral("gamma"));
    bars.ReplaceEdit().setText(QStringLiteral("delta"));
    w.Editor().setSelection(0, 0, 0, 2);
    w.Trigger("actReplace_Next");
    // The selected "4l" was not replaced; the command only moved to the next hit. With "gamma"
    // selected, the second call replaces it.
    EXPECT_EQ(w.Editor().selectedText(), QStringLiteral("gamma"));
    w.Trigger("actReplace_Next");
    EXPECT_EQ(w.Editor().text(), QStringLiteral("4lph4 beta\nALPHA delta\n"));
    w.Trigger("actSearch_Close");
    EXPECT_TRUE(bars.SearchBar().isHidden());
    EXPECT_TRUE(bars.ReplaceBar().isHidden());
}

TEST(EditingAids, GoToLineAndTheLogJump)
{
    TAidsWindow w;
    w.Window.SetEditorText(QStringLiteral("CARDS=2\nTEXT=1,<bad>,0\nTEXT=2,x\n"));
    // Stands in for running the dialog and must be set before the action is triggered. It fills in
    // and confirms a TfrmGoto and returns true; for another dialog it returns false.
    w.Aids().RunDialog = [](QWidget& dialog) {
        auto* go = qobject_cast<TfrmGoto*>(&dialog);
        if (!go)
            return false;
        go->SetLine(3);
        go->findChild<QPushButton*>(QStringLiteral("btnGoto"))->click();
        return true;
    };
    w.Trigger("actGoto");
    EXPECT_EQ(w.Window.CaretLine(), 3);

    auto* log = w.Window.findChild<QPlainTextEdit*>(QStringLiteral("meLog"));
    ASSERT_NE(log, nullptr);
    log->setPlainText(QStringLiteral("Validating\n2: Label not found <bad>\n"));
    EXPECT_FALSE(w.Aids().GoToLogLine(0));
    EXPECT_TRUE(w.Aids().GoToLogLine(1));
    EXPECT_EQ(w.Editor().selectedText(), QStringLiteral("bad"));
    // The validation enables "Label error" when it logs a label error.
    QAction* labelError = w.Window.Action(QStringLiteral("actSearch_labellErr"));
    EXPECT_FALSE(labelError->isEnabled());
    // Enabled through the view that the session's host hands out; the button has to follow the
    // action.
    w.Window.Session().Host().Window<TValidationView>().EnableLabelErrorAction(true);
    EXPECT_TRUE(labelError->isEnabled());
    EXPECT_TRUE(w.Window.findChild<QPushButton*>(QStringLiteral("btnLabelError"))->isEnabled());
    w.Editor().setCursorPosition(0, 0);
    labelError->trigger();
    EXPECT_EQ(w.Window.CaretLine(), 2);
}

TEST(SmallDialogs, GoToLineWheelStepsTheNumber)
{
    TfrmGoto dialog;
    dialog.SetLine(10);
    // Three notches towards the user (negative delta) over any control.
    for (int k = 0; k < 3; ++k) {
        // One wheel notch is a delta of 120, so three events of -120 take 10 down to 7.
        QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&dialog.Spin(), &wheel);
    }
    EXPECT_EQ(dialog.Line(), 7);
    // Turning the wheel changes the number but does not confirm the dialog.
    EXPECT_FALSE(dialog.Confirmed());
    // Enter in the spin edit is "Go to".
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dialog.Spin(), &enter);
    EXPECT_TRUE(dialog.Confirmed());
}

TEST(SmallDialogs, GoToCardFollowsTheSlider)
{
    TfrmGotoCard dialog;
    QList<int> shown;
    // Set before the setters below, so a call made by them would be recorded. Filling in the
    // dialog must not move to a card; only the slider does.
    dialog.MoveToCard = [&](int card) { shown << card; };
    // The range comes before the current card, because a slider clamps its value to the range it
    // has at that moment.
    dialog.SetFirstCard(1);
    dialog.SetLastCard(9);
    dialog.SetCurrentCard(4);
    EXPECT_EQ(dialog.RangeLabel().text(), QStringLiteral("Card 1-9"));
    EXPECT_TRUE(shown.isEmpty());
    dialog.Slider().setValue(6);
    EXPECT_EQ(shown, QList<int>{6});
    EXPECT_EQ(dialog.Edit().text(), QStringLiteral("6"));
    // A text that is no whole number keeps the slider's card and confirms.
    dialog.Edit().setText(QStringLiteral("x7"));
    dialog.GoToCard();
    EXPECT_TRUE(dialog.Confirmed());
    // The text "x7" is not read as 7: the card stays at 6, where the slider stands.
    EXPECT_EQ(dialog.CurrentCard(), 6);
}

TEST(SmallDialogs, TestKeysShowsTheCode)
{
    TfrmTestKeys dialog;
    // The code is the key's number plus 8192 for Shift, 16384 for Ctrl and 32768 for Alt.
    // Ctrl+Shift+A gives 16384 + 8192 + 65 = 24641, and Alt+B gives 32768 + 66 = 32834. F12 has to
    // come out as 123, which is not the value of Qt::Key_F12.
    const struct {
        int Key;
        Qt::KeyboardModifiers Mods;
        const char* Result;
    } cases[] = {
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "Code: 24641"},
        {Qt::Key_F12, Qt::NoModifier, "Code: 123"},
        {Qt::Key_B, Qt::AltModifier, "Code: 32834"},
    };
    for (const auto& c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.Key, c.Mods);
        QApplication::sendEvent(&dialog, &press);
        EXPECT_EQ(dialog.Result(), QString::fromLatin1(c.Result));
        QKeyEvent release(QEvent::KeyRelease, c.Key, c.Mods);
        QApplication::sendEvent(&dialog, &release);
        // The code is shown only while the key is down.
        EXPECT_TRUE(dialog.Result().isEmpty());
    }
}

TEST(SmallDialogs, ExpressionWithoutDeckIsKeptAfterTheCardNumber)
{
    ProgramFolderScope folder;
    TfrmExpression dialog;
    dialog.SetCardNumber(5);
    // The section sign stands for the card number, so with card 5 the text becomes "card 5 of 9".
    dialog.Expression().setCurrentText(QStringLiteral("card \u00A7 of 9"));
    dialog.Evaluate();
    dialog.Evaluate();
    // Each evaluation adds a line to the memo, but the same expression enters the drop-down list
    // only once.
    EXPECT_EQ(dialog.Memo().toPlainText(), QStringLiteral("card 5 of 9\ncard 5 of 9"));
    EXPECT_EQ(dialog.Expression().count(), 1);
    // Evaluating alone sets no result. Confirming does, and returns the expression as typed, with
    // the section sign still in it.
    EXPECT_TRUE(dialog.Result().isEmpty());
    dialog.findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
    EXPECT_EQ(dialog.Result(), QStringLiteral("card \u00A7 of 9"));
}

TEST(SmallDialogs, ExpressionOnTheDeckWorksOutFunctionsAndBraces)
{
    TAidsWindow w;
    w.Window.SetEditorText(QStringLiteral("CARDS=2\n"));
    w.Trigger("actValidate");
    TfrmExpression dialog;
    // The dialog gets pointers to the session's deck and engine. The window is declared first and
    // so outlives the dialog.
    dialog.SetDeck(&w.Window.Session().Deck());
    dialog.SetEngine(&w.Window.Session().Engine());
    dialog.Expression().setCurrentText(QStringLiteral("{1+2} [x]=CALC(2*3)"));
    dialog.Evaluate();
    const QString result = dialog.Memo().toPlainText();
    // Only the start is compared: {1+2} has to be worked out to 3.
    EXPECT_TRUE(result.startsWith(QStringLiteral("3"))) << result.toStdString();
}

TEST(ToolWindows, HelpOfNamesAndOfTheCaretLine)
{
    TAidsWindow w;
    TfrmHelp& help = w.Aids().Help();
    EXPECT_TRUE(help.ShowHelp(QStringLiteral("UNIT")));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Help: UNIT"));
    EXPECT_TRUE(help.Text().toPlainText().contains(QStringLiteral("UNIT")));
    EXPECT_TRUE(help.ShowHelp(QStringLiteral("END")));
    // An unknown name returns false and is reported in a message.
    EXPECT_FALSE(help.ShowHelp(QStringLiteral("NOSUCHNAME")));
    EXPECT_EQ(w.Messages.last(), QStringLiteral("No help found for <NOSUCHNAME>"));

    // A written help file wins over the catalogue's text.
    QDir().mkpath(w.Folder.FilePath(QStringLiteral("help")));
    // The file is looked up by the element's name in the "help" folder of the program folder.
    QFile file(w.Folder.FilePath(QStringLiteral("help/FONT.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>Written help of FONT</p>");
    // Closed before the help is asked for, so that the text is on disk when it is read.
    file.close();

    // The name is found in lower case too, a line that assigns to a label leads to its function
    // rather than the label, and END needs no "=". A line with no known name falls back to the
    // page of the editor.
    const struct {
        const char* Line;
        const char* Caption;
    } cases[] = {
        {"font=Arial,12", "Help: FONT"},
        {"[x]=CALC(1)", "Help: CALC"},
        {"MACRO=m", "Help: MACRO"},
        {"END", "Help: END"},
        {"just words", "Help: editor"},
    };
    for (const auto& c : cases) {
        w.Window.SetEditorText(QString::fromLatin1(c.Line));
        w.Editor().setCursorPosition(0, 1);
        w.Trigger("actHelp");
        EXPECT_EQ(help.windowTitle(), QString::fromLatin1(c.Caption)) << c.Line;
    }
    w.Window.SetEditorText(QStringLiteral("FONT=Arial"));
    w.Trigger("actHelp");
    EXPECT_EQ(help.Text().toPlainText(), QStringLiteral("Written help of FONT"));
}

TEST(ToolWindows, PlaceholdersAreReplacedInsideTheDeckFolderOnly)
{
    TAidsWindow w;
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("deck.txt"));
    TDeck& deck = w.Window.Session().Deck();
    // The script's name makes dir the deck's folder. No script file is written here; only its path
    // matters.
    deck.EditScript(TestKey()).FileName = script;
    TfrmPlaceholders& window = w.Aids().Placeholders();
    const QStringList names{dir.filePath(QStringLiteral("a.png")), dir.filePath(QStringLiteral("b.png")),
                            dir.filePath(QStringLiteral("c.jpg"))};
    for (const QString& name : names)
        deck.Run.AddPlaceholder(name, 0);
    window.ShowPlaceholders(&deck, names);
    EXPECT_EQ(window.List().count(), 3);
    // Writes an image for each name, then clears both the list and the deck's own record of
    // placeholders.
    window.CreateAll();
    EXPECT_EQ(window.List().count(), 0);
    EXPECT_EQ(deck.Run.PlaceholderCount(), 0);
    for (const QString& name : names) {
        // Loaded from disk again: an image that was not written, or cannot be read in its format,
        // would be null.
        const QImage image(name);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_EQ(image.size(), QSize(300, 300));
        EXPECT_EQ(image.pixelColor(150, 150), QColor(Qt::white));
    }

    // A ".webp" name opens no dialog; a name outside the folder is refused.
    int asked = 0;
    // Counts the calls and offers an image that exists, so a refusal below cannot be due to a
    // missing source.
    window.ChooseImage = [&](const QString&) {
        ++asked;
        return names.first();
    };
    QTemporaryDir other;
    window.ShowPlaceholders(&deck, {dir.filePath(QStringLiteral("d.webp")), other.filePath(QStringLiteral("e.png"))});
    // Picks the row by the end of its text, so the test depends neither on the order of the rows
    // nor on how the folder is shown.
    const auto selectEnding = [&](const char* end) {
        for (int row = 0; row < window.List().count(); ++row) {
            if (window.List().item(row)->text().endsWith(QLatin1String(end)))
                window.List().setCurrentRow(row);
        }
    };
    selectEnding("d.webp");
    window.SelectImage();
    EXPECT_EQ(asked, 0);
    selectEnding("e.png");
    window.SelectImage();
    // For "e.png" the dialog does open, and the refusal comes after the choice: nothing is written
    // and both names stay in the list.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral("e.png"))));
    EXPECT_EQ(window.List().count(), 2);
    // The ending is matched without regard to case, and either JPEG spelling gives the filter with
    // both patterns. The description and the patterns are separated by a bar.
    EXPECT_EQ(PlaceholderFilter(QStringLiteral("x.JPEG")), QStringLiteral("JPEG Image File (*.jpg; *.jpeg)|*.jpg;*.jpeg"));
}

TEST(ToolWindows, RenderListSetsTheRange)
{
    TAidsWindow w;
    w.Window.SetEditorText(QStringLiteral("CARDS=10\nRENDER=2,4,first\nRENDER=5,9,second\n"));
    w.Trigger("actValidate");
    TfrmRenderings& list = w.Aids().Renderings();
    ASSERT_EQ(list.List().count(), 2);
    // Rows count from 0, so row 1 is RENDER=5,9,second, and its two numbers go into the start and
    // end fields.
    list.ApplyLine(1);
    EXPECT_EQ(w.Window.StartText(), QStringLiteral("5"));
    EXPECT_EQ(w.Window.EndText(), QStringLiteral("9"));
    // The line gone after a change: the double click validates, then stops.
    w.Window.SetEditorText(QStringLiteral("CARDS=10\nRENDER=2,4,first\n"));
    // Row 1 still exists when the call starts. Validating rebuilds the list with one row, so the
    // index has to be checked again before it is used.
    list.BuildLine(1);
    EXPECT_EQ(list.List().count(), 1);
}

} // namespace
