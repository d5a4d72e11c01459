// The link editors: a CSV file edited in the grid (rows switched off and
// on, columns added, deleted and renamed with their refusals) and saved for
// the LINK pass; a workbook sheet edited through the sheet editor; the main
// window saving open editors before it validates.
#include "app/TfrmMain.h"
#include "app/linkdata/LinkedData.h"
#include "shell/TLog.h"
#include "app/linkedit/LinkEditors.h"
#include "app/linkedit/TfrmEditADO.h"
#include "app/linkedit/TfrmEditLink.h"
#include "app/linkedit/TfrmEditLinkAdd.h"
#include "app/linkedit/TfrmEditLinkDel.h"
#include "deck/TDeck.h"
#include "images/PictureCache.h"
#include "labels/WorkbookFiles.h"
#include "labels/XlsxWriter.h"
#include "run/ScriptSession.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// What the editor asked of its host.
struct LinkEdHostLog {
    QStringList Messages;
    QStringList Questions;
    QStringList LogLines;
    // Card numbers in the order the editor asked for them; a repeated request is kept as a second
    // entry.
    QList<int> Ranges;
    int Validations = 0;
    int Builds = 0;
    int DeckMarks = 0;
    // The reply to each question, No until a test changes it.
    bool Answer = false;
    QString EditorRtf;

    // The callbacks hold a pointer to this object, so it must stay where it is and outlive each
    // editor given the host. Answer and EditorRtf are read when a callback runs, so a test can
    // change them after the editor has been made.
    TLinkEditorHost Host()
    {
        TLinkEditorHost host;
        host.Validate = [this] { ++Validations; };
        host.Build = [this] { ++Builds; };
        host.SetRange = [this](int card) { Ranges << card; };
        host.MarkDeckModified = [this] { ++DeckMarks; };
        host.AskYesNo = [this](const QString& q) {
            Questions << q;
            return Answer;
        };
        host.Message = [this](const QString& m) { Messages << m; };
        host.Log = [this](const QString& l) { LogLines << l; };
        host.EditorRtf = [this] { return EditorRtf; };
        return host;
    }
};

// Gives each test its own folder with a three-row CSV file and a recording host. Editors are made
// as locals of the tests, so they are gone before the fixture's Host and Dir.
class LinkEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data = Dir.filePath(QStringLiteral("data.csv"));
        ASSERT_TRUE(WriteTestFile(Data, "name,size\nAlpha,1\nBeta,2\nGamma,3\n"));
    }
    // Name and separator are set before LoadFile, which needs both to find and split the file. The
    // modified mark is cleared last, so that a later check of Modified sees just what the test
    // itself changed.
    std::unique_ptr<TfrmEditLink> OpenCsv()
    {
        auto editor = std::make_unique<TfrmEditLink>(Host.Host());
        editor->SetFileName(Data);
        editor->SetSeparator(QLatin1Char(','));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(editor->LoadFile());
        editor->SetModified(false);
        return editor;
    }
    QString DataText() const { return QString::fromUtf8(ReadTestFile(Data)); }

    ProgramFolderScope Program;
    QTemporaryDir Dir;
    QString Data;
    LinkEdHostLog Host;
};

// A row is switched off by a semicolon put before its line in the file, and each of these calls
// writes the file without a separate save. That is why the tests read the file after each call and
// find the editor unmodified.
TEST_F(LinkEditors, RowsSwitchedOffAndOnAreSavedAtOnce)
{
    auto editor = OpenCsv();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Edit link file"));
    EXPECT_EQ(editor->Grid().horizontalHeader()->defaultSectionSize(), 128);
    EXPECT_EQ(editor->CurrentRow(), 0);
    // Rows count from 0 and leave out the title line, so row 1 is Beta.
    editor->SetCurrentRow(1);
    editor->DisableRow();
    EXPECT_EQ(DataText(), QStringLiteral("name,size\nAlpha,1\n;Beta,2\nGamma,3\n"));
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(editor->CurrentRow(), 1);
    editor->EnableRow();
    EXPECT_EQ(DataText(), QStringLiteral("name,size\nAlpha,1\nBeta,2\nGamma,3\n"));
    editor->SetCurrentRow(2);
    // Gamma is current and keeps its line as it is; the other two rows get the semicolon, the
    // title line does not.
    editor->EnableOnlyCurrent();
    EXPECT_EQ(DataText(), QStringLiteral("name,size\n;Alpha,1\n;Beta,2\nGamma,3\n"));
    editor->EnableAllRows();
    EXPECT_EQ(DataText(), QStringLiteral("name,size\nAlpha,1\nBeta,2\nGamma,3\n"));
    editor->DisableAllRows();
    EXPECT_EQ(DataText(), QStringLiteral("name,size\n;Alpha,1\n;Beta,2\n;Gamma,3\n"));
}

// The two dialogs run through hooks that act on them directly, so nothing waits for a user. The
// steps build on one another: a column is added, another deleted, the added one renamed, and the
// file is saved once at the end.
TEST_F(LinkEditors, ColumnDialogsRefuseBadInputAndChangeTheTable)
{
    auto editor = OpenCsv();
    // The add dialog, answered as a user would: each bad answer refused.
    struct AddCase {
        const char16_t* name;
        int size;
        const char16_t* refusal;
    };
    // The first three answers are refused and must add no column; the fourth uses a name already
    // taken, which is accepted and made unique.
    const AddCase adds[] = {{u"", 4, u"The name is empty"},
                            {u"a b", 4, u"There is a space in the name"},
                            {u"size", 0, u"The size is zero"},
                            {u"size", 3, u""}};
    for (const AddCase& c : adds) {
        QStringList refusals;
        // Stands in for running the dialog: it fills the fields, presses Confirm and reports
        // whether the dialog took the answer. After a refusal Confirmed is false.
        editor->RunAddDialog = [&](TfrmEditLinkAdd& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Column parameters"));
            dialog.ShowRefusal = [&](const QString& text) { refusals << text; };
            dialog.NameEdit().setText(QString::fromUtf16(c.name));
            dialog.SizeEdit().setValue(c.size);
            dialog.btnConfirmClick();
            return dialog.Confirmed();
        };
        editor->Button(QStringLiteral("Add column"))->click();
        // value(0) gives an empty string when nothing was refused, which matches the empty text of
        // the last case.
        EXPECT_EQ(refusals.value(0), QString::fromUtf16(c.refusal));
    }
    // "size" existed: the new column is size1, its first cell the size in blanks.
    EXPECT_EQ(editor->Model().Grid().Fields,
              (QStringList{QStringLiteral("name"), QStringLiteral("size"), QStringLiteral("size1")}));
    // The size of 3 becomes three blanks, in the first row's cell.
    EXPECT_EQ(editor->Model().Grid().Rows[0][2], QStringLiteral("   "));
    EXPECT_TRUE(editor->Modified());
    EXPECT_GT(Host.DeckMarks, 0);

    // The choice dialog: nothing chosen is refused, then a column is chosen.
    QStringList refusals;
    // The first press comes with no column chosen and is refused. The second, with row 0 chosen,
    // deletes the column called name.
    editor->RunChoiceDialog = [&](TfrmEditLinkDel& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Delete column"));
        EXPECT_EQ(dialog.List().count(), 3);
        dialog.ShowRefusal = [&](const QString& text) { refusals << text; };
        dialog.btnOkClick();
        dialog.List().setCurrentRow(0);
        dialog.btnOkClick();
        return true;
    };
    editor->Button(QStringLiteral("Delete column"))->click();
    EXPECT_EQ(refusals, QStringList{QStringLiteral("You must choose a column")});
    editor->RunChoiceDialog = [](TfrmEditLinkDel& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename column"));
        // After the deletion the list holds size and size1, so index 1 is the column added above.
        dialog.List().setCurrentRow(1);
        dialog.btnOkClick();
        return true;
    };
    // The reply depends on the old name, so the rename works only if the editor passes size1.
    editor->AskNewName = [](const QString& old) { return old == u"size1" ? QStringLiteral("cost") : QString(); };
    editor->Button(QStringLiteral("Rename column"))->click();
    ASSERT_TRUE(editor->actSaveExecute());
    // Just the first row carries the three blanks; the new cells of the other rows are empty, so
    // their lines end in the comma.
    EXPECT_EQ(DataText(), QStringLiteral("size,cost\n1,   \n2,\n3,\n"));
    EXPECT_TRUE(Host.Messages.isEmpty()) << Host.Messages.join(u'\n').toStdString();
}

// Sorting changes the order shown, and that order decides both the card number and the order of
// the saved lines.
TEST_F(LinkEditors, QuotedCellsTitleClicksAndTheCurrentCard)
{
    ASSERT_TRUE(WriteTestFile(Data, "name,size\n\"a, b\",1\nC,2\nb,3\n"));
    auto editor = OpenCsv();
    EXPECT_EQ(editor->Model().Grid().Rows[0][0], QStringLiteral("a, b"));
    // A comma typed into a cell puts the cell in quotes.
    editor->View().setData(editor->View().index(1, 1), QStringLiteral("2,5"));
    EXPECT_TRUE(editor->Modified());
    // Title clicks: ascending, descending, ascending.
    const QString ab = QStringLiteral("a, b");
    const QString b = QStringLiteral("b");
    const QString c = QStringLiteral("C");
    // The order ignores case: by character code the upper case C would come before the small
    // letters.
    const QStringList orders[] = {{ab, b, c}, {c, b, ab}, {ab, b, c}};
    for (const QStringList& order : orders) {
        editor->SortByColumn(0);
        QStringList shown;
        for (int r = 0; r < 3; ++r)
            shown << editor->View().index(r, 0).data().toString();
        EXPECT_EQ(shown, order);
    }
    // The card of the current row is the row's number as shown.
    editor->SetCurrentRow(2);
    EXPECT_EQ(editor->Button(QStringLiteral("Set range curr."))->text(), QStringLiteral("Set range 3"));
    editor->SetRangeCurrent();
    editor->BuildCurrentCard();
    // Both calls ask for card 3, once each, while between them they validate once and build once.
    EXPECT_EQ(Host.Ranges, (QList<int>{3, 3}));
    EXPECT_EQ(Host.Validations, 1);
    EXPECT_EQ(Host.Builds, 1);
    // Saved in the order shown.
    ASSERT_TRUE(editor->actSaveExecute());
    // Quotes return around a, b and go around 2,5, because both contain the separator; the other
    // cells are written bare.
    EXPECT_EQ(DataText(), QStringLiteral("name,size\n\"a, b\",1\nb,3\nC,\"2,5\"\n"));
}

TEST_F(LinkEditors, AFileChangedElsewhereIsNotOverwrittenSilently)
{
    auto editor = OpenCsv();
    editor->View().setData(editor->View().index(0, 0), QStringLiteral("Changed"));
    ASSERT_TRUE(WriteTestFile(Data, "name,size\nOther,9,and more\n"));
    QFile(Data).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    // Answer is still No: the save reports failure, the other program's text stays on disk and the
    // edit stays pending in the editor. With Yes, the same call writes the editor's rows over it.
    EXPECT_FALSE(editor->actSaveExecute());
    EXPECT_EQ(Host.Questions.size(), 1);
    EXPECT_TRUE(Host.LogLines.value(0).contains(QStringLiteral("changed by another program")));
    EXPECT_TRUE(DataText().contains(QStringLiteral("Other")));
    EXPECT_TRUE(editor->Modified());
    Host.Answer = true;
    EXPECT_TRUE(editor->actSaveExecute());
    EXPECT_TRUE(DataText().contains(QStringLiteral("Changed")));
}

TEST_F(LinkEditors, RecordsInsertedAndDeletedAfterTheQuestion)
{
    auto editor = OpenCsv();
    editor->SetCurrentRow(1);
    // The new record goes in at the current row and becomes current itself, pushing Beta down to
    // row 2.
    editor->InsertRecord();
    EXPECT_EQ(editor->Model().rowCount(), 4);
    EXPECT_EQ(editor->CurrentRow(), 1);
    editor->DeleteRecord(); // answered No
    EXPECT_EQ(editor->Model().rowCount(), 4);
    Host.Answer = true;
    // Removes the record inserted above, which is still current; the pick list below then holds
    // the three original names and no blank one.
    editor->DeleteRecord();
    EXPECT_EQ(Host.Questions, (QStringList{QStringLiteral("Delete record?"), QStringLiteral("Delete record?")}));
    EXPECT_EQ(editor->Model().rowCount(), 3);
    editor->UpdateLists();
    EXPECT_EQ(editor->PickList(0), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
}

TEST_F(LinkEditors, RichTextCellsGoToTheOutsideEditor)
{
    auto editor = OpenCsv();
    editor->SetCurrentRow(0);
    // A path with nothing behind it must end in a message that names the path, before any program
    // is started.
    Host.EditorRtf = Dir.filePath(QStringLiteral("no-such-editor"));
    editor->RtfEditor();
    EXPECT_EQ(Host.Messages, QStringList{QStringLiteral("Editor RTF not found <") + Host.EditorRtf + QLatin1Char('>')});
    // A program that writes its file anew, started with the file as its argument.
    const QString program = Dir.filePath(QStringLiteral("rtf-editor"));
    // The script first checks that the file it was given holds the plain cell text wrapped as RTF,
    // rtf1{Alpha}, and stops with code 3 if not. It then writes new RTF with a line break before
    // the closing brace; the cell expected below has that break removed.
    ASSERT_TRUE(WriteTestFile(program, "#!/bin/sh\ngrep -q 'rtf1{Alpha}' \"$1\" || exit 3\nprintf '{\\\\rtf1 \\\\b Bold\\n}' > \"$1\"\n"));
    // Without the execute right for the owner the script could not be started as a program.
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Host.EditorRtf = program;
    editor->RtfEditor();
    // The result goes both into the grid's cell and into the memo that shows the current cell.
    EXPECT_EQ(editor->Model().Grid().Rows[0][0], QStringLiteral("{\\rtf1 \\b Bold}"));
    EXPECT_EQ(editor->Memo().toPlainText(), QStringLiteral("{\\rtf1 \\b Bold}"));
}

// Two sheets: "Cards" and "Sums", whose last cell is a formula.
QString LinkEdWorkbook(const QString& folder)
{
    auto text = [](const char* t) { return TXlsxCell{QString::fromUtf8(t), false, false}; };
    auto number = [](const char* t) { return TXlsxCell{QString::fromUtf8(t), true, false}; };
    // The formula cell also stores its value, 5, which is 2 + 3 from the two cells above it.
    TXlsxCell total{QStringLiteral("5"), true, false};
    total.Formula = QStringLiteral("SUM(A1:A2)");
    const QString file = folder + QStringLiteral("/cards.xlsx");
    const bool ok = WriteXlsx(file, {{QStringLiteral("Cards"), {{text("name"), text("count")}, {text("Orc"), number("1")}}},
                                     {QStringLiteral("Sums"), {{number("2")}, {number("3")}, {total}}}});
    return ok ? file : QString();
}

// Covers three openings: a sheet that can be edited, one whose formulas forbid new rows, and a
// name that is not in the workbook. What was saved is checked by reading the workbook again from
// disk, not from the editor's model.
TEST_F(LinkEditors, WorkbookSheetEditedAndSaved)
{
    const QString file = LinkEdWorkbook(Dir.path());
    TfrmEditADO editor(Host.Host());
    ASSERT_TRUE(editor.OpenSheet(file, QStringLiteral("Cards")));
    // The first row names the columns; the data rows are the cards.
    EXPECT_EQ(editor.Model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("count"));
    ASSERT_EQ(editor.Model().rowCount(), 1);
    editor.View().setData(editor.View().index(0, 0), QStringLiteral("Troll"));
    editor.SetCurrentRow(0);
    // The new row takes the place of the current one, so Imp at index 0 stands above Troll.
    editor.InsertRecord();
    editor.View().setData(editor.View().index(0, 0), QStringLiteral("Imp"));
    editor.View().setData(editor.View().index(0, 1), QStringLiteral("4"));
    EXPECT_TRUE(editor.Modified());
    ASSERT_TRUE(editor.actSaveExecute());
    QList<TXlsxSheet> sheets;
    QString error;
    ASSERT_TRUE(ReadWorkbookSheets(file, sheets, error));
    // The title row and two records.
    ASSERT_EQ(sheets[0].Rows.size(), 3);
    EXPECT_EQ(sheets[0].Rows[1][0].Text, QStringLiteral("Imp"));
    EXPECT_EQ(sheets[0].Rows[1][1].Text, QStringLiteral("4"));
    EXPECT_EQ(sheets[0].Rows[2][0].Text, QStringLiteral("Troll"));
    // Rows switched off mark their first cell, the title row stays.
    editor.DisableAllRows();
    ASSERT_TRUE(ReadWorkbookSheets(file, sheets, error));
    EXPECT_EQ(sheets[0].Rows[0][0].Text, QStringLiteral("name"));
    EXPECT_EQ(sheets[0].Rows[1][0].Text, QStringLiteral(";Imp"));
    EXPECT_EQ(sheets[0].Rows[2][0].Text, QStringLiteral(";Troll"));

    // Rows of the formula sheet stay; the refusal is shown.
    TfrmEditADO sums(Host.Host());
    ASSERT_TRUE(sums.OpenSheet(file, QStringLiteral("Sums")));
    sums.SetCurrentRow(0);
    sums.InsertRecord();
    // The first row, 2, names the column, which leaves two data rows, 3 and the total. The refused
    // insertion must not change that count.
    EXPECT_EQ(sums.Model().rowCount(), 2);
    ASSERT_FALSE(Host.Messages.isEmpty());
    EXPECT_TRUE(Host.Messages.last().contains(QStringLiteral("formulas")));
    // A sheet that does not exist leaves the window empty.
    TfrmEditADO none(Host.Host());
    EXPECT_FALSE(none.OpenSheet(file, QStringLiteral("Nope")));
    EXPECT_EQ(none.Model().rowCount(), 0);
}

// The file's content is no workbook at all, so the result of opening it is not checked. What
// counts is that saving fails with one message and leaves the bytes as they were.
TEST_F(LinkEditors, XlsWorkbooksAreNotSaved)
{
    const QString xls = Dir.filePath(QStringLiteral("old.xls"));
    ASSERT_TRUE(WriteTestFile(xls, "no workbook"));
    TfrmEditADO editor(Host.Host());
    editor.OpenSheet(xls, QString());
    EXPECT_FALSE(editor.actSaveExecute());
    ASSERT_EQ(Host.Messages.size(), 1);
    EXPECT_TRUE(Host.Messages[0].contains(QStringLiteral("read-only"))) << Host.Messages[0].toStdString();
    EXPECT_EQ(ReadTestFile(xls), QByteArray("no workbook"));
}

// The window and the editor share the file on disk: validating must first write the editor's
// pending cells, then read the file. The first validation gives the values before any edit, joined
// with a bar.
TEST_F(LinkEditors, TheMainWindowSavesItsEditorsBeforeValidating)
{
    const QString script = Dir.filePath(QStringLiteral("deck.qlr"));
    ASSERT_TRUE(WriteTestFile(script, "LINK = data.csv\n"));
    TfrmMain window(false);
    // Stopped so that the window's start-up timer does not fire in the middle of the test.
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.OpenScript(script);
    window.Action(QStringLiteral("actValidate"))->trigger();
    ASSERT_EQ(window.Session().Deck().Run.GetLabelValue(QStringLiteral("[name]")), QStringLiteral("Alpha|Beta|Gamma"));

    auto* editor = dynamic_cast<TfrmEditLink*>(OpenLinkEditor(window, Data, QLatin1Char(','), {}));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(OpenLinkEditor(window, Data, QLatin1Char(','), {}), editor); // one window per file
    editor->View().setData(editor->View().index(1, 0), QStringLiteral("Bravo"));
    editor->SetCurrentRow(2);
    editor->DisableRow();
    // This edit comes after DisableRow on purpose: switching a row off saves at once, so an
    // earlier edit alone would leave nothing pending for the validation to save.
    editor->View().setData(editor->View().index(0, 1), QStringLiteral("7"));
    EXPECT_TRUE(editor->Modified());
    EXPECT_TRUE(window.Session().Deck().Window.Modified);
    window.Action(QStringLiteral("actValidate"))->trigger();
    EXPECT_FALSE(editor->Modified());
    // Gamma is switched off in the file, so the pass leaves it out and two values remain.
    EXPECT_EQ(window.Session().Deck().Run.GetLabelValue(QStringLiteral("[name]")), QStringLiteral("Alpha|Bravo"));
    EXPECT_EQ(window.Session().Deck().Run.GetLabelValue(QStringLiteral("[size]")), QStringLiteral("7|2"));
}

// The main window with a script of the test's folder open.
std::unique_ptr<TfrmMain> LinkEdMainWindow(const QString& script)
{
    auto window = std::make_unique<TfrmMain>(false);
    window->findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    // Answers No to each save question, so that no box stops a test whose script or linked file
    // has changed.
    window->Dialogs().AskSave = [](const QString&) { return QMessageBox::No; };
    window->OpenScript(script);
    return window;
}

// Text typed over the first cell of a row, key by key where the keyboard is
// (the first key opens the cell's editor, the column's pick list); the cell
// editor's text before Enter is pressed.
QString LinkEdTypeIntoCell(TLinkEditorWindow& editor, int row, const QString& text)
{
    editor.activateWindow();
    // Key presses are sent to the focus widget, and there is none until the window is active.
    if (!QTest::qWaitForWindowActive(&editor))
        return QStringLiteral("(not active)");
    editor.SetCurrentRow(row, 0);
    editor.Grid().setFocus();
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    auto* cell = qobject_cast<QComboBox*>(QApplication::focusWidget());
    const QString typed = cell ? cell->currentText() : QStringLiteral("(no cell editor)");
    // Enter hands the text to the grid; the events it leaves waiting are then processed before the
    // caller looks at the result.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    return typed;
}

// The whole chain from a key press: the cell is committed, the file saved, the script validated
// and the one card built, with the editor still open throughout.
TEST_F(LinkEditors, EnterInTheGridWithAutoBuildBuildsTheCardAndTheProgramGoesOn)
{
    const QString script = Dir.filePath(QStringLiteral("deck.qlr"));
    ASSERT_TRUE(WriteTestFile(script, "LINK = data.csv\nCARDSIZE=2,3\nDPI=30\nFONT=Arial,8,,#000000\n"
                                      "TEXT=,[name],0,0,100%,100%\n"));
    auto window = LinkEdMainWindow(script);
    window->Action(QStringLiteral("actValidate"))->trigger();
    window->Action(QStringLiteral("actBuild"))->trigger();
    auto* editor = dynamic_cast<TfrmEditLink*>(OpenLinkEditor(*window, Data, QLatin1Char(','), {}));
    ASSERT_NE(editor, nullptr);
    // The click goes to the left end, where the box itself is drawn, and not to the middle of the
    // widget.
    QTest::mouseClick(&editor->AutoBuild(), Qt::LeftButton, {}, QPoint(4, editor->AutoBuild().height() / 2));
    ASSERT_TRUE(editor->AutoBuild().isChecked());
    // The second row's name typed over and Enter.
    EXPECT_EQ(LinkEdTypeIntoCell(*editor, 1, QStringLiteral("Bravo")), QStringLiteral("Bravo"));
    EXPECT_EQ(editor->Model().Grid().Rows[1][0], QStringLiteral("Bravo"));
    // The memo under the grid shows the cell as typed, not as it was.
    EXPECT_EQ(editor->Memo().toPlainText(), QStringLiteral("Bravo"));
    // The card of that row was built from the saved file, and the window
    // still works.
    EXPECT_EQ(window->Session().Deck().Run.GetLabelValue(QStringLiteral("[name]")), QStringLiteral("Alpha|Bravo|Gamma"));
    // Grid row 1 is card 2, because cards count from 1; the range in the main window has been set
    // to it.
    EXPECT_EQ(window->StartText(), QStringLiteral("2"));
    // The preview shows the card built.
    EXPECT_EQ(window->Session().Deck().CardStore.CardNumber(), 2);
    EXPECT_FALSE(window->Session().Deck().CardStore.CurrentImage().isNull());
    EXPECT_TRUE(editor->isVisible());
    // The grid must still take a new current row after the build.
    editor->SetCurrentRow(2, 0);
    EXPECT_EQ(editor->CurrentRow(), 2);
}

TEST_F(LinkEditors, ACsvEditedThroughTheMenuKeepsItsBytesOutsideTheEditedFieldAndItsBackupIsNamed)
{
    // Quoted commas, a semicolon, needless quotes, CR LF.
    const QByteArray before = "name,text\r\n\"Ember, hot\",\"a;b\"\r\n\"Frost\",cold\r\n";
    ASSERT_TRUE(WriteTestFile(Data, before));
    const QString script = Dir.filePath(QStringLiteral("deck.qlr"));
    ASSERT_TRUE(WriteTestFile(script, "LINK = data.csv\n"));
    auto window = LinkEdMainWindow(script);
    TLinkedData& linked = *LinkedDataOf(*window);
    // The file is opened through the links menu as a user would, so the backup taken on that way
    // is tested too.
    ASSERT_TRUE(linked.FillLinksMenu());
    linked.LinksMenu().actions().value(0)->trigger();
    auto* editor = window->findChild<TfrmEditLink*>();
    ASSERT_NE(editor, nullptr);
    // The copy kept for discarding the changes is named in the log.
    const TDeckScript& deck = window->Session().Deck().Script();
    // Count is checked before the first entry is read; an empty name then stops the test at the
    // assertion.
    const QString copy = deck.BackupCopies.Count() > 0 ? deck.BackupCopies[0] : QString();
    ASSERT_FALSE(copy.isEmpty());
    const QString log = window->Log().History().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("Backup of <") + Data + QStringLiteral("> kept as <") + copy)) << log.toStdString();
    // The copy must match byte for byte, line ends and quotes included.
    EXPECT_EQ(ReadTestFile(copy), before);

    // "Frost" typed over as "Ice"; Close saves.
    LinkEdTypeIntoCell(*editor, 1, QStringLiteral("Ice"));
    editor->Button(QStringLiteral("Close"))->click();
    // The edited field loses its quotes, since Ice needs none. The fields not edited keep theirs,
    // even the needless ones around a;b, and the CR LF line ends stay.
    EXPECT_EQ(ReadTestFile(Data), QByteArray("name,text\r\n\"Ember, hot\",\"a;b\"\r\nIce,cold\r\n"));
}

// Saving the script makes the files of the open link editors, as they stand
// now, what "No" at a later save question puts back (their new copies named
// in the log), and drops the cached pictures whose file changed since.
TEST_F(LinkEditors, SavingTheScriptBacksUpTheOpenFilesAnewAndDropsChangedPictures)
{
    const QString script = Dir.filePath(QStringLiteral("deck.qlr"));
    ASSERT_TRUE(WriteTestFile(script, "LINK = data.csv\n"));
    auto window = LinkEdMainWindow(script);
    const QByteArray before = ReadTestFile(Data);
    auto* editor = OpenLinkEditor(*window, Data, QLatin1Char(','), {});
    ASSERT_NE(editor, nullptr);
    // The first change keeps a copy of the file as it was; the editor saves.
    LinkEdTypeIntoCell(*editor, 1, QStringLiteral("Bravo"));
    const TDeckScript& deck = window->Session().Deck().Script();
    ASSERT_EQ(deck.BackupCopies.Count(), 1);
    const QString first = deck.BackupCopies[0];
    // The copy is taken before the change reaches the file, so it holds Beta and not Bravo.
    EXPECT_EQ(ReadTestFile(first), before);
    editor->actSaveExecute();
    const QByteArray edited = "name,size\nAlpha,1\nBravo,2\nGamma,3\n";
    ASSERT_EQ(ReadTestFile(Data), edited);

    // A picture read, then changed on disk.
    const QString picture = Dir.filePath(QStringLiteral("art.png"));
    QImage art(4, 4, QImage::Format_RGB32);
    art.fill(Qt::red);
    ASSERT_TRUE(art.save(picture));
    TPictureCache& cache = TPictureCache::Shared();
    ASSERT_TRUE(cache.Picture(picture)->Loaded());
    // Counted after the picture is loaded. The cache is shared by the whole program and may hold
    // pictures of other tests, so the end compares with this number and not with a fixed one.
    const int cached = cache.Count();
    QFile file(picture);
    // setFileTime needs an open file. ReadWrite leaves the content alone, so the picture changes
    // in its time stamp only.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A minute ahead, so the difference does not depend on how finely the file system keeps time.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();

    ASSERT_TRUE(window->SaveScript());
    // Still one copy for the one open file: the new one takes the place of the first, which is
    // deleted from disk.
    ASSERT_EQ(deck.BackupCopies.Count(), 1);
    const QString again = deck.BackupCopies[0];
    EXPECT_NE(again, first);
    EXPECT_FALSE(QFile::exists(first));
    // The new copy holds the file as saved by the editor, so a later No would return to Bravo and
    // not to Beta.
    EXPECT_EQ(ReadTestFile(again), edited);
    const QString log = window->Log().History().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("Backup of <") + Data + QStringLiteral("> kept as <") + again)) << log.toStdString();
    // Exactly one picture has gone, the one whose file time moved; the others stay cached.
    EXPECT_EQ(cache.Count(), cached - 1);
}

} // namespace
