// The main window's linked-data side: the direct data editor beside a built
// deck, the Linked data menu, the link boxes, the version list with its
// difference and export, the differences from the saved script and the
// INCLUDE actions.
#include "app/TMainSession.h"
#include "app/TableWindow.h"
#include "app/TfrmMain.h"
#include "app/linkdata/LinkedData.h"
#include "app/linkdata/TfrmDirect.h"
#include "app/linkedit/TfrmEditLink.h"
#include "app/tabs/TScriptTab.h"
#include "deck/TDeck.h"
#include "labels/WorkbookFiles.h"
#include "labels/WorkbookSheetEditor.h"
#include "labels/XlsxWriter.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "support/EventWait.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "table/ui/TfrmTable.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QScreen>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Default script for the tests: the link is a bare name, looked up beside deck.qlr in the
// temporary folder, so a test that validates this script has to write data.csv first. Each data
// row gives a card; the single TEXT shows the Name column.
const QByteArray kLinkedDeck = "LINK = data.csv\nCARDSIZE=2,3\nDPI=30\nFONT=Arial,8,,#000000\nTEXT=,[Name],0,0,100%,100%\n";

// Fixture for the tests below. Each test keeps its window in a local variable, so the window is
// destroyed before the fixture's fields. The dialog handlers set in Window() capture this fixture
// and write into its lists, so a window must not outlive it.
class LinkedData : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // ASSERT_TRUE leaves only this helper when a write fails: the failure is recorded, but the
    // calling test goes on to its next line.
    void File(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(WriteTestFile(Path(name), bytes)); }
    // A shown window whose questions answer from the test, with the deck
    // script loaded from the folder.
    std::unique_ptr<TfrmMain> Window(const QByteArray& script = kLinkedDeck)
    {
        auto window = std::make_unique<TfrmMain>(false);
        // Stopped before any events are processed, so that the timer cannot fire in the middle of
        // a test that waits for the typing's pause.
        window->findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        // Messages are collected instead of shown, since a modal box would wait for a user. Tests
        // check the list both for the expected text and, when it must be empty, for the absence of
        // complaints.
        window->Dialogs().Message = [this](const QString& text) { messages.append(text); };
        // The lambda reads the field at the time of the question, so a test can change the answer
        // after the window is made. The questions are kept in order in "asked".
        window->Dialogs().AskYesNo = [this](const QString& question) {
            asked.append(question);
            return yes;
        };
        window->Dialogs().AskSave = [](const QString&) { return QMessageBox::No; };
        File(QStringLiteral("deck.qlr"), script);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns the window.
        EXPECT_TRUE(window->LoadScript(Path(QStringLiteral("deck.qlr"))));
        return window;
    }
    static TLinkedData& Linked(TfrmMain& window) { return *LinkedDataOf(window); }
    static void ValidateAndBuild(TfrmMain& window)
    {
        // The order matters: the build action is disabled while the script is not validated, and
        // triggering a disabled action does nothing.
        window.Action(QStringLiteral("actValidate"))->trigger();
        window.Action(QStringLiteral("actBuild"))->trigger();
    }
    // The deck validated and built, auto build on, the direct editor shown.
    TfrmDirect& ShowDirectWithAutoBuild(TfrmMain& window)
    {
        ValidateAndBuild(window);
        // The action is a toggle, so it is triggered only when auto build is off; an unconditional
        // trigger would switch it off for a window that already has it on.
        if (!window.AutoBuildOn())
            window.Action(QStringLiteral("actAutoBuild"))->trigger();
        EXPECT_TRUE(window.AutoBuildOn());
        TLinkedData& linked = Linked(window);
        // Ticking the button is what opens the editor and fills its edits. This comes after the
        // build because the editor shows the row behind a built card.
        linked.DirectEditButton().setChecked(true);
        EXPECT_TRUE(linked.DirectWindow().isVisible()) << messages.join(u'|').toStdString();
        // Typing saves and builds once it pauses: a short pause here.
        linked.DirectWindow().SetEditPause(10);
        return linked.DirectWindow();
    }
    // Until the typing's pause is over and its file saved (or refused).
    static void AfterThePause(TfrmDirect& direct)
    {
        // Gives up after ten seconds. The wait is over at once when no pause is running, so it
        // must follow the typing directly. A refused save also ends it, so callers that care check
        // SaveIsPending() or the file afterwards.
        EXPECT_TRUE(ProcessEventsUntil([&direct] { return !direct.EditPauseRunning(); }, 10000));
    }
    static QString Label(TfrmMain& window, const char* name)
    {
        // A linked label holds the values of all its rows joined by "|", for instance "Alpha|Beta"
        // for two cards. It is read from the deck of the current tab, as the last validation left
        // it.
        return window.Session().Deck().Run.GetLabelValue(QLatin1String(name));
    }

    ProgramFolderScope program;
    QTemporaryDir dir;
    QStringList messages;
    QStringList asked;
    // Answer to every yes/no question of the window, Yes unless a test changes it.
    bool yes = true;
};

// Follows one edit all the way: text in the edit, pause, data.csv, validation, label. The typed
// comma makes the file's quoting and the label's coding visible.
TEST_F(LinkedData, TypingWithAutoBuildSavesAndRebuildsTheCard)
{
    File(QStringLiteral("data.csv"), "Name,Text,Image\nAlpha,a,x.png\nBeta,b,y.png\n");
    auto window = Window();
    TfrmDirect& direct = ShowDirectWithAutoBuild(*window);
    ASSERT_TRUE(window->AutoBuildOn());
    ASSERT_TRUE(direct.isVisible());
    TLinkedData& linked = Linked(*window);
    EXPECT_EQ(direct.windowTitle(), QStringLiteral("Edit <data.csv>"));

    // Three pairs at the top panel's height + 10, + 40 and + 70.
    ASSERT_EQ(direct.Edits().size(), 3);
    int n = 0;
    for (QLineEdit* edit : direct.Edits()) {
        // Mapped to the window, so the result does not depend on the widget that holds the edit.
        // With a top panel of 41 the three edits stand at y 51, 81 and 111, in the order of the
        // file's columns.
        EXPECT_EQ(edit->mapTo(&direct, QPoint(0, 0)), QPoint(100, 41 + 10 + 30 * n)) << n;
        ++n;
    }
    QLineEdit* name = direct.Edit(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Alpha"));

    // setText emits textChanged but not textEdited, so this step also needs the editor to notice a
    // text set by code and not just keys.
    name->setText(QStringLiteral("Alpha, the first"));
    AfterThePause(direct);
    // Only the changed field gets quotes, as its comma would otherwise split it into two columns.
    // The other fields and rows come back as they were.
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("data.csv"))),
              QByteArray("Name,Text,Image\n\"Alpha, the first\",a,x.png\nBeta,b,y.png\n"));
    // In a label the comma is written as its character code, 44, between backslashes, since a
    // plain comma would separate parameters in a script line. Only the start is compared; the
    // second card's value follows the "|".
    EXPECT_TRUE(Label(*window, "[Name]").startsWith(QStringLiteral("Alpha\\44\\ the first|")))
        << Label(*window, "[Name]").toStdString();
    EXPECT_FALSE(direct.SaveIsPending());

    // The next card in the preview shows its row.
    direct.SetCurrentCard(2);
    EXPECT_EQ(name->text(), QStringLiteral("Beta"));
    // Unticking hides the editor and empties its list of edits, so a pointer taken earlier from
    // Edit() should not be used beyond this point.
    linked.DirectEditButton().setChecked(false);
    EXPECT_FALSE(direct.isVisible());
    EXPECT_TRUE(direct.Edits().isEmpty());
}

// The counterpart of the test above with auto build off: a changed edit is only marked as pending,
// and the file keeps its old bytes until SavePending() runs.
TEST_F(LinkedData, WithoutAutoBuildTheSaveWaitsForTheFocusToLeave)
{
    File(QStringLiteral("data.csv"), "Name\nAlpha\nBeta\n");
    auto window = Window();
    ValidateAndBuild(*window);
    ASSERT_FALSE(window->AutoBuildOn());
    TLinkedData& linked = Linked(*window);
    linked.DirectEditButton().setChecked(true);
    TfrmDirect& direct = linked.DirectWindow();
    QLineEdit* name = direct.Edit(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("Gamma"));
    EXPECT_TRUE(direct.SaveIsPending());
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("data.csv"))), QByteArray("Name\nAlpha\nBeta\n"));
    // Called directly in place of the focus change, which a test without a reliable keyboard focus
    // could not bring about.
    direct.SavePending();
    EXPECT_FALSE(direct.SaveIsPending());
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("data.csv"))), QByteArray("Name\nGamma\nBeta\n"));
    // The label has the new name although the test validates nothing itself, so SavePending() does
    // more than write the file: the deck reads it again.
    EXPECT_TRUE(Label(*window, "[Name]").startsWith(QStringLiteral("Gamma")));
}

// Keys typed into a widget, one key press per character.
void LinkedDataTyped(QWidget& widget, const QString& text)
{
    for (const QChar c : text) {
        // Qt's key codes for letters and digits equal their upper-case ASCII codes, so "o" is sent
        // as the key 0x4F with the text "o", and the edit inserts the text. The event goes
        // straight to the widget, which therefore needs no keyboard focus.
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
    }
}

// The cells of a workbook's sheet as the sheet editor reads them, a row as
// "a|b", number cells marked "#".
QStringList LinkedDataSheetRows(const QString& file, const QString& sheet)
{
    TWorkbookSheetEditor book;
    QString error;
    // A workbook that cannot be opened gives the error as its only row, so the caller's comparison
    // fails and prints the reason.
    if (!book.Open(file, sheet, error))
        return {error};
    QStringList rows;
    for (int r = 0; r < book.RowCount(); ++r) {
        QStringList cells;
        // The mark keeps a number apart from the same digits stored as text: a numeric 12 reads
        // "12#", a text cell "12".
        for (int c = 0; c < book.ColumnCount(); ++c)
            cells << book.Cell(r, c).Text + (book.Cell(r, c).Kind == TSheetCellKind::Number ? QStringLiteral("#") : QString());
        rows << cells.join(u'|');
    }
    return rows;
}

// The workbook form of the typing test, followed by a conflict: the file is replaced behind the
// editor's back and must survive both answers to the overwrite question.
TEST_F(LinkedData, TypingIntoAWorkbookLinkedCardSavesTheSheetAndRebuildsTheCard)
{
    const QString book = Path(QStringLiteral("data.xlsx"));
    auto cell = [](const char* text) { return XlsxCellOf(QString::fromUtf8(text)); };
    // XlsxCellOf stores digits such as "3" as a number cell, which the "#" in the rows read back
    // later relies on. The second sheet is there to show that saving one sheet keeps the other.
    ASSERT_TRUE(WriteXlsx(book, {TXlsxSheet{QStringLiteral("Cards"),
                                            {{cell("Name"), cell("Cost")}, {cell("Alpha"), cell("3")}, {cell("Beta"), cell("4")}}},
                                 TXlsxSheet{QStringLiteral("Notes"), {{cell("x")}}}}));
    // The LINK names no sheet, so the cards come from the first one. Both columns are drawn, each
    // in its half of the card.
    auto window = Window("LINK = data.xlsx\nCARDSIZE=2,3\nDPI=30\nFONT=Arial,8,,#000000\nTEXT=,[Name],0,0,100%,50%\n"
                         "TEXT=,[Cost],0,50%,100%,50%\n");
    TfrmDirect& direct = ShowDirectWithAutoBuild(*window);
    ASSERT_TRUE(direct.isVisible());
    EXPECT_EQ(direct.windowTitle(), QStringLiteral("Edit <data.xlsx>"));
    QLineEdit* name = direct.Edit(QStringLiteral("Name"));
    QLineEdit* cost = direct.Edit(QStringLiteral("Cost"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Alpha"));

    // The typing's pause saves the sheet and builds the card again.
    name->selectAll();
    LinkedDataTyped(*name, QStringLiteral("Omega"));
    AfterThePause(direct);
    EXPECT_TRUE(Label(*window, "[Name]").startsWith(QStringLiteral("Omega|Beta"))) << Label(*window, "[Name]").toStdString();
    cost->selectAll();
    LinkedDataTyped(*cost, QStringLiteral("12"));
    AfterThePause(direct);
    EXPECT_TRUE(Label(*window, "[Cost]").startsWith(QStringLiteral("12|4"))) << Label(*window, "[Cost]").toStdString();
    EXPECT_FALSE(direct.SaveIsPending());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    // The cost stays a number; the other sheet is untouched.
    EXPECT_EQ(LinkedDataSheetRows(book, QStringLiteral("Cards")),
              (QStringList{QStringLiteral("Name|Cost"), QStringLiteral("Omega|12#"), QStringLiteral("Beta|4#")}));
    EXPECT_EQ(LinkedDataSheetRows(book, QStringLiteral("Notes")), QStringList{QStringLiteral("x")});

    // "Add card" puts a copy of the card's row after it.
    direct.AddCardButton().click();
    // Row 0 is the header and row 1 the card being edited, so the copy is expected at index 2,
    // before Beta. value() gives an empty string instead of failing if the row is missing.
    EXPECT_EQ(LinkedDataSheetRows(book, QStringLiteral("Cards")).value(2), QStringLiteral("Omega|12#"));
    // The two cards and the copy: the deck has already been validated again when the click
    // returns, with no pause to wait for.
    EXPECT_EQ(window->Session().Deck().Script().CardCount, 3);

    // Another program writes the workbook: the editor asks before writing
    // over it, and leaves it alone on No.
    ASSERT_TRUE(WriteXlsx(book, {TXlsxSheet{QStringLiteral("Cards"), {{cell("Name")}, {cell("Theirs")}}}}));
    // Kept as bytes, so that any rewrite by the editor shows up, even one that would leave the
    // same cells.
    const QByteArray theirs = ReadTestFile(book);
    yes = false;
    // One key is enough to start a pause and a save attempt. The edit still holds the text from
    // before the file was replaced.
    LinkedDataTyped(*name, QStringLiteral("!"));
    AfterThePause(direct);
    EXPECT_TRUE(asked.value(0).contains(QStringLiteral("changed by another program"))) << asked.join(u'|').toStdString();
    EXPECT_EQ(ReadTestFile(book), theirs);
    // A No does not discard the typing: it stays pending, and the next key leads to another
    // attempt.
    EXPECT_TRUE(direct.SaveIsPending());
    // On Yes the sheet is still not merged into rows it no longer has.
    yes = true;
    LinkedDataTyped(*name, QStringLiteral("!"));
    AfterThePause(direct);
    // The replaced sheet has one data row where the editor knew three. Consent to overwrite does
    // not settle which row the card belongs to, so the file stays as it is and a message says why.
    EXPECT_EQ(ReadTestFile(book), theirs);
    EXPECT_TRUE(messages.join(u'|').contains(QStringLiteral("another program changed it"))) << messages.join(u'|').toStdString();
}

// Adding or deleting a card would move rows, which the editor refuses for a sheet with formulas.
// One formula cell, in a row other than the header, is enough.
TEST_F(LinkedData, RowsOfAWorkbookSheetWithFormulasStayWithAMessage)
{
    const QString book = Path(QStringLiteral("data.xlsx"));
    // The cell holds both the result, 7, and the formula that gives it, 3+4. It is the formula,
    // not the value, that blocks the row changes.
    TXlsxCell total{QStringLiteral("7"), true, false};
    total.Formula = QStringLiteral("3+4");
    ASSERT_TRUE(WriteXlsx(book, {TXlsxSheet{QStringLiteral("Cards"),
                                            {{XlsxCellOf(QStringLiteral("Name")), XlsxCellOf(QStringLiteral("Total"))},
                                             {XlsxCellOf(QStringLiteral("Alpha")), total},
                                             {XlsxCellOf(QStringLiteral("Beta")), XlsxCellOf(QStringLiteral("2"))}}}}));
    const QByteArray before = ReadTestFile(book);
    auto window = Window("LINK = data.xlsx\nCARDSIZE=2,3\nDPI=30\nFONT=Arial,8,,#000000\nTEXT=,[Name],0,0,100%,100%\n");
    TfrmDirect& direct = ShowDirectWithAutoBuild(*window);
    ASSERT_TRUE(direct.isVisible());
    direct.AddCardButton().click();
    direct.DeleteCardButton().click();
    // One message for each button. The size is asserted because the loop below would pass without
    // checking anything on an empty list.
    ASSERT_EQ(messages.size(), 2);
    for (const QString& message : messages) {
        EXPECT_TRUE(message.contains(book)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("formulas"))) << message.toStdString();
    }
    // The refusal comes before "Are you sure?", so the user is not asked to confirm something that
    // will not happen.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(ReadTestFile(book), before);
}

// With LINKMULTI a row stands for several cards, so card numbers and row numbers differ. Copies of
// 2, 1 and 3 give cards 1 and 2 to a, card 3 to b and cards 4 to 6 to c.
TEST_F(LinkedData, DirectEditorCaptionCardsAndButtons)
{
    File(QStringLiteral("data.csv"), "Name,Copies,Text\na,2,x\nb,1,y\nc,3,z\n");
    auto window = Window("LINKMULTI = Copies\n" + kLinkedDeck);
    ValidateAndBuild(*window);
    TLinkedData& linked = Linked(*window);
    linked.DirectEditButton().setChecked(true);
    TfrmDirect& direct = linked.DirectWindow();
    ASSERT_TRUE(direct.isVisible()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(direct.windowTitle().endsWith(QStringLiteral("(LINKMULTI=COPIES)"))) << direct.windowTitle().toStdString();
    // The count column has no edit of its own; its value changes through the add and delete
    // buttons. The caption shows the column name in capitals, however the script writes it.
    EXPECT_EQ(direct.Edit(QStringLiteral("Copies")), nullptr);
    direct.SetCurrentCard(4);
    EXPECT_EQ(direct.Edit(QStringLiteral("Name"))->text(), QStringLiteral("c"));

    // "Add card" on card 2 raises the first row's count (saved at once with
    // auto build on).
    window->Action(QStringLiteral("actAutoBuild"))->trigger();
    // Card 2 is the second copy of row a, so its count goes from 2 to 3 and no row is added. From
    // then on a has cards 1 to 3, b card 4 and c cards 5 to 7.
    direct.SetCurrentCard(2);
    direct.AddCardButton().click();
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("data.csv"))), QByteArray("Name,Copies,Text\na,3,x\nb,1,y\nc,3,z\n"));
    // "Delete card" on card 4 (row 2, one copy) asks, then removes the row.
    direct.SetCurrentCard(4);
    direct.DeleteCardButton().click();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Are you sure?")});
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("data.csv"))), QByteArray("Name,Copies,Text\na,3,x\nc,3,z\n"));
    // With b gone, c moves up to cards 4 to 6. The editor stays on card 4 and must show the row
    // now behind that number.
    EXPECT_EQ(direct.Edit(QStringLiteral("Name"))->text(), QStringLiteral("c"));

    // The buttons share the width; the window is on top.
    direct.resize(350, 250);
    EXPECT_EQ(direct.AddCardButton().x(), 10);
    // The width of 350 loses three gaps of 10, which leaves 160 for each button: the first spans
    // 10 to 170, the second 180 to 340.
    EXPECT_EQ(direct.DeleteCardButton().x(), 20 + (350 - 30) / 2);
    EXPECT_EQ(direct.AddCardButton().width(), (350 - 30) / 2);
    EXPECT_TRUE(direct.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(LinkedData, CtrlWheelNudgesNumbersAndDoubleClickTakesAPicture)
{
    File(QStringLiteral("data.csv"), "Name,Power,Image\nAlpha,7%,x.png\n");
    auto window = Window();
    ValidateAndBuild(*window);
    TLinkedData& linked = Linked(*window);
    linked.DirectEditButton().setChecked(true);
    TfrmDirect& direct = linked.DirectWindow();
    QLineEdit* power = direct.Edit(QStringLiteral("Power"));
    ASSERT_NE(power, nullptr);
    // WheelMessage is not told which edit to change; the focus decides. That is why the test gives
    // up below when the platform grants none.
    power->setFocus();
    QApplication::setActiveWindow(&direct);
    if (QApplication::focusWidget() != power)
        GTEST_SKIP() << "no keyboard focus on this platform";
    // 120 is the wheel delta of one notch. The number goes up by one and the percent sign after it
    // is kept.
    EXPECT_TRUE(direct.WheelMessage(120, Qt::ControlModifier));
    EXPECT_EQ(power->text(), QStringLiteral("8%"));
    // Two notches down in a single message still lower the value by one, from 8% to 7%: the
    // direction counts, not the size of the delta.
    direct.WheelMessage(-240, Qt::ControlModifier);
    EXPECT_EQ(power->text(), QStringLiteral("7%"));
    // Not a number: nothing changes.
    QLineEdit* name = direct.Edit(QStringLiteral("Name"));
    name->setFocus();
    direct.WheelMessage(120, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QStringLiteral("Alpha"));

    // A picture in the script's folder is written without its folder.
    QLineEdit* image = direct.Edit(QStringLiteral("Image"));
    // Stands in for the file dialog. The path lies in a subfolder of the script's folder and stays
    // whole; only a picture directly beside the script is cut down to its name, as the second
    // choice shows. Neither picture exists on disk, so the name is taken without looking for the
    // file.
    direct.ChoosePicture = [this](const QString&) { return Path(QStringLiteral("art/y.png")); };
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(image, &click);
    EXPECT_EQ(image->text(), Path(QStringLiteral("art/y.png")));
    direct.ChoosePicture = [this](const QString&) { return Path(QStringLiteral("y.png")); };
    QApplication::sendEvent(image, &click);
    EXPECT_EQ(image->text(), QStringLiteral("y.png"));
}

TEST_F(LinkedData, EditButtonRefusals)
{
    auto window = Window("CARDS=2\nCARDSIZE=2,3\nDPI=30\n");
    TLinkedData& linked = Linked(*window);
    // Valid, but nothing linked.
    linked.DirectEditButton().setChecked(true);
    // The button unticks itself after the refusal, so its state keeps matching the hidden editor.
    EXPECT_FALSE(linked.DirectEditButton().isChecked());
    EXPECT_EQ(messages.value(0), QStringLiteral("No link file in current script"));
    EXPECT_FALSE(linked.DirectWindow().isVisible());
}

TEST_F(LinkedData, LinksMenuHasOneItemPerFileWithSeparatorAndFields)
{
    File(QStringLiteral("a.csv"), "n\n1\n");
    // Each line tests one rule. A commented LINK and one whose name is a label give no item; a
    // repeated file gives one item, with the separator and fields of its first LINK; a sheet name
    // after "!" is left out of the caption. Only a.csv exists, so the menu does not check the
    // files.
    auto window = Window("; LINK = hidden.csv\nLINK = a.csv, n, v\nLINKSEP = ;\nLINK = b.txt\nLINK = a.csv\n"
                         "LINK = [file]\nLINK = book.xlsx!Sheet2, x\nLINK = 1AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcdefg\n");
    TLinkedData& linked = Linked(*window);
    ASSERT_TRUE(linked.FillLinksMenu());
    QStringList captions;
    QStringList hints;
    for (QAction* action : linked.LinksMenu().actions()) {
        captions << action->text();
        hints << action->statusTip();
    }
    EXPECT_EQ(captions, (QStringList{"a.csv", "b.txt", "book.xlsx", "1AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcdefg"}));
    // The hint carries the separator and the field names to OpenLink. A comma as separator is put
    // in quotes to tell it from the commas between the fields: "," with n and v. After LINKSEP the
    // semicolon needs none. The on-line sheet has neither, so its hint is empty.
    EXPECT_EQ(hints, (QStringList{"\",\",n,v", ";", ";,x", ""}));

    // Choosing: a missing file is named; an on-line sheet opens its page.
    QList<QUrl> opened;
    // Replaced so that no browser starts; the address asked for is recorded instead.
    linked.OpenUrl = [&opened](const QUrl& url) { opened << url; };
    QStringList editors;
    linked.OpenLinkEditor = [&editors](const QString& file, QChar separator, const QStringList& fields, bool) {
        // File name, separator and fields run together: a.csv, a comma and "n+v" give "a.csv,n+v",
        // which shows that the hint was taken apart again correctly.
        editors << QFileInfo(file).fileName() + separator + fields.join(u'+');
    };
    linked.OpenLink(QStringLiteral("b.txt"), QStringLiteral(";"));
    EXPECT_EQ(messages.value(0), QStringLiteral("Link file <") + Path(QStringLiteral("b.txt")) + QStringLiteral("> not found"));
    linked.OpenLink(QStringLiteral("a.csv"), QStringLiteral("\",\",n,v"));
    EXPECT_EQ(editors, QStringList{QStringLiteral("a.csv,n+v")});
    linked.OpenLink(QStringLiteral("1AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcdefg"), QString());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toString().contains(QStringLiteral("1AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcdefg")));

    // The menu follows the text in the editor as it stands, neither saved nor validated. With no
    // link left FillLinksMenu returns false, which tells the caller that there is no menu to show.
    window->SetEditorText(QStringLiteral("CARDS=1\n"));
    messages.clear();
    EXPECT_FALSE(linked.FillLinksMenu());
    EXPECT_EQ(messages, QStringList{QStringLiteral("No link file in current script")});
}

// A linked text file chosen in the menu opens in the window's link editor.
TEST_F(LinkedData, ATextFileChosenInTheMenuOpensInTheLinkEditor)
{
    File(QStringLiteral("data.csv"), "Name\nAlpha\nBeta\n");
    auto window = Window();
    TLinkedData& linked = Linked(*window);
    ASSERT_TRUE(linked.FillLinksMenu());
    // The editor window is created at the first use, so finding none here makes the later find
    // proof that OpenLink made it. OpenLinkEditor keeps its default in this test.
    EXPECT_EQ(window->findChild<TfrmEditLink*>(), nullptr);
    linked.OpenLink(QStringLiteral("data.csv"), QString());
    auto* editor = window->findChild<TfrmEditLink*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(LinkedData, LinkBoxesReachTheLinkPassAndClearTheValidation)
{
    File(QStringLiteral("data.csv"), "Name\nAlpha\nBeta\n");
    auto window = Window();
    window->Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_EQ(Label(*window, "[Name]"), QStringLiteral("Alpha|Beta"));
    auto* first = window->findChild<QCheckBox*>(QStringLiteral("chkTestLink"));
    auto* names = window->findChild<QCheckBox*>(QStringLiteral("chkTestLinkDis"));
    ASSERT_TRUE(first && names);
    EXPECT_EQ(first->text(), QStringLiteral("Link first"));
    EXPECT_EQ(names->text(), QStringLiteral("Link dis."));
    first->click();
    // Ticking a box changes what a LINK would read, so the earlier validation no longer holds and
    // building is barred until the next one.
    EXPECT_FALSE(window->Action(QStringLiteral("actBuild"))->isEnabled());
    window->Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_EQ(Label(*window, "[Name]"), QStringLiteral("Alpha"));
    // Unticked again before the other box is tried, so that the last result comes from that box
    // alone: the label then gives the column's name instead of its cells.
    first->click();
    names->click();
    window->Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_EQ(Label(*window, "[Name]"), QStringLiteral("Name"));
}

// Validating records the linked data as a version whenever it has changed. The test makes versions
// 0 (1, 2, 3) and 1 (1, 5, 6), ticks, compares and exports them; the indexes in each step depend
// on those before.
TEST_F(LinkedData, VersionsListedActivatedDifferencedAndExported)
{
    File(QStringLiteral("data.csv"), "Name,Power\nAlpha,1\nBeta,2\nGamma,3\n");
    auto window = Window();
    TLinkedData& linked = Linked(*window);
    window->Action(QStringLiteral("actValidate"))->trigger();
    File(QStringLiteral("data.csv"), "Name,Power\nAlpha,1\nBeta,5\nGamma,6\n");
    window->Action(QStringLiteral("actValidate"))->trigger();
    QListWidget& list = linked.VersionList();
    ASSERT_EQ(list.count(), 2);
    // -1 means that no version is ticked and the labels come from the file.
    EXPECT_EQ(linked.ActiveVersion(), -1);

    // Ticking one unticks the other; the ticked one feeds the LINK pass.
    list.item(0)->setCheckState(Qt::Checked);
    // The second tick has to clear the first one, as only one version can feed the labels.
    list.item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(linked.ActiveVersion(), 1);
    linked.CheckVersion(0);
    window->Action(QStringLiteral("actValidate"))->trigger();
    // data.csv holds 1, 5 and 6 by now, so these values can only come from the ticked version 0.
    // Reading them adds no new version, as the count below shows.
    EXPECT_EQ(Label(*window, "[Power]"), QStringLiteral("1|2|3"));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(linked.ActiveVersion(), 0) << "validating keeps the tick";

    // The refusals of Create difference.
    linked.SetRememberedVersion(-1);
    // The actions work on the remembered version, not on the ticked one. -1 remembers none; 0 is
    // the active version itself, and comparing it with itself is refused as well.
    linked.actVersionDiffExecute();
    linked.SetRememberedVersion(0);
    linked.actVersionDiffExecute();
    EXPECT_EQ(messages, (QStringList{"You must select a version.",
                                     "You must select a different version than the active one."}));
    // Version 1 against the active version 0: positions 2 and 3 changed.
    linked.SetRememberedVersion(1);
    linked.actVersionDiffExecute();
    ASSERT_EQ(list.count(), 3);
    // The difference is kept by whole rows: the names Beta and Gamma did not change but come along
    // with their new powers. The values are those of the remembered version 1. The result is
    // itself a version, at index 2.
    EXPECT_EQ(window->Session().Deck().Script().Versions[2].File, QStringLiteral("[Name]=Beta|Gamma\n[Power]=5|6"));

    // Exported beside the script under the version's stamp.
    linked.SetRememberedVersion(2);
    linked.actVersionExportExecute();
    const QString stamp = list.item(2)->text();
    // A colon is not allowed in Windows file names, nor in Excel sheet names, so the time in the
    // stamp gets underscores in both. The stamp is copied first because replace() changes the
    // string it is called on.
    const QString file = Path(QStringLiteral("deck_") + QString(stamp).replace(u':', u'_') + QStringLiteral(".xlsx"));
    EXPECT_EQ(messages.last(), QStringLiteral("Exported spreadsheet: ") + file);
    QList<TXlsxSheet> sheets;
    QString error;
    ASSERT_TRUE(ReadWorkbookSheets(file, sheets, error)) << error.toStdString();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].Name, QString(stamp).replace(u':', u'_'));
    // A header and the two changed rows; Alpha, equal in both versions, is not exported.
    ASSERT_EQ(sheets[0].Rows.size(), 3);
    EXPECT_EQ(sheets[0].Rows[1][0].Text, QStringLiteral("Beta"));
    EXPECT_EQ(sheets[0].Rows[2][1].Text, QStringLiteral("6"));
    // Again: the overwrite question, answered No, leaves it.
    yes = false;
    messages.clear();
    linked.actVersionExportExecute();
    EXPECT_EQ(asked.last(), QStringLiteral("Spreadsheet already exists, do you want to overwrite it?"));
    // The list was cleared just before, so an empty one proves that no second export was reported
    // after the No.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LinkedData, DifferencesFromSavedGoToTheLog)
{
    auto window = Window("CARDS=1\nCARDSIZE=2,3\n");
    TLinkedData& linked = Linked(*window);
    const TLog& log = window->Log();
    // The log already has lines from opening the window, so only what follows this position is
    // compared.
    const qsizetype start = log.History().size();
    linked.actScriptDiffExecute();
    EXPECT_EQ(log.History().mid(start), (QStringList{"--------------------", "No differences."}));
    window->SetEditorText(QStringLiteral("cards=1\nCARDSIZE=3,3\nDPI=30\n"));
    const qsizetype next = log.History().size();
    linked.actScriptDiffExecute();
    // The case of "cards" does not count; with a line more, a changed line
    // is a removal and an insertion, from the end of the script.
    EXPECT_EQ(log.History().mid(next + 1),
              (QStringList{"Line \"CARDSIZE=2,3\" removed (2)", "Line \"DPI=30\" inserted (3)",
                           "Line \"CARDSIZE=3,3\" inserted (2)"}));

    // The new tab becomes the current one and has no saved file to compare with, so the action
    // ends with a message and no log lines.
    window->AddTab();
    messages.clear();
    linked.actScriptDiffExecute();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Current script not saved.")});
}

TEST_F(LinkedData, IncludeOpenOpenAllAndCreate)
{
    File(QStringLiteral("parts.qlr"), "CARDSIZE=2,3\n");
    auto window = Window("CARDS=1\n  include = parts.qlr \nDPI=30\nLINE3\nLINE4\nLINE5\n");
    TLinkedData& linked = Linked(*window);
    window->Editor().setCursorPosition(1, 0);
    // Opens the script in a new tab that becomes the current one, hence the return to the first
    // tab before each later action, which works on the current tab.
    linked.actIncludeOpenExecute();
    ASSERT_EQ(window->TabCount(), 2);
    EXPECT_EQ(window->Session().Deck().Script().FileName, QStringLiteral("parts.qlr"));

    // Open all, from the first tab: the one included script.
    window->TabWidget().setCurrentIndex(0);
    linked.actIncludeOpenAllExecute();
    // The script is already open in the second tab; opening all gives it another tab and does not
    // reuse that one.
    ASSERT_EQ(window->TabCount(), 3);
    EXPECT_EQ(QFileInfo(window->Session().Deck().Script().FileName).fileName(), QStringLiteral("parts.qlr"));

    window->TabWidget().setCurrentIndex(0);
    window->Editor().setCursorPosition(2, 0);
    linked.actIncludeOpenExecute();
    EXPECT_EQ(messages.last(), QStringLiteral("Not an INCLUDE line."));

    // Create script from lines 4 to 6 (without the last line break).
    linked.actIncludeCreateExecute();
    EXPECT_EQ(messages.last(), QStringLiteral("Select the lines to transform into a separate script."));
    const QString created = Path(QStringLiteral("made part.qlr"));
    linked.SaveScriptName = [&created](const QString&) { return created; };
    window->Editor().setSelection(3, 0, 5, 5);
    linked.actIncludeCreateExecute();
    EXPECT_EQ(ReadTestFile(created), QByteArray("LINE3\nLINE4\nLINE5\n"));
    // The selected lines give way to one INCLUDE line, its name in quotes since it contains a
    // space. A single undo below brings LINE3 back, so the replacement is one step for the user.
    EXPECT_EQ(window->Editor().text(3).trimmed(), QStringLiteral("INCLUDE=\"") + created + QLatin1Char('"'));
    window->Editor().undo();
    EXPECT_EQ(window->Editor().text(3).trimmed(), QStringLiteral("LINE3"));
}

TEST_F(LinkedData, ModuleEntryPointsAndInsertions)
{
    auto window = Window("CARDS=1\n");
    messages.clear();
    // "Sim" shows the simulator; the uploads wait for a built deck.
    window->findChild<QPushButton*>(QStringLiteral("btnSim"))->click();
    EXPECT_TRUE(messages.isEmpty());
    auto* simulator = window->findChild<QWidget*>(QStringLiteral("frmSimulator"));
    ASSERT_NE(simulator, nullptr);
    EXPECT_TRUE(simulator->isVisible());
    simulator->hide();
    // This window never validated or built its script, so both uploads must be disabled.
    for (const char* name : {"actModTGC", "actModTTS"})
        EXPECT_FALSE(window->Action(QLatin1String(name))->isEnabled()) << name;
    // The table is here: its button opens it on the script.
    window->findChild<QPushButton*>(QStringLiteral("btnTable"))->click();
    EXPECT_TRUE(messages.isEmpty());
    TfrmTable* table = TableWindowOf(CurrentHost());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    // The addresses are compared: the table has to work on the window's own session and not on a
    // copy of it.
    EXPECT_EQ(table->Session(), &window->Session().Table());
    table->close();
    window->show();
    window->findChild<QPushButton*>(QStringLiteral("btnExport"))->click();
    auto* exports = window->findChild<QMenu*>(QStringLiteral("popExport"));
    ASSERT_NE(exports, nullptr);
    // The click returns with the menu still open, so its items can be read and the test closes it
    // itself.
    EXPECT_TRUE(exports->isVisible());
    QStringList items;
    for (QAction* item : exports->actions())
        items << item->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Screentop"), QStringLiteral("Tabletop Simulator")}));
    exports->close();
    EXPECT_EQ(window->Action(QStringLiteral("actVisual"))->shortcut().toString(), QStringLiteral("F4"));
    EXPECT_EQ(window->Action(QStringLiteral("actTileWindows"))->shortcut().toString(), QStringLiteral("Ctrl+T"));
    EXPECT_EQ(window->Action(QStringLiteral("actScriptList"))->shortcut().toString(), QStringLiteral("Alt+L"));

    // A missing PDF gives no lines; the object frames of no card neither.
    Linked(*window).OpenPdfName = [](const QString&) { return QString(); };
    window->Action(QStringLiteral("actReadPDFModY"))->trigger();
    window->Action(QStringLiteral("actObjectFrames"))->trigger();
    EXPECT_EQ(window->EditorText(), QStringLiteral("CARDS=1\n"));
}

// The editor itself opens for a block it can edit (tests/app/VisualEditorTest.cpp).
TEST_F(LinkedData, VisualEditorGuards)
{
    // Two blocks the visual editor turns down: one with a CALC call inside, one that uses a frame
    // defined above the VISUAL line.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"CARDS=1\nCARDSIZE=2,3\nVISUAL=\nTEXT=,CALC(1+2),0,0,1,1\nENDVISUAL\n",
         "This feature is not supported if inline functions are present"},
        {"CARDS=1\nCARDSIZE=2,3\n<box>=0,0,1,1\nVISUAL=\nRECTANGLE=,<box>,#000000\nENDVISUAL\n",
         "Frames used in visual editor must be defined between visual structure keywords"},
    };
    for (const auto& c : cases) {
        auto window = Window(c.script);
        messages.clear();
        window->Editor().setCursorPosition(3, 0);
        window->Action(QStringLiteral("actVisual"))->trigger();
        // With no message at all the index is -1, for which value() gives an empty string; last()
        // must not be called on an empty list.
        EXPECT_EQ(messages.value(messages.size() - 1), QLatin1String(c.message)) << c.script;
    }
}

// Guards against a build in the middle of typing that takes the focus, refills the edit or writes
// the file for each key.
TEST_F(LinkedData, TypingWithAutoBuildKeepsTheKeysInOrderAndWritesTheFileOncePerPause)
{
    File(QStringLiteral("data.csv"), "Name,Text\nAlpha,a\nBeta,b\n");
    auto window = Window();
    TfrmDirect& direct = ShowDirectWithAutoBuild(*window);
    QLineEdit* name = direct.Edit(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr);
    direct.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&direct));
    name->setFocus();
    name->selectAll();
    const QByteArray before = ReadTestFile(Path(QStringLiteral("data.csv")));
    const int versions = Linked(*window).VersionList().count();
    // A long pause while typing; the card is built between the keys (as the
    // window's own timers may do).
    direct.SetEditPause(60000);
    for (const QChar c : QStringLiteral("Ember Draught")) {
        // Each key goes to whatever has the focus at that moment. If a build moved it, the
        // following letters would land elsewhere and the finished text would be incomplete.
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        window->Action(QStringLiteral("actBuildCard"))->trigger();
        ASSERT_EQ(ReadTestFile(Path(QStringLiteral("data.csv"))), before) << "written at the key " << c.toLatin1();
    }
    EXPECT_EQ(name->text(), QStringLiteral("Ember Draught"));
    EXPECT_TRUE(direct.SaveIsPending());
    // The pause over: written once, built, and the keyboard still there.
    direct.SetEditPause(10);
    // The pause was running at 60 seconds and this wait lasts ten at most, so the shorter pause
    // must also apply to typing that is already waiting.
    AfterThePause(direct);
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("data.csv"))), QByteArray("Name,Text\nEmber Draught,a\nBeta,b\n"));
    EXPECT_TRUE(Label(*window, "[Name]").startsWith(QStringLiteral("Ember Draught|Beta"))) << Label(*window, "[Name]").toStdString();
    // Thirteen keys may add one version at most; more would mean that states in between had been
    // saved and read.
    EXPECT_LE(Linked(*window).VersionList().count(), versions + 1);
    EXPECT_EQ(QApplication::focusWidget(), name);
    QTest::keyClick(name, Qt::Key_S);
    // The letter is added at the end, so the rebuild left neither a selection that the key would
    // replace nor a moved cursor.
    EXPECT_EQ(name->text(), QStringLiteral("Ember Draughts"));
    // Closing the window saves what the pause has not saved yet.
    Linked(*window).DirectEditButton().setChecked(false);
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("data.csv"))), QByteArray("Name,Text\nEmber Draughts,a\nBeta,b\n"));
}

// With the main window filling the screen there is no space beside it, so the editor has to be
// moved back inside instead of opening past the right edge.
TEST_F(LinkedData, TheDirectEditorOpensOnTheScreen)
{
    File(QStringLiteral("data.csv"), "Name\nAlpha\n");
    auto window = Window();
    ValidateAndBuild(*window);
    const QRect area = window->screen()->availableGeometry();
    // The main window takes the whole screen: no room on its right.
    window->setGeometry(area);
    Linked(*window).DirectEditButton().setChecked(true);
    const TfrmDirect& direct = Linked(*window).DirectWindow();
    ASSERT_TRUE(direct.isVisible());
    // The frame geometry includes the title bar, which has to be on the screen as well for the
    // user to move the window.
    EXPECT_TRUE(area.contains(direct.frameGeometry())) << direct.frameGeometry().x() << "," << direct.frameGeometry().right();
}

// Filters, sorting and several files make the card number differ from the row number. Each case
// types into one card and checks that just its source row changed.
TEST_F(LinkedData, TheDirectEditorWritesTheRowThatMadeTheCardShown)
{
    const QString book = Path(QStringLiteral("data.xlsx"));
    const QString csv = Path(QStringLiteral("data.csv"));
    const auto cell = [](const char* text) { return XlsxCellOf(QString::fromUtf8(text)); };
    const auto sheetRows = [&] {
        return LinkedDataSheetRows(book, QStringLiteral("Cards"));
    };
    const QByteArray rest = "CARDSIZE=2,3\nDPI=30\nFONT=Arial,8,,#000000\nTEXT=,[Name],0,0,100%,100%\n";
    // Power > 2 leaves Gamma and Delta, so card 2 is Delta, the fourth data row. Sorted downwards
    // by Power, Delta is card 1. Sorted by name with Power < 4, card 3 is Gamma. In the last case
    // card 1 is Owl from other.csv, so data.csv must stay as it is.
    const struct {
        const char* Lines;   // what goes before the deck's lines
        bool Workbook;
        int Card;            // the card shown and typed into
        const char* Typed;
        QStringList Rows;    // the file read back
        bool Written;
    } cases[] = {
        // Four rows: Alpha 1, Beta 2, Gamma 3, Delta 4.
        {"LINKFILTER = Power > 2\nLINK = data.xlsx!Cards\n", true, 2, "Zed",
         {"Name|Power", "Alpha|1#", "Beta|2#", "Gamma|3#", "Zed|4#"}, true},
        {"LINKSORT = Power, DN\nLINK = data.xlsx!Cards\n", true, 1, "Top",
         {"Name|Power", "Alpha|1#", "Beta|2#", "Gamma|3#", "Top|4#"}, true},
        {"LINKSORT = Name\nLINKFILTER = Power < 4\nLINK = data.xlsx!Cards\n", true, 3, "Last",
         {"Name|Power", "Alpha|1#", "Beta|2#", "Last|3#", "Delta|4#"}, true},
        // The LINK line's own field names, which the file's first row does
        // not hold: every row is data, the first one too.
        {"LINK = headless.csv, Name, Power\n", false, 1, "First", {"First,1", "Beta,2"}, true},
        // A card of another file of the LINK line: no row of this one.
        {"LINK = \"other.csv|data.csv\"\n", false, 1, "Nothing",
         {"Name,Power", "Alpha,1", "Beta,2", "Gamma,3", "Delta,4"}, false},
    };
    // The files are written anew for each case, since the case before has changed one of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines);
        ASSERT_TRUE(WriteXlsx(book, {TXlsxSheet{QStringLiteral("Cards"),
                                                {{cell("Name"), cell("Power")}, {cell("Alpha"), cell("1")},
                                                 {cell("Beta"), cell("2")}, {cell("Gamma"), cell("3")},
                                                 {cell("Delta"), cell("4")}}}}));
        File(QStringLiteral("data.csv"), "Name,Power\nAlpha,1\nBeta,2\nGamma,3\nDelta,4\n");
        File(QStringLiteral("other.csv"), "Name,Power\nOwl,9\n");
        File(QStringLiteral("headless.csv"), "Alpha,1\nBeta,2\n");
        messages.clear();
        auto window = Window(QByteArray(c.Lines) + rest);
        TfrmDirect& direct = ShowDirectWithAutoBuild(*window);
        ASSERT_TRUE(direct.isVisible()) << messages.join(u'|').toStdString();
        // The card is chosen in the main window, not in the editor, so this also checks that the
        // editor follows the preview.
        window->ShowCard(c.Card);
        ASSERT_EQ(direct.CurrentCard(), c.Card);
        QLineEdit* name = direct.Edits().value(0);
        ASSERT_NE(name, nullptr);
        if (c.Written) {
            EXPECT_TRUE(direct.Note().isEmpty());
            // The edit shows what the card shows.
            EXPECT_TRUE(Label(*window, "[Name]").split(u'|').value(c.Card - 1) == name->text()) << name->text().toStdString();
            name->selectAll();
            LinkedDataTyped(*name, QString::fromLatin1(c.Typed));
            AfterThePause(direct);
            // Cards count from 1, the parts from 0. The new names keep the card in its place:
            // "Last" still sorts after Alpha and Beta, so it is card 3 again after the rebuild.
            EXPECT_EQ(Label(*window, "[Name]").split(u'|').value(c.Card - 1), QLatin1String(c.Typed));
        } else {
            // The editor is open but cannot edit this card: a note is shown and the edit is
            // disabled, so nothing can be typed into a row of the wrong file.
            EXPECT_FALSE(direct.Note().isEmpty());
            EXPECT_FALSE(name->isEnabled());
        }
        const QString file = QByteArray(c.Lines).contains("headless") ? Path(QStringLiteral("headless.csv")) : csv;
        // Dropping empty parts removes the piece after the file's last line break. The csv rows
        // carry no "#" marks, as a text file has no cell kinds.
        const QStringList read = c.Workbook ? sheetRows()
                                             : QString::fromUtf8(ReadTestFile(file)).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(read, c.Rows);
        // Closes the editor while its window still exists and writes anything pending before the
        // next case replaces the files.
        Linked(*window).DirectEditButton().setChecked(false);
    }
}

} // namespace
