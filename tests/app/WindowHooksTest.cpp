// What the core asks of the main window reaches the user: every hook of the
// core's view interfaces is answered by the window (a walk over the
// interfaces' headers against a table of what each hook changes in the
// window), the caret goes to the error line, the bookmarks and jump marks
// of a validation stand in the margin of their own tab's editor and the
// keys reach them, the seed numbers fill the log window, a middle click
// changes no text, and each tab keeps its own range, card, progress and
// versions.
#include "app/TfrmMain.h"
#include "app/editor/TScriptEditor.h"
#include "app/PlatformGlue.h"
#include "app/linkdata/LinkedData.h"
#include "app/linkdata/TfrmDirect.h"
#include "app/linkedit/LinkEditors.h"
#include "app/linkedit/TLinkEditorWindow.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TfrmCanvas.h"
#include "app/preview/TfrmLog.h"
#include "app/output/OutputDialogs.h"
#include "app/preview/TzubStandardShape.h"
#include "app/setup/SetupActions.h"
#include "app/setup/TfrmInfo.h"
#include "app/tabs/TScriptTab.h"
#include "deck/TDeck.h"
#include "deck/TDeckView.h"
#include "deck/TValidationView.h"
#include "editors/TfrmVisual.h"
#include "editors/TfrmWizKey.h"
#include "platform/IniAccess.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QPrintPreviewDialog>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Fixture that gives each test a main window of its own, a temporary folder for scripts and the
// helpers that read the window as a user sees it. Its members are public because the hook tables
// below are plain lambdas outside the class and reach the window through a reference to the
// fixture.
class WindowHooks : public ::testing::Test {
public:
    void SetUp() override { Open(); }

    // Kept apart from SetUp so that a test can drop the window, change settings or files, and
    // start it again. Callers reset the window first: the assignment below builds the new window
    // before it would destroy an old one, so without the reset two would live at once. An ASSERT
    // here leaves Open, but not a test body that called it.
    void Open()
    {
        window = std::make_unique<TfrmMain>(false);
        // Stopped before the event loop runs again, so its timeout cannot fire in the middle of a
        // test.
        window->findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        // The three questions and messages the window may raise are answered here without a
        // dialog, so none of them blocks a test: texts are collected, a save is answered with No,
        // a yes/no question with false.
        window->Dialogs().Message = [this](const QString& text) { messages << text; };
        window->Dialogs().AskSave = [](const QString&) { return QMessageBox::No; };
        window->Dialogs().AskYesNo = [](const QString&) { return false; };
        window->show();
        QApplication::setActiveWindow(window.get());
        // A display without a window manager (Xvfb) shows the window but
        // may not make it active.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        else
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Writes the text as UTF-8 into the temporary folder and returns the full path. Calling it
    // again with the same name replaces the contents, which the linked data test uses to make a
    // second version. Since the files share one folder, a script can name its data file without a
    // path.
    QString Script(const QString& name, const QString& text) const
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(WriteTestFile(path, text.toUtf8()));
        return path;
    }
    // The editor of the tab shown, as its own class, for the checks that need TokenAt. It is asked
    // for on each call and not kept, since a tab switch changes what the window answers.
    TScriptEditor& Editor() const { return *qobject_cast<TScriptEditor*>(&window->Editor()); }
    TDeck& Deck() const { return window->Session().Deck(); }
    TCardPreview& Preview() const { return *window->CardPreviewPanel(); }
    // A gtest ASSERT needs a function that returns void, so a missing button is reported with
    // EXPECT, under its name, before the pointer is used.
    QPushButton& Button(const char* name) const
    {
        auto* button = window->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    QAction& Action(const char* name) const { return *window->Action(QLatin1String(name)); }
    // A key as the user presses it, wherever the keyboard is (the window
    // active again once a dialog before has gone, as the desktop makes it).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(window.get());
        // With no focus widget the key goes to the window itself. QTest offers a key press to the
        // shortcuts before the widget gets it, so Alt+V or Ctrl+B works whichever child has the
        // focus.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(focus, key, modifiers);
    }
    std::pair<int, int> Caret() const
    {
        int line = 0;
        int index = 0;
        window->Editor().getCursorPosition(&line, &index);
        return {line, index};
    }
    // The lines of the editor with a mark in its symbol margin.
    QList<int> MarginMarks() const
    {
        // markersAtLine gives one bit for each marker on the line, and marginMarkerMask(1) the
        // bits that margin 1 displays. A line counts when the two share a bit, so a marker that
        // the margin does not display is left out. The lines come out in ascending order, counted
        // from 0.
        QList<int> lines;
        QsciScintilla& editor = window->Editor();
        for (int line = 0; line < editor.lines(); ++line)
            if (unsigned(editor.markersAtLine(line)) & unsigned(editor.marginMarkerMask(1)))
                lines << line;
        return lines;
    }
    QLineEdit& RangeBox(bool start) const
    {
        // The two boxes are told apart by their tool tips, and each tip names the other box: the
        // start box offers to copy to End, the end box to Start.
        const QString hint = start ? QStringLiteral("Double click to copy to End") : QStringLiteral("Double click to copy to Start");
        for (QLineEdit* edit : window->findChildren<QLineEdit*>())
            if (edit->toolTip() == hint)
                return *edit;
        // The failure is recorded first; the line edit returned after it merely satisfies the
        // reference return type.
        ADD_FAILURE() << "no range box";
        return *window->findChild<QLineEdit*>();
    }
    // The progress bar of the cards is found by exclusion: the first one that is neither the
    // taskbar's nor one of the zip meters. A new progress bar in the window has to be excluded
    // here too, or it may be taken for this one. Null when there is none.
    QProgressBar* CardProgress() const
    {
        for (QProgressBar* bar : window->findChildren<QProgressBar*>())
            if (bar->objectName() != QLatin1String("pbTaskbar") && !bar->objectName().startsWith(QLatin1String("pbZip")))
                return bar;
        return nullptr;
    }
    // Taken from the session's host by interface type, so a row calls the hook through the
    // interface and not through the window's own class.
    TValidationView& ValidationView() const { return window->Session().Host().Window<TValidationView>(); }
    TDeckView& DeckView() const { return window->Session().Host().Window<TDeckView>(); }

    // The order of these members matters at the end of a test: they are destroyed from the last to
    // the first, so the window goes while the temporary folder and the program folder scope still
    // exist.
    ProgramFolderScope program;
    QTemporaryDir folder;
    std::unique_ptr<TfrmMain> window;
    // Texts of the message boxes the window asked for, in order; a test can print them when a
    // validation fails.
    QStringList messages;
};

// ---- The hooks, each with what it changes in the window ----

struct THookRow {
    // Must be spelled exactly as in the interface's header, because the walk compares it with the
    // names read from there.
    const char* Hook;
    // Gets the fixture and not the window, since a row may destroy the window and open another, as
    // the DeleteAtExit row does.
    std::function<void(WindowHooks& test)> Check;
};

// The hooks the core's view interfaces declare, read from their headers.
QStringList DeclaredHooks(const char* header)
{
    // The header is read from the source tree when the test runs, so a hook added to an interface
    // shows up here without a change to this function.
    const QString path = QStringLiteral(QUILLOR_FIXTURES_DIR "/../../src/deck/") + QLatin1String(header);
    const QString text = QString::fromUtf8(ReadTestFile(path));
    EXPECT_FALSE(text.isEmpty()) << path.toStdString();
    QStringList hooks;
    // Captures the name in front of the opening bracket, with a space, * or & before it: "virtual
    // void SetLinkTimer(" gives SetLinkTimer. A destructor drops out, because its name follows a
    // tilde. A name with a digit or an underscore would not be matched, nor a declaration without
    // the word virtual.
    static const QRegularExpression declaration(QStringLiteral("virtual [^(]*[ *&]([A-Za-z]+)\\("));
    for (auto match = declaration.globalMatch(text); match.hasNext();)
        hooks << match.next().captured(1);
    // Overloads share a name and so share one row.
    hooks.removeDuplicates();
    return hooks;
}


// A timer of the window by its interval and kind (the link timer: a second,
// again and again).
QTimer* HooksRepeatingTimer(QObject& window, int interval)
{
    // The first match wins, so the check holds as long as no other repeating timer of the window
    // has the same interval. Null when nothing matches.
    for (QTimer* timer : window.findChildren<QTimer*>())
        if (timer->interval() == interval && !timer->isSingleShot())
            return timer;
    return nullptr;
}

// A hook that answers what a check box of the window says.
void HooksBoxAnswers(WindowHooks& t, const char* name, bool (TValidationView::*hook)() const)
{
    // An ASSERT in this helper ends the helper and, with it, the row; the walk over the other
    // hooks goes on.
    auto* box = t.window->findChild<QCheckBox*>(QLatin1String(name));
    ASSERT_NE(box, nullptr) << name;
    // Both states are tried, so a hook with a fixed answer fails one of the two rounds.
    for (const bool on : {true, false}) {
        box->setChecked(on);
        EXPECT_EQ((t.ValidationView().*hook)(), on) << name;
    }
}

// One row for each hook of the validation interface. The list is built on the first call and lives
// until the program ends, so the reference returned stays valid. The lambdas capture nothing from
// outside and take the window from the fixture each time they run.
const QList<THookRow>& ValidationViewRows()
{
    static const QList<THookRow> rows = {
        {"GoToErrorLine",
         [](WindowHooks& t) {
             t.window->SetEditorText(QStringLiteral("CARDS=1\n;a\n;b\n;c\n"));
             t.Button("btnValidate").setFocus();
             t.ValidationView().GoToErrorLine(&t.Deck(), 3, true);
             EXPECT_EQ(QApplication::focusWidget(), &t.window->Editor());
             EXPECT_EQ(t.Caret(), std::make_pair(2, 0));
             // A single card's validation leaves the caret where it is.
             t.Button("btnValidate").setFocus();
             t.ValidationView().GoToErrorLine(&t.Deck(), 1, false);
             EXPECT_EQ(QApplication::focusWidget(), &t.window->Editor());
             EXPECT_EQ(t.Caret(), std::make_pair(2, 0));
         }},
        {"SetBookmark",
         [](WindowHooks& t) {
             t.window->SetEditorText(QStringLiteral("CARDS=1\n;a\n;bcdef\n"));
             t.ValidationView().SetBookmark(&t.Deck(), 5, 3, 4);
             EXPECT_EQ(t.MarginMarks(), QList<int>{2});
             t.window->Editor().setCursorPosition(0, 0);
             t.window->Editor().setFocus();
             t.Key(Qt::Key_5, Qt::ControlModifier);
             EXPECT_EQ(t.Caret(), std::make_pair(2, 3));
         }},
        {"BookmarkSet",
         [](WindowHooks& t) {
             t.window->SetEditorText(QStringLiteral("CARDS=1\n;a\n"));
             // Cleared first, so the later true can only come from the key. Ctrl+Shift+7 sets the
             // bookmark on the editor's side, and the hook has to see what the user set there.
             t.ValidationView().ClearBookmarks(&t.Deck());
             EXPECT_FALSE(t.ValidationView().BookmarkSet(&t.Deck(), 7));
             t.window->Editor().setCursorPosition(1, 0);
             t.window->Editor().setFocus();
             t.Key(Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier);
             EXPECT_TRUE(t.ValidationView().BookmarkSet(&t.Deck(), 7));
         }},
        {"ClearBookmarks",
         [](WindowHooks& t) {
             t.window->SetEditorText(QStringLiteral("CARDS=1\n;a\n"));
             // Bookmark 0 is a valid number, so 0 cannot stand for "no bookmark". The mark is
             // asserted before the clearing, or an empty margin afterwards would prove nothing.
             t.ValidationView().SetBookmark(&t.Deck(), 0, 2, 1);
             ASSERT_EQ(t.MarginMarks(), QList<int>{1});
             t.ValidationView().ClearBookmarks(&t.Deck());
             EXPECT_TRUE(t.MarginMarks().isEmpty());
             EXPECT_FALSE(t.ValidationView().BookmarkSet(&t.Deck(), 0));
         }},
        {"EnableLabelErrorAction",
         [](WindowHooks& t) {
             // Switched on and then off, since a single direction could pass on the action's
             // starting state.
             t.ValidationView().EnableLabelErrorAction(true);
             EXPECT_TRUE(t.Action("actSearch_labellErr").isEnabled());
             t.ValidationView().EnableLabelErrorAction(false);
             EXPECT_FALSE(t.Action("actSearch_labellErr").isEnabled());
         }},
        {"AddSeedLine",
         [](WindowHooks& t) {
             // The line is added before the row opens the log, so the text has to be there when
             // the window comes up. Page 6 is the one titled "Seed numbers", which the seed test
             // further down checks.
             t.ValidationView().AddSeedLine(QStringLiteral("SEED 4242"));
             t.Button("btnLog").click();
             EXPECT_TRUE(t.Preview().LogWindow().Memo(6).toPlainText().contains(QStringLiteral("SEED 4242")));
         }},
        {"HidePreviewRectangle",
         [](WindowHooks& t) {
             // Shown by hand first, so that the hook has something to hide.
             t.Preview().PreviewRect().show();
             t.ValidationView().HidePreviewRectangle(&t.Deck());
             EXPECT_FALSE(t.Preview().PreviewRect().isVisible());
         }},
        {"SaveLinkEditors",
         [](WindowHooks& t) {
             // The script links data.csv by its bare name and the editor is opened on the full
             // path; both mean the same file, as script and data share the folder.
             const QString data = t.Script(QStringLiteral("data.csv"), QStringLiteral("name\nAlpha\n"));
             t.window->OpenScript(t.Script(QStringLiteral("linked.qlr"), QStringLiteral("LINK = data.csv\n")));
             TLinkEditorWindow* editor = OpenLinkEditor(*t.window, data, QLatin1Char(','), {});
             ASSERT_NE(editor, nullptr);
             // Changes the first cell from Alpha to Bravo, which marks the editor as modified.
             // After the hook the mark must be gone and the new text must be in the file on disk.
             editor->View().setData(editor->View().index(0, 0), QStringLiteral("Bravo"));
             ASSERT_TRUE(editor->Modified());
             t.ValidationView().SaveLinkEditors(&t.Deck());
             EXPECT_FALSE(editor->Modified());
             EXPECT_TRUE(ReadTestFile(data).contains("Bravo"));
         }},
        {"SetLinkTimer",
         [](WindowHooks& t) {
             // Looked up by its interval of 1000 ms and its repeating kind, so a change of either
             // in the window has to be followed here.
             QTimer* timer = HooksRepeatingTimer(*t.window, 1000);
             ASSERT_NE(timer, nullptr);
             t.ValidationView().SetLinkTimer(true);
             EXPECT_TRUE(timer->isActive());
             t.ValidationView().SetLinkTimer(false);
             EXPECT_FALSE(timer->isActive());
         }},
        {"DeleteAtExit",
         [](WindowHooks& t) {
             // The hook must not delete at once: the file is still there after the call and goes
             // when the window is destroyed. The row then opens a window again, so the fixture is
             // left with one.
             const QString sheet = t.Script(QStringLiteral("kept.xlsx"), QStringLiteral("x"));
             t.ValidationView().DeleteAtExit(sheet);
             EXPECT_TRUE(QFileInfo::exists(sheet));
             t.window.reset();
             EXPECT_FALSE(QFileInfo::exists(sheet));
             t.Open();
         }},
        {"LinkFirstRowOnly", [](WindowHooks& t) { HooksBoxAnswers(t, "chkTestLink", &TValidationView::LinkFirstRowOnly); }},
        {"LinkShowsNames", [](WindowHooks& t) { HooksBoxAnswers(t, "chkTestLinkDis", &TValidationView::LinkShowsNames); }},
        {"SetDirectLink",
         [](WindowHooks& t) {
             // The path does not have to exist: the row checks the name that the direct window
             // holds and loads nothing itself.
             t.ValidationView().SetDirectLink(&t.Deck(), QStringLiteral("/d/cards.csv"), QString());
             EXPECT_EQ(LinkedDataOf(*t.window)->DirectWindow().FileName(), QStringLiteral("/d/cards.csv"));
         }},
        {"SetDirectMultiField",
         [](WindowHooks& t) {
             // The field name goes in as "count" and is expected back as "COUNT", so the upper
             // case is part of what is checked.
             t.ValidationView().SetDirectMultiField(&t.Deck(), QStringLiteral("count"));
             EXPECT_EQ(LinkedDataOf(*t.window)->DirectWindow().LinkMultiField(), QStringLiteral("COUNT"));
         }},
    };
    return rows;
}

// The same kind of table for the deck's interface, built once on the first call.
const QList<THookRow>& DeckViewRows()
{
    static const QList<THookRow> rows = {
        {"SetStatusPanel",
         [](WindowHooks& t) {
             // The deck's own field and the hook's argument carry the same text, so the panel
             // reads the same whichever of the two the window takes it from.
             t.Deck().Window.StatusText = QStringLiteral("Deck size: 1 MBytes");
             t.DeckView().SetStatusPanel(&t.Deck(), 2, t.Deck().Window.StatusText);
             EXPECT_EQ(t.window->findChild<QLabel*>(QStringLiteral("stPanel2"))->text(), QStringLiteral("Deck size: 1 MBytes"));
         }},
        {"SetTabCaption",
         [](WindowHooks& t) {
             t.window->OpenScript(t.Script(QStringLiteral("caption.qlr"), QStringLiteral("CARDS=1\n")));
             t.DeckView().SetTabCaption(&t.Deck(), QStringLiteral("caption.qlr"));
             EXPECT_EQ(t.window->TabWidget().tabText(t.window->TabWidget().currentIndex()), QStringLiteral("caption.qlr"));
         }},
        {"SetRangeStartBox",
         [](WindowHooks& t) {
             // Start and end get different numbers, 3 here and 4 in the next row, so a mix-up of
             // the two boxes would show.
             t.DeckView().SetRangeStartBox(&t.Deck(), 3);
             EXPECT_EQ(t.RangeBox(true).text(), QStringLiteral("3"));
         }},
        {"SetRangeEndBox",
         [](WindowHooks& t) {
             t.DeckView().SetRangeEndBox(&t.Deck(), 4);
             EXPECT_EQ(t.RangeBox(false).text(), QStringLiteral("4"));
         }},
        {"UpdateDeckActions",
         [](WindowHooks& t) {
             // The hook gets no state as an argument: it reads the deck. The flag is therefore set
             // first and the hook called after it, once for each value.
             t.Deck().Window.Validated = true;
             t.DeckView().UpdateDeckActions(&t.Deck());
             EXPECT_TRUE(t.Action("actBuild").isEnabled());
             t.Deck().Window.Validated = false;
             t.DeckView().UpdateDeckActions(&t.Deck());
             EXPECT_FALSE(t.Action("actBuild").isEnabled());
         }},
        {"ShowDeckWindow",
         [](WindowHooks& t) {
             const struct {
                 TDeckPanel Panel;
                 const char* Button;
                 // A function and not a reference, so the window is looked up when it is needed.
                 // The lambdas spell out QWidget& as their result, because without it they would
                 // try to return a widget by value, which cannot be copied.
                 std::function<QWidget&()> Window;
             } panels[] = {
                 {TDeckPanel::Canvas, "btnCanvasPre", [&t]() -> QWidget& { return t.Preview().CanvasWindow(); }},
                 {TDeckPanel::Log, "btnLog", [&t]() -> QWidget& { return t.Preview().LogWindow(); }},
             };
             for (const auto& p : panels) {
                 // Window and button are checked together in both directions: the button has to
                 // follow when the core, and not the user, shows or hides the panel.
                 t.DeckView().ShowDeckWindow(&t.Deck(), p.Panel, true);
                 EXPECT_TRUE(p.Window().isVisible()) << p.Button;
                 EXPECT_TRUE(t.Button(p.Button).isChecked()) << p.Button;
                 t.DeckView().ShowDeckWindow(&t.Deck(), p.Panel, false);
                 EXPECT_FALSE(p.Window().isVisible()) << p.Button;
                 EXPECT_FALSE(t.Button(p.Button).isChecked()) << p.Button;
             }
         }},
        {"AddHighlighterKeywords",
         [](WindowHooks& t) {
             // DRAGONBOX stands on the second line, so position (1, 1) lies inside the word. The
             // next row adds and removes the same word, which shows that the token kind comes from
             // the hook and not from the word itself.
             t.window->SetEditorText(QStringLiteral("CARDS=1\nDRAGONBOX\n"));
             t.DeckView().AddHighlighterKeywords(&t.Deck(), {QStringLiteral("DRAGONBOX")});
             EXPECT_EQ(t.Editor().TokenAt(1, 1), TEditorToken::Keyword);
         }},
        {"RemoveHighlighterKeywords",
         [](WindowHooks& t) {
             t.window->SetEditorText(QStringLiteral("CARDS=1\nDRAGONBOX\n"));
             t.DeckView().AddHighlighterKeywords(&t.Deck(), {QStringLiteral("DRAGONBOX")});
             t.DeckView().RemoveHighlighterKeywords(&t.Deck(), {QStringLiteral("DRAGONBOX")});
             EXPECT_NE(t.Editor().TokenAt(1, 1), TEditorToken::Keyword);
         }},
        {"SetInspectionTexts",
         [](WindowHooks& t) {
             // The log is opened before the texts are set, so this checks the update of an open
             // window. Counters land on page 0 and the used files on page 5.
             t.Button("btnLog").click();
             TInspectionTexts texts;
             texts.Counters = QStringLiteral("1) A=2");
             texts.UsedFiles = QStringLiteral("front.png");
             t.DeckView().SetInspectionTexts(&t.Deck(), texts);
             EXPECT_EQ(t.Preview().LogWindow().Memo(0).toPlainText(), QStringLiteral("1) A=2"));
             EXPECT_EQ(t.Preview().LogWindow().Memo(5).toPlainText(), QStringLiteral("front.png"));
         }},
        {"ShowZipProgress",
         [](WindowHooks& t) {
             // Both meters are looked up once and kept as pointers; each must exist, as the checks
             // below use them directly.
             const QList<QProgressBar*> meters = {t.window->findChild<QProgressBar*>(QStringLiteral("pbZipArchive")),
                                                  t.window->findChild<QProgressBar*>(QStringLiteral("pbZipItem"))};
             for (QProgressBar* meter : meters)
                 ASSERT_NE(meter, nullptr);
             t.DeckView().ShowZipProgress(&t.Deck(), true);
             for (QProgressBar* meter : meters)
                 EXPECT_TRUE(meter->isVisible());
             t.DeckView().ShowZipProgress(&t.Deck(), false);
             for (QProgressBar* meter : meters)
                 EXPECT_FALSE(meter->isVisible());
         }},
        {"RefreshCardView",
         [](WindowHooks& t) {
             // Three cards are built and the last one is shown, so the view stands on card 3. The
             // refresh has to bring it back to card 1, which it could not show if it had started
             // there.
             t.window->SetEditorText(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=30\n"));
             t.Action("actValidate").trigger();
             t.Action("actBuild").trigger();
             t.Preview().LastCard();
             t.DeckView().RefreshCardView(&t.Deck());
             EXPECT_EQ(t.Preview().CurrentCard(), 1);
         }},
        {"CanvasFollowsBuild",
         [](WindowHooks& t) {
             // The canvas is open during both checks, so the real-time switch alone makes the
             // difference between the two answers.
             t.Button("btnCanvasPre").click();
             t.Preview().CanvasWindow().SetRealTime(true);
             EXPECT_TRUE(t.DeckView().CanvasFollowsBuild(&t.Deck()));
             t.Preview().CanvasWindow().SetRealTime(false);
             EXPECT_FALSE(t.DeckView().CanvasFollowsBuild(&t.Deck()));
         }},
        {"ShowCanvasDrawing",
         [](WindowHooks& t) {
             t.Button("btnCanvasPre").click();
             // A single colour makes the check independent of scale and position: the middle pixel
             // of the area shown must be red whatever size the image is drawn at.
             QImage red(40, 40, QImage::Format_RGB32);
             red.fill(Qt::red);
             t.DeckView().ShowCanvasDrawing(&t.Deck(), red);
             const QImage shown = t.Preview().CanvasWindow().ShownArea();
             ASSERT_FALSE(shown.isNull());
             EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));
         }},
        {"HideCanvasForBuild",
         [](WindowHooks& t) {
             // The return value is checked along with the effect: with the canvas open the hook
             // answers true and the window is gone afterwards.
             t.Button("btnCanvasPre").click();
             ASSERT_TRUE(t.Preview().CanvasWindow().isVisible());
             EXPECT_TRUE(t.DeckView().HideCanvasForBuild(&t.Deck()));
             EXPECT_FALSE(t.Preview().CanvasWindow().isVisible());
         }},
        {"ShowCanvasAfterBuild",
         [](WindowHooks& t) {
             t.DeckView().ShowCanvasAfterBuild(&t.Deck());
             EXPECT_TRUE(t.Preview().CanvasWindow().isVisible());
         }},
    };
    return rows;
}

// Every hook the interfaces declare has its row, and the window answers it
// as the row says: a hook with no row is one the window leaves to the
// headless stand-in, which the user never sees.
TEST_F(WindowHooks, TheWindowAnswersEveryHookOfTheCoresViewInterfaces)
{
    // Pairs each header with its table. The rows are held by reference, which is sound because
    // both lists are static.
    const struct {
        const char* Header;
        const QList<THookRow>& Rows;
    } interfaces[] = {{"TValidationView.h", ValidationViewRows()}, {"TDeckView.h", DeckViewRows()}};
    for (const auto& face : interfaces) {
        const QStringList hooks = DeclaredHooks(face.Header);
        // Guards against an empty walk: if the expression found no hook in the header, the loop
        // below would pass without a check.
        ASSERT_FALSE(hooks.isEmpty()) << face.Header;
        for (const QString& hook : hooks) {
            const auto row = std::find_if(face.Rows.begin(), face.Rows.end(),
                                          [&hook](const THookRow& r) { return hook == QLatin1String(r.Hook); });
            // Recorded and passed over, so one run names the missing rows together instead of
            // stopping at the first.
            if (row == face.Rows.end()) {
                ADD_FAILURE() << face.Header << ": the window does not answer " << hook.toStdString();
                continue;
            }
            // Adds the hook's name to failures inside the row, whose own checks mostly do not
            // mention it.
            SCOPED_TRACE(hook.toStdString());
            // Each row on a fresh window: a row leaves its windows as it likes.
            window.reset();
            // Comes after the reset above, so the old window is fully gone before the new one is
            // built.
            Open();
            // An ASSERT that fails inside a row leaves that row's lambda, and the walk continues
            // with the next hook.
            row->Check(*this);
        }
        // A row for a hook that is gone would test nothing.
        for (const THookRow& r : face.Rows)
            EXPECT_TRUE(hooks.contains(QLatin1String(r.Hook))) << face.Header << " no longer declares " << r.Hook;
    }
}

// ---- The caret on the error line ----

TEST_F(WindowHooks, AnErrorPutsTheCaretOnItsLineWithTheEditorFocused)
{
    // The bracket opened in the RECTANGLE line is not closed, which is the error. It is the
    // seventh line, index 6, with a good line after it, so the caret cannot get there by going to
    // the end of the text.
    window->OpenScript(Script(QStringLiteral("error.qlr"),
                              QStringLiteral("CARDS=2\nCARDSIZE=2,3\nDPI=30\n; one\n; two\n; three\n"
                                             "RECTANGLE=1-2,(0,0,1,1,#FF0000\n; after\n")));
    window->Editor().setCursorPosition(1, 0);
    Button("btnValidate").setFocus();
    Key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &window->Editor());
    EXPECT_EQ(Caret(), std::make_pair(6, 0));
    // Build card (a single card) gives the editor the focus and leaves the
    // caret where the user is.
    window->Editor().setCursorPosition(1, 2);
    Button("btnValidate").setFocus();
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), &window->Editor());
    EXPECT_EQ(Caret(), std::make_pair(1, 2));
}

// ---- Bookmarks and jump marks ----

TEST_F(WindowHooks, BookmarksAndJumpMarksStandOnTheirLinesOfTheirOwnTabAndTheKeysReachThem)
{
    Script(QStringLiteral("data.csv"), QStringLiteral("name\nOrc\nElf\n"));
    // PAGE marks 1 at column 6, CARDSIZE 2 at column 10, the first LINK 3
    // at column 6, VISUAL 4 on the line after it.
    const QString first = Script(QStringLiteral("marks.qlr"),
                                 QStringLiteral("CARDS=2\n"
                                                "PAGE=21,29.7,PORTRAIT,HV\n"
                                                "CARDSIZE=2,3\n"
                                                "LINK=data.csv\n"
                                                "LINK=data.csv\n"
                                                "VISUAL\n"
                                                "RECTANGLE=1-2,0,0,1,1,#FF0000\n"
                                                "ENDVISUAL\n"
                                                "CARDSIZE=2,3\n"));
    // BOOKMARK stands at index 1 and asks for bookmark 3 two lines further down: 1 + 2 = 3, the
    // line "; b".
    const QString second = Script(QStringLiteral("book.qlr"), QStringLiteral("CARDS=1\nBOOKMARK=3,2\n; a\n; b\n; c\n"));
    window->OpenScript(first);
    Key(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(Deck().Window.Validated) << messages.join(u'\n').toStdString();
    // Indexes from 0: PAGE is 1, the first CARDSIZE 2, the first LINK 3, and the line after VISUAL
    // 6. The second LINK at 4 and the second CARDSIZE at 8 get no mark.
    EXPECT_EQ(MarginMarks(), (QList<int>{1, 2, 3, 6}));
    window->Action(QStringLiteral("actTabAdd"))->trigger();
    window->OpenScript(second);
    Key(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(Deck().Window.Validated);
    // The marks of the first tab must not appear here, although bookmark 3 is in use in both tabs.
    EXPECT_EQ(MarginMarks(), QList<int>{3});

    // The keys jump in the tab shown, to its own marks.
    window->Editor().setCursorPosition(0, 0);
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(Caret(), std::make_pair(3, 0));
    window->Action(QStringLiteral("actTabPrev"))->trigger();
    // Makes sure the switch really reached the first tab, or the jumps below would test the wrong
    // editor.
    ASSERT_EQ(window->Session().Deck().Script().FileName, first);
    window->Editor().setFocus();
    const struct {
        Qt::Key Key;
        std::pair<int, int> Caret;
    } jumps[] = {{Qt::Key_1, {1, 5}}, {Qt::Key_2, {2, 9}}, {Qt::Key_3, {3, 5}}, {Qt::Key_4, {6, 0}}};
    for (const auto& jump : jumps) {
        // Back to the top before each jump, so a key that does nothing is not hidden by the jump
        // before it.
        window->Editor().setCursorPosition(0, 0);
        Key(jump.Key, Qt::ControlModifier);
        EXPECT_EQ(Caret(), jump.Caret) << jump.Key;
    }
    // A bookmark of one's own: Ctrl+Shift+digit on the caret line.
    window->Editor().setCursorPosition(7, 3);
    // Bookmark 9 is not used by the script, so it belongs to the user alone. It keeps the column
    // too: the jump returns to {7, 3}.
    Key(Qt::Key_9, Qt::ControlModifier | Qt::ShiftModifier);
    window->Editor().setCursorPosition(0, 0);
    Key(Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(Caret(), std::make_pair(7, 3));

    // The next validation clears them and sets what the script still asks.
    window->Editor().setSelection(1, 0, 2, 0);
    window->Editor().replaceSelectedText(QStringLiteral("; no page\n"));
    Key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(MarginMarks(), (QList<int>{2, 3, 6}));
    window->Editor().setCursorPosition(0, 0);
    // A key without a mark leaves the caret where it is, so both keys must leave it at the top.
    Key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
    Key(Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
}

// ---- Seed numbers ----

TEST_F(WindowHooks, AValidationWithoutSeedAndSeedrangeFillTheSeedNumbersTab)
{
    // The script has no SEED line, so a seed is drawn for it, and SEEDRANGE adds a line of its
    // own. The numbers differ from run to run, so the checks below compare the form of the lines
    // and not their values.
    window->OpenScript(Script(QStringLiteral("seeds.qlr"),
                              QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=30\nSEEDRANGE=2,0\n")));
    Key(Qt::Key_V, Qt::AltModifier);
    Key(Qt::Key_B, Qt::AltModifier);
    ASSERT_TRUE(Deck().Run.Built);
    Button("btnLog").click();
    TfrmLog& log = Preview().LogWindow();
    ASSERT_TRUE(log.isVisible());
    EXPECT_EQ(log.Pages().tabText(6), QStringLiteral("Seed numbers"));
    const QStringList lines = log.Memo(6).toPlainText().split(u'\n', Qt::SkipEmptyParts);
    // An ASSERT, because the checks below index into the list.
    ASSERT_EQ(lines.size(), 2) << log.Memo(6).toPlainText().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^SEED \\d+$")).match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^SEEDRANGE \\(2\\) \\d+$")).match(lines[1]).hasMatch())
        << lines[1].toStdString();
    // The next validation's seed joins them, also while the window is open.
    Key(Qt::Key_V, Qt::AltModifier);
    // Two lines become three: the validation adds its one SEED line and keeps the earlier ones.
    EXPECT_EQ(log.Memo(6).toPlainText().split(u'\n', Qt::SkipEmptyParts).size(), 3);
}

// ---- The middle click ----

// The visual editor that opens, cancelled once it shows.
class HooksVisualCanceller {
public:
    // Has to be created before the click that opens the editor. A modal window runs an event loop
    // of its own, in which this timer still fires, so the cancel can come from inside while the
    // click is waiting.
    HooksVisualCanceller()
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* editor = qobject_cast<TfrmVisual*>(QApplication::activeModalWidget());
            // Passes the round when no visual editor is up yet or it is not visible yet; the next
            // round tries again.
            if (!editor || !editor->isVisible())
                return;
            // Stopped before the cancel, so the timer does not fire on an editor that is closing.
            m_poll.stop();
            Shown = true;
            editor->Action(QStringLiteral("actCancel"))->trigger();
        });
        m_poll.start();
    }
    // Stays false when no visual editor came up, which is how the test tells a click without
    // effect from one that opened the editor.
    bool Shown = false;

private:
    QTimer m_poll;
};

// On X11 a middle click pastes the primary selection, so a word is put there first. If the editor
// pasted it, ROUNDED would turn up in the text. Platforms without such a selection skip the test,
// as they could not show the difference.
TEST_F(WindowHooks, AMiddleClickWithAPrimarySelectionHeldChangesNoTextAndOpensTheVisualEditor)
{
    const QString text = QStringLiteral("CARDS=4\nCARDSIZE=2,3\nDPI=30\nVISUAL\nRECTANGLE=1-4,0,0,1,1,#FF0000\nENDVISUAL\n");
    window->SetEditorText(text);
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("ROUNDED"), QClipboard::Selection);
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "the platform has no primary selection (run it on xcb, under Xvfb)";
    QsciScintilla& editor = window->Editor();
    const long position = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 4) + 8;
    // Scintilla turns the text position into pixels; 3 pixels are added downwards so the click
    // falls inside the line and not on its upper edge.
    const QPoint point(int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position)),
                       int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position)) + 3);
    HooksVisualCanceller visual;
    QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, point);
    EXPECT_EQ(window->EditorText(), text);
    EXPECT_TRUE(visual.Shown);
}

// ---- Each tab its own ----

TEST_F(WindowHooks, TwoTabsKeepTheirOwnRangeCardProgressAndStatus)
{
    window->OpenScript(Script(QStringLiteral("six.qlr"), QStringLiteral("CARDS=6\nCARDSIZE=1,1\nDPI=30\n")));
    Key(Qt::Key_V, Qt::AltModifier);
    Key(Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(Deck().CardStore.CardCount(), 6);
    ASSERT_NE(CardProgress(), nullptr);
    // The bar is full after the build, so the empty bar of the new tab below is a real change.
    EXPECT_EQ(CardProgress()->value(), CardProgress()->maximum());
    // The user types a range and looks at card 2.
    for (bool start : {true, false}) {
        // Cleared and then typed key by key, as a user would, so the range comes from the box's
        // own handling of input and not from a hook.
        RangeBox(start).clear();
        RangeBox(start).setFocus();
        QTest::keyClicks(&RangeBox(start), start ? QStringLiteral("2") : QStringLiteral("3"));
    }
    // The preview stood on card 1 after the build, so one step leads to card 2.
    Button("btnNext").click();
    ASSERT_EQ(Preview().CurrentCard(), 2);

    // A new tab with a new six-card deck.
    window->Action(QStringLiteral("actTabAdd"))->trigger();
    // The new tab must start empty although both tabs share the same boxes, bar and panel in the
    // window.
    EXPECT_EQ(RangeBox(true).text(), QString());
    EXPECT_EQ(RangeBox(false).text(), QString());
    EXPECT_EQ(CardProgress()->value(), CardProgress()->minimum());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("stPanel2"))->text(), QString());
    window->OpenScript(Script(QStringLiteral("other.qlr"), QStringLiteral("CARDS=6\nCARDSIZE=1,1\nDPI=30\n")));
    Key(Qt::Key_V, Qt::AltModifier);
    Key(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(Deck().CardStore.CardCount(), 6);
    // This deck also has six cards, so card 2 would be possible here; showing card 1 proves that
    // the position was not carried over.
    EXPECT_EQ(Preview().CurrentCard(), 1);

    // Back in the first tab: its range, its card.
    window->Action(QStringLiteral("actTabPrev"))->trigger();
    // Nothing was typed since the switch, so these values come from what the tab kept.
    EXPECT_EQ(RangeBox(true).text(), QStringLiteral("2"));
    EXPECT_EQ(RangeBox(false).text(), QStringLiteral("3"));
    EXPECT_EQ(Preview().CurrentCard(), 2);
    // The build after the switch has to use the range as well, not just display it: the run goes
    // from 2 to 3.
    Key(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(Deck().Run.RangeStart(), 2);
    EXPECT_EQ(Deck().Run.RangeEnd(), 3);

    // A new script in the tab starts with nothing of the one before.
    Key(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(RangeBox(true).text(), QString());
    EXPECT_EQ(RangeBox(false).text(), QString());
    EXPECT_EQ(CardProgress()->value(), CardProgress()->minimum());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("stPanel2"))->text(), QString());
}

// Each validation that finds changed data adds a version to the list. The first tab gets two of
// them, the second tab one of its own, and the tick must stay with the tab where it was set.
TEST_F(WindowHooks, EachTabTicksItsOwnVersionOfTheLinkedData)
{
    const QString data = Script(QStringLiteral("data.csv"), QStringLiteral("name\nOrc\n"));
    const QString first = Script(QStringLiteral("first.qlr"), QStringLiteral("LINK=data.csv\n"));
    window->OpenScript(first);
    Key(Qt::Key_V, Qt::AltModifier);
    // The same file with other contents: Orc was read by the first validation, Elf is read by the
    // next, and so the list holds two versions.
    Script(QStringLiteral("data.csv"), QStringLiteral("name\nElf\n"));
    Key(Qt::Key_V, Qt::AltModifier);
    // One list widget serves both tabs and is refilled on a switch, so this reference stays good
    // for the whole test.
    QListWidget& versions = LinkedDataOf(*window)->VersionList();
    ASSERT_EQ(versions.count(), 2);
    versions.item(0)->setCheckState(Qt::Checked);

    window->Action(QStringLiteral("actTabAdd"))->trigger();
    // The data file is written after the script is opened but before the validation, which is when
    // it is needed.
    window->OpenScript(Script(QStringLiteral("second.qlr"), QStringLiteral("LINK=other.csv\n")));
    Script(QStringLiteral("other.csv"), QStringLiteral("name\nTroll\n"));
    Key(Qt::Key_V, Qt::AltModifier);
    ASSERT_EQ(versions.count(), 1);
    EXPECT_EQ(versions.item(0)->checkState(), Qt::Unchecked);
    // The value read is Troll, so the tick made in the first tab has no effect on this one.
    EXPECT_EQ(Deck().Run.GetLabelValue(QStringLiteral("[name]")), QStringLiteral("Troll"));

    // Back in the first tab: its two versions, the first ticked, which the
    // validation reads instead of the file.
    window->Action(QStringLiteral("actTabPrev"))->trigger();
    ASSERT_EQ(versions.count(), 2);
    EXPECT_EQ(versions.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(versions.item(1)->checkState(), Qt::Unchecked);
    Key(Qt::Key_V, Qt::AltModifier);
    // The file on disk holds Elf at this point, so Orc can only come from the ticked first
    // version.
    EXPECT_EQ(Deck().Run.GetLabelValue(QStringLiteral("[name]")), QStringLiteral("Orc"));
    (void)data;
}

// ---- The deck's windows at start and at exit ----

TEST_F(WindowHooks, ShowCanvasReopensTheCanvasWindowAtStartAndTheButtonIsWrittenBackAtExit)
{
    // The window has to be gone before the settings are written, since it writes its own at exit
    // and would overwrite them. They are then in place when the next window starts.
    window.reset();
    IniWriteBool(QStringLiteral("main"), QStringLiteral("show_canvas"), true);
    IniWriteBool(QStringLiteral("main"), QStringLiteral("log_visible"), false);
    Open();
    EXPECT_TRUE(Preview().CanvasWindow().isVisible());
    EXPECT_TRUE(Button("btnCanvasPre").isChecked());
    EXPECT_FALSE(Preview().LogWindow().isVisible());
    // The user closes the canvas, opens the log and quits: the program then
    // closes the windows still open, the log among them.
    Button("btnCanvasPre").click();
    Button("btnLog").click();
    // close() is true when the window accepted it; a refusal would make the rest of the test
    // meaningless.
    ASSERT_TRUE(window->close());
    QApplication::closeAllWindows();
    window.reset();
    // The fallback is the opposite of the value expected, here true for false and in the next line
    // false for true, so a key that was not written fails the check.
    EXPECT_FALSE(IniReadBool(QStringLiteral("main"), QStringLiteral("show_canvas"), true));
    EXPECT_TRUE(IniReadBool(QStringLiteral("main"), QStringLiteral("log_visible"), false));
    // Started once more, so the values are also checked by their effect and not only in the
    // settings.
    Open();
    EXPECT_FALSE(Preview().CanvasWindow().isVisible());
    EXPECT_TRUE(Preview().LogWindow().isVisible());
    EXPECT_TRUE(Button("btnLog").isChecked());
}

// ---- The directive wizard ----

TEST_F(WindowHooks, CancelInTheDirectiveWizardLeavesTheScriptAsItWas)
{
    const QString text = QStringLiteral("CARDS=2\nCARDSIZE=2,3\nDPI=30\nRECTANGLE=1-2,0,0,1,1,#FF0000\n");
    window->OpenScript(Script(QStringLiteral("wizard.qlr"), text));
    Key(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(Deck().Window.Validated);
    ASSERT_FALSE(Deck().Window.Modified);
    // Cancelled at once, and cancelled after a change the wizard wrote into
    // the line while it was open.
    for (const bool typed : {false, true}) {
        // The wizard is modal and holds up the key press that opens it, so the cancel has to come
        // from a timer that fires in the wizard's own event loop.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* wizard = qobject_cast<TfrmWizKey*>(QApplication::activeModalWidget());
            if (!wizard || !wizard->isVisible())
                return;
            poll.stop();
            // In the second round a 5 is typed into the second field first. The wizard writes such
            // changes into the script line at once, so its cancel has to take them back.
            if (typed)
                QTest::keyClicks(wizard->Edits().value(1), QStringLiteral("5"));
            wizard->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        });
        poll.start();
        window->Editor().setCursorPosition(3, 2);
        window->Editor().setFocus();
        Key(Qt::Key_F2);
        poll.stop();
        // Three things must survive the cancel: the text, the unmodified mark, and the validated
        // state, which keeps the build action enabled.
        EXPECT_EQ(window->EditorText(), text) << typed;
        EXPECT_FALSE(Deck().Window.Modified) << typed;
        EXPECT_TRUE(Action("actBuild").isEnabled()) << typed;
    }
}

// ---- The PDF's cancel dialog ----

TEST_F(WindowHooks, APdfCancelledFromItsDialogLeavesThePreviousFileAndNopdfdiagShowsNoDialog)
{
    // Forty cards on A4: five pages.
    const QString script = Script(QStringLiteral("pages.qlr"), QStringLiteral("CARDS=40\nCARDSIZE=6,9\nDPI=30\n"));
    const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
    // Plain text where a PDF will go, so the later checks can tell the old file from a new one,
    // which starts with %PDF.
    ASSERT_TRUE(WriteTestFile(pdf, "the previous file"));
    window->OpenScript(script);
    Key(Qt::Key_V, Qt::AltModifier);
    Key(Qt::Key_B, Qt::AltModifier);
    ASSERT_TRUE(Deck().Run.Built);
    int dialogs = 0;
    bool cancel = true;
    QTimer poll;
    // An interval of 0 fires in each pass of the event loop, so the cancel dialog is caught even
    // if it is up for a short time.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // First stage: the save dialog is filled in and confirmed. The click may run the whole
        // output, and with it further rounds of this timer, before it returns.
        if (auto* save = dynamic_cast<TfrmSavePDF*>(QApplication::activeModalWidget()); save && save->isVisible()) {
            save->findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(pdf);
            save->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            return;
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // A dialog is marked once it was counted, because the timer meets the same one in many
            // rounds.
            if (top->objectName() != QLatin1String("dlgPdfCancel") || !top->isVisible() || top->property("seen").toBool())
                continue;
            top->setProperty("seen", true);
            ++dialogs;
            // Read through the reference on each round, so the same timer serves the cancelled and
            // the uncancelled output.
            if (cancel)
                if (auto* button = top->findChild<QPushButton*>())
                    button->click();
        }
    });
    poll.start();
    Key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ReadTestFile(pdf), QByteArray("the previous file"));

    // Not cancelled: the file is the new PDF.
    cancel = false;
    // The counter starts again, so each of the three outputs is judged by its own number of
    // dialogs.
    dialogs = 0;
    Key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(ReadTestFile(pdf).startsWith("%PDF"));

    // /NOPDFDIAG: written without a dialog.
    QFile::remove(pdf);
    dialogs = 0;
    // The timer is still running here, so a dialog that did show would be counted and the 0 below
    // would fail.
    window->ProcessCommandLine({script, QStringLiteral("/NOPDFDIAG"), QStringLiteral("/CREATEPDF"),
                                QStringLiteral("/OUTPUT=") + pdf});
    poll.stop();
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(ReadTestFile(pdf).startsWith("%PDF"));
}

// ---- The information window ----

TEST_F(WindowHooks, TheInformationWindowCountsTheCardsBuilt)
{
    // A default-built QLocale takes the current default, which is put back at the end of the test.
    // In between it is US English, so the wording and the digits of the count do not depend on the
    // machine.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window->OpenScript(Script(QStringLiteral("four.qlr"), QStringLiteral("CARDS=4\nCARDSIZE=1,1\nDPI=30\n")));
    Key(Qt::Key_V, Qt::AltModifier);
    Key(Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(Deck().CardStore.CardCount(), 4);
    QString cards;
    RunInfoAction(*window, [&](TfrmInfo& info) { cards = info.CardsText(); });
    EXPECT_EQ(cards, QStringLiteral("Cards: 4"));
    // A single card built (Build card) is one more.
    Key(Qt::Key_B, Qt::ControlModifier);
    RunInfoAction(*window, [&](TfrmInfo& info) { cards = info.CardsText(); });
    // The count covers cards built and not cards in the deck: 4 from the build and 1 from the
    // single card.
    EXPECT_EQ(cards, QStringLiteral("Cards: 5"));
    QLocale::setDefault(previous);
}

// ---- The wait window of the print preview ----

TEST_F(WindowHooks, ThePrintPreviewShowsTheWaitWindowWhileItPreparesUnlessNopdfdiag)
{
    window->OpenScript(Script(QStringLiteral("print.qlr"), QStringLiteral("CARDS=4\nCARDSIZE=6,9\nDPI=30\n")));
    Key(Qt::Key_V, Qt::AltModifier);
    Key(Qt::Key_B, Qt::AltModifier);
    ASSERT_TRUE(Deck().Run.Built);
    QStringList waits;
    int previews = 0;
    QTimer poll;
    // Fires in each pass of the event loop, so it sees a wait window that is up just while the
    // preview is being prepared.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<TfrmWait*>(top); wait && wait->isVisible()
                && !waits.contains(wait->windowTitle() + u'/' + wait->Message()))
                waits << wait->windowTitle() + u'/' + wait->Message();
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            preview && preview->isVisible()) {
            ++previews;
            // Closes the preview, which is modal; otherwise the key press below would not return.
            preview->reject();
        }
    });
    poll.start();
    Key(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(waits, QStringList{QStringLiteral("Print preview/Please wait...")});
    // Once the preview is there, the wait window is gone.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<TfrmWait*>(top))
            EXPECT_FALSE(wait->isVisible());

    // The setting is switched off directly, without a command line; the wait window has to respect
    // the same switch as the PDF's dialog.
    window->Settings().PdfCancelDialog = false;
    waits.clear();
    Key(Qt::Key_P, Qt::AltModifier);
    poll.stop();
    // The counter was not reset, so 2 means one more preview: it still opens, without a wait
    // window before it.
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(waits.isEmpty()) << waits.join(u',').toStdString();
}

// ---- The fonts of the program folder ----

// Records the texts of the message windows shown.
class HooksMessageWatch : public QObject {
public:
    // One entry for each time a message window is shown, in that order, as its title, a bar and
    // its text.
    QStringList Shown;

protected:
    // Installed on the application, it sees the events of its widgets as they happen. A timer
    // would miss a message that comes and goes while the start-up is not running the event loop.
    // False passes the event on, so the windows behave as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* message = qobject_cast<TfrmMessage*>(watched))
                Shown << message->windowTitle() + u'|' + message->Text();
        return false;
    }
};

TEST_F(WindowHooks, FontsLoadUnderAMessageAndTheGameIconsFontStandsInForItsName)
{
    // The fonts are loaded while the window starts, so the file and the setting have to be in
    // place before Open.
    window.reset();
    // A font file named as the game-icons font is, whatever family it holds.
    QString dejavu;
    for (QDirIterator it(QStringLiteral("/usr/share/fonts"), {QStringLiteral("DejaVuSans.ttf")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        dejavu = it.next();
    // The message names the package that provides the font.
    ASSERT_FALSE(dejavu.isEmpty()) << "fonts-dejavu-core";
    ASSERT_TRUE(QDir(program.Path()).mkpath(QStringLiteral("fonts")));
    ASSERT_TRUE(QFile::copy(dejavu, program.FilePath(QStringLiteral("fonts/game-icons-net-font.ttf"))));
    IniWriteBool(QStringLiteral("main"), QStringLiteral("font_autoload"), true);
    HooksMessageWatch watch;
    // The filter is set around Open alone, so the list holds the messages of the start and no
    // later ones.
    qApp->installEventFilter(&watch);
    Open();
    qApp->removeEventFilter(&watch);
    ASSERT_FALSE(watch.Shown.isEmpty());
    EXPECT_EQ(watch.Shown.first(), QStringLiteral("Loading fonts...| 1/1 game-icons-net-font.ttf"));
    // The message windows may still exist after the start, but none may be left visible.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmMessage*>(top) && top->isVisible());

    // FONT=game-icons-net draws with the family the file loaded as.
    window->SetEditorText(QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=30\nFONT=game-icons-net,12,,#000000\n"));
    Key(Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(Deck().Window.Validated);
    EXPECT_EQ(Deck().Script().FaultyLines.Count(), 0);
    // The font file holds DejaVu Sans, so the name in the script is mapped to the family found in
    // the file and not to one fixed in the code.
    EXPECT_EQ(Deck().Script().MapFontName(QStringLiteral("game-icons-net")), QStringLiteral("DejaVu Sans"));
    // A FONTCHANGE of the script still has the last word.
    window->SetEditorText(QStringLiteral("CARDS=1\nFONTCHANGE=game-icons-net,Liberation Serif\n"));
    Key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(Deck().Script().MapFontName(QStringLiteral("game-icons-net")), QStringLiteral("Liberation Serif"));
}

// ---- The editor's delete and redo keys ----

TEST_F(WindowHooks, CtrlYDeletesTheLineAsItsMenuItemSaysAndTheRedoKeysRedo)
{
    const QString text = QStringLiteral("CARDS=1\nDPI=30\n; last\n");
    const QString without = QStringLiteral("CARDS=1\n; last\n");
    window->SetEditorText(text);
    window->Editor().setCursorPosition(1, 2);
    window->Editor().setFocus();
    // Many editors redo with Ctrl+Y; here it must delete the caret's line, the one with DPI=30,
    // along with its line break.
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->EditorText(), without);
    const struct {
        Qt::KeyboardModifiers Undo;
        Qt::Key UndoKey;
        Qt::KeyboardModifiers Redo;
        Qt::Key RedoKey;
    } keys[] = {{Qt::ControlModifier, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z},
                {Qt::ControlModifier, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_M}};
    // Each round undoes and redoes the same deletion, so it ends with the text it started from and
    // the next pair of keys can follow.
    for (const auto& k : keys) {
        Key(k.UndoKey, k.Undo);
        EXPECT_EQ(window->EditorText(), text) << k.UndoKey;
        Key(k.RedoKey, k.Redo);
        EXPECT_EQ(window->EditorText(), without) << k.RedoKey;
    }
    // What the Edit menu shows.
    EXPECT_EQ(Action("actDeleteLine").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(Action("actDeleteLine").text(), QStringLiteral("Delete line/block"));
}

} // namespace
