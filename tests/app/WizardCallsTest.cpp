// The main window's ways into the directive wizard and its pickers, driven
// as a user drives them: F2 and F3 on a script line, the label, frame and
// gradient pickers of the Insert menu.
#include "app/TfrmMain.h"
#include "app/insert/InsertCommands.h"
#include "app/insert/WizardCalls.h"
#include "deck/TDeck.h"
#include "editors/TfrmGradient.h"
#include "editors/TfrmLabel.h"
#include "editors/TfrmWizKey.h"
#include "editors/TfrmWizRect.h"
#include "run/ScriptSession.h"
#include "support/ProgramFolderScope.h"
#include "support/TextHelpers.h"
#include "toolkit/Catalogue.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The folder scope is declared before the window, so it is set up first and taken down only after
// the window is gone.
struct TWizardWindow {
    ProgramFolderScope Folder;
    TfrmMain Window{false};
    QStringList Messages;

    TWizardWindow()
    {
        // Stopped here, the start timer cannot fire later, when a modal wizard turns the event
        // loop in the middle of a test.
        Window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        // Message texts land in a list the test can read.
        Window.Dialogs().Message = [this](const QString& text) { Messages << text; };
    }
    QsciScintilla& Editor() { return Window.Editor(); }
    // Runs the action synchronously: when it opens a modal wizard, the call returns only after
    // that wizard has closed, so whatever drives the wizard must be armed beforehand.
    void Trigger(const char* action) { Window.Action(QLatin1String(action))->trigger(); }
};

// Runs act on the modal window of type T once it is up (the wizard, or a
// picker the wizard opened over it).
template <typename T>
void WhenOpen(std::function<void(T&)> act)
{
    // Call this before the action that opens the window. The opening call blocks in the dialog's
    // own event loop, and this timer keeps polling inside that loop. A modal window of another
    // type fails the cast and is waited past.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before act runs, because act may turn the event loop itself (as qWaitFor
            // does) and a running timer would then call it a second time. The timer is still
            // emitting here, hence deleteLater instead of delete.
            timer->stop();
            timer->deleteLater();
            act(*window);
        }
    });
    timer->start();
}

// Replaces the whole value through key events, so the edit reports user edits, which setText would
// not do. A live handler sees the emptied field first and then one change per character.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

TEST(WizardCalls, F2ChangesTheLineLiveAndIsOneUndoStep)
{
    TWizardWindow w;
    const QString mark = w.Window.Session().Deck().Script().GetDoubleCommentPrefix();
    const QString line = QStringLiteral("  RECTANGLE=1,0,0,2,2,#000000 ") + mark + QStringLiteral("frame");
    w.Editor().setText(QStringLiteral("CARDS=1\n") + line);
    // Column 18 is just before the first 2: two blanks, "RECTANGLE=" up to column 11, then
    // "1,0,0," up to column 17. That is value 3, counted from 0.
    w.Editor().setCursorPosition(1, 18);
    QStringList live;
    WhenOpen<TfrmWizKey>([&](TfrmWizKey& wizard) {
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("RECTANGLE"));
        // The caret stood in the width: that value has the focus.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == wizard.Edits().value(3); }));
        Type(wizard.Edits().value(3), QStringLiteral("3"));
        live << w.Editor().text(1);
        wizard.findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
    });
    w.Trigger("actModify");
    // Live: the line changed while the wizard was open, without its comment.
    ASSERT_EQ(live.size(), 1);
    EXPECT_EQ(live.constFirst(), QStringLiteral("  RECTANGLE=1,0,0,3,2,#000000"));
    // Confirmed: the comment and its blank are back.
    EXPECT_EQ(w.Editor().text(1), QStringLiteral("  RECTANGLE=1,0,0,3,2,#000000 ") + mark + QStringLiteral("frame"));
    // A single undo must take back the emptied field, the typed digit and the comment's return
    // together.
    w.Editor().undo();
    EXPECT_EQ(w.Editor().text(1), line);
}

TEST(WizardCalls, CancelPutsTheLineBack)
{
    TWizardWindow w;
    w.Editor().setText(QStringLiteral("TEXT=1,Hello,0,0,6,2"));
    w.Editor().setCursorPosition(0, 8);
    WhenOpen<TfrmWizKey>([&](TfrmWizKey& wizard) {
        Type(wizard.Edits().value(1), QStringLiteral("Bye now"));
        // The blank in the new value makes the wizard quote it; the one-word Hello stood without
        // quotes.
        EXPECT_EQ(w.Editor().text(0), QStringLiteral("TEXT=1,\"Bye now\",0,0,6,2"));
        QTest::keyClick(wizard.Edits().value(1), Qt::Key_Escape);
    });
    w.Trigger("actModify");
    EXPECT_EQ(w.Editor().text(0), QStringLiteral("TEXT=1,Hello,0,0,6,2"));
    // A line the wizard does not take says why.
    w.Editor().setText(QStringLiteral("[A]=1"));
    // No WhenOpen is armed, since the refusal must come without a wizard; an open one would block
    // this call with nothing to close it.
    w.Trigger("actModify");
    EXPECT_EQ(w.Messages.value(0), QStringLiteral("Unrecognized keyword"));
}

TEST(WizardCalls, F3PicksTheRectangleAtOnce)
{
    TWizardWindow w;
    w.Editor().setText(QStringLiteral("RECTANGLE=1,0,0,2,2,#000000"));
    w.Editor().setCursorPosition(0, 12);
    // The wizard opens first with the picker over it, so waiting for the picker's type passes over
    // the wizard.
    WhenOpen<TfrmWizRect>([](TfrmWizRect& picker) {
        picker.SetDecimals(1);
        picker.findChild<QPushButton*>(QStringLiteral("btnPreset0"))->click(); // Full card
        // "all": the picker closes and the wizard confirms itself.
        picker.findChild<QPushButton*>(QStringLiteral("btnConfirmAll"))->click();
    });
    w.Trigger("actVisualKey");
    // One pick replaces all four position and size values, while the leading 1 and the colour
    // stay. The script has no CARDSIZE, so 6 by 9 is the size used without one.
    EXPECT_EQ(w.Editor().text(0), QStringLiteral("RECTANGLE=1,0,0,6,9,#000000"));
}

TEST(WizardCalls, LabelsFramesAndGradientsGoIntoTheSelection)
{
    TWizardWindow w;
    w.Editor().setText(QStringLiteral("CARDS=2\n[HERO]=Ann|Bob\n[COST]=WWR\nTEXT=1-2,"));
    w.Trigger("actValidate");
    auto* commands = w.Window.findChild<TInsertCommands*>();
    ASSERT_NE(commands, nullptr);
    // Label (F8): the chosen name.
    commands->Pickers().Window = [](QDialog& window) {
        // The hook gets the picker and returns its dialog result, so no WhenOpen is needed. The
        // reference cast throws if another kind of window arrives.
        auto& picker = dynamic_cast<TfrmLabel&>(window);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Insert label"));
        picker.SelectItem(QStringLiteral("[HERO]"));
        EXPECT_EQ(picker.ShownValue(), QStringLiteral("Ann|Bob"));
        picker.findChild<QPushButton*>(QStringLiteral("btnInsert"))->click();
        return int(QDialog::Accepted);
    };
    // Column 9 is the end of "TEXT=1-2,", where the label is to be inserted.
    w.Editor().setCursorPosition(3, 9);
    w.Trigger("actPickLabel");
    EXPECT_EQ(w.Editor().text(3), QStringLiteral("TEXT=1-2,[HERO]"));
    // The ICON lines of a label's value.
    commands->Pickers().Window = [](QDialog& window) {
        auto& picker = dynamic_cast<TfrmLabel&>(window);
        picker.SelectItem(QStringLiteral("[COST]"));
        picker.AskIconOptions = [](QString& width) {
            width = QStringLiteral("1");
            return true;
        };
        picker.ChooseIcon();
        return int(QDialog::Accepted);
    };
    // The editor is emptied, yet [COST] can still be picked below: the picker works from the
    // earlier validation, not from the current text.
    w.Editor().setText(QString());
    w.Trigger("actPickLabel");
    // WWR gives two lines, not three: one per different letter, R before W, each with its own line
    // break.
    EXPECT_EQ(w.Editor().text(), QStringLiteral("ICON=,R,R.png\r\nICON=,W,W.png\r\n"));
    // Frame (Ctrl+F8): the same picker, captioned for frames.
    commands->Pickers().Window = [](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Insert frame"));
        return int(QDialog::Rejected);
    };
    w.Trigger("actPickFrame");
    // Gradient (Ctrl+F9): the selection loaded, the result selected.
    w.Editor().setText(QStringLiteral("RECTANGLE=1,0,0,1,1,#0000FF#FF0000@90"));
    // The selection runs from the first # at column 20 up to column 37, the end of the line: 7 + 7
    // + 3 characters.
    w.Editor().setSelection(0, 20, 0, 37);
    commands->Pickers().Window = [](QDialog& window) {
        auto& builder = dynamic_cast<TfrmGradient&>(window);
        EXPECT_EQ(builder.GetGradient(), QStringLiteral("#0000FF#FF0000@90"));
        builder.findChild<QPushButton*>(QStringLiteral("btnReverse"))->click();
        builder.findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
        return int(QDialog::Accepted);
    };
    w.Trigger("actPickGradient");
    EXPECT_EQ(w.Editor().text(), QStringLiteral("RECTANGLE=1,0,0,1,1,#FF0000#0000FF@90"));
    // The new gradient stays selected, without the comma before it, so picking again would load
    // exactly this value.
    EXPECT_EQ(w.Editor().selectedText(), QStringLiteral("#FF0000#0000FF@90"));
}

TEST(WizardCalls, SwitchPercentMeasuresTheValidatedCardInItsUnit)
{
    // Millimetres on a 6 x 9 cm card; ORIGIN moves and sizes what the build
    // draws, the picker and "Switch %" measure the card itself.
    const struct {
        const char* Script;
        const char* Line;
        // Each value flips to its other form. On 60 x 90 mm, 15 becomes 15/60 = 25%, 50% becomes
        // 30 and 100% becomes 90; 0 stays 0. In inches, {1+0.5} is worked out first: 38.1 mm of 60
        // is 63.5%, and 1 inch is 25.4/60 = 42.33% across but 25.4/90 = 28.22% down.
        const char* Switched;
    } cases[] = {
        {"CARDS=1\nCARDSIZE=6,9\nUNIT=MM\n", "RECTANGLE=1,15,0,50%,100%,#000000", "RECTANGLE=1,25%,0,30,90,#000000"},
        {"CARDS=1\nCARDSIZE=6,9\nUNIT=MM\nORIGIN=1,10,10,100,100,30,30\n", "RECTANGLE=1,15,0,50%,100%,#000000",
         "RECTANGLE=1,25%,0,30,90,#000000"},
        {"CARDS=1\nCARDSIZE=6,9\nUNIT=INCH\n", "RECTANGLE=1,{1+0.5},0,1,1,#000000",
         "RECTANGLE=1,63.5%,0,42.33%,28.22%,#000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        // A new window for each case, so no validated card or unit carries over from the case
        // before.
        TWizardWindow w;
        w.Editor().setText(QString::fromUtf8(c.Script) + QString::fromUtf8(c.Line));
        // Validation must come before the wizard opens, as the switch takes the card's size and
        // unit from the validated script.
        w.Trigger("actValidate");
        // The directive is the last line, whose index varies: 3 normally, 4 with the ORIGIN line.
        const int line = w.Editor().lines() - 1;
        w.Editor().setCursorPosition(line, 12);
        WhenOpen<TfrmWizKey>([](TfrmWizKey& wizard) {
            wizard.findChild<QPushButton*>(QStringLiteral("btnSwitch1"))->click();
            wizard.findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
        });
        w.Trigger("actModify");
        EXPECT_EQ(w.Editor().text(line), QString::fromUtf8(c.Switched));
    }
}

TEST(WizardCalls, NewLineFromTheWizard)
{
    TWizardWindow w;
    WhenOpen<TfrmWizKey>([](TfrmWizKey& wizard) {
        QTest::keyClicks(wizard.Edits().value(0), QStringLiteral("1-3"));
        QTest::keyClicks(wizard.Edits().value(1), QStringLiteral("hello world"));
        QTest::keyClick(wizard.Edits().value(1), Qt::Key_Return);
    });
    // The line is returned to the caller, not read from the editor. Values left empty after the
    // last filled one are dropped, with their commas.
    EXPECT_EQ(DirectiveFromWizard(w.Window, CommandId(QStringLiteral("TEXT"))), QStringLiteral("TEXT=1-3,\"hello world\""));
    WhenOpen<TfrmWizKey>([](TfrmWizKey& wizard) { wizard.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click(); });
    // An empty string is how the caller learns that the wizard was cancelled.
    EXPECT_TRUE(DirectiveFromWizard(w.Window, CommandId(QStringLiteral("TEXT"))).isEmpty());
    // Without parameters: the name and "=" at once.
    EXPECT_EQ(DirectiveFromWizard(w.Window, CommandId(QStringLiteral("ENDVISUAL"))), QStringLiteral("ENDVISUAL="));
}

} // namespace
