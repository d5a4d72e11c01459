// SAVELABEL writes labels as the columns of text files and workbooks, where
// the script's name says, names from linked data only inside the script's
// folder; what it wrote is read back.
#include "labels/FunctionTestSupport.h"
#include "labels/LabelTestSupport.h"
#include "labels/LinkReader.h"

#include "support/TestSupport.h"
#include "toolkit/Quoting.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>

namespace {

// The temporary folder holds a folder "script", and that one is the deck's folder. A name that
// climbs out of the deck's folder, such as ../above.txt, thus still lands in the temporary folder,
// where a test can look for it and where it goes away with the rest.
class SaveLabel : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    FunctionBench bench;

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QDir().mkpath(Dir.filePath(QStringLiteral("script")));
        bench.Deck.SetFileName(Dir.filePath(QStringLiteral("script/deck.qlr")));
        bench.Deck.EditScript(TestKey()).Folder = Dir.filePath(QStringLiteral("script")) + QLatin1Char('/');
        // Three values against two: side by side, the shorter column b has to wrap to fill the
        // third row. The labels are defined in upper case and called as a and b, so the lookup
        // must not mind the case.
        bench.Label(QStringLiteral("[A]"), QStringLiteral("1|2|3"));
        bench.Label(QStringLiteral("[B]"), QStringLiteral("x|y"));
    }
    QString Path(const QString& name) const { return Dir.filePath(QStringLiteral("script/") + name); }
    QString Written(const QString& name) const { return QString::fromUtf8(ReadTestFile(Path(name))); }
};

// One call, the file it must leave behind and the whole text of that file. The marks ? and *
// belong to the call and not to the file: out*?.txt is written as out.txt.
struct SaveCase {
    const char16_t* call;
    const char* file;
    const char16_t* text;
};

TEST_F(SaveLabel, ColumnsWrapAsTheOptionsSay)
{
    // A ? in the name separates the columns with tabs instead of commas, a * puts the label names
    // in a first row. With out*.txt the column b is b, x, y, the header being entry 0; the third
    // data row asks for entry 3, and 3 mod 3 = 0 gives b. With tabs the header is left out of the
    // count: value 2 mod 2 = 0 gives x. An unknown label adds no column, and alone it leaves an
    // empty file.
    const SaveCase cases[] = {
        {u"SAVELABEL(out.txt, a, b)", "out.txt", u"1,x\n2,y\n3,x\n"},
        {u"SAVELABEL(out?.txt, a, b)", "out.txt", u"1\tx\n2\ty\n3\tx\n"},
        // With commas the column wraps onto its header, with tabs past it.
        {u"SAVELABEL(out*.txt, a, b)", "out.txt", u"a,b\n1,x\n2,y\n3,b\n"},
        {u"SAVELABEL(out*?.txt, a, b)", "out.txt", u"a\tb\n1\tx\n2\ty\n3\tx\n"},
        // More values than rows: the rows wrap, past the header with it.
        {u"SAVELABEL(more.txt, b, a)", "more.txt", u"x,1\ny,2\nx,3\n"},
        {u"SAVELABEL(more*.txt, b, a)", "more.txt", u"b,a\nx,1\ny,2\nx,3\n"},
        {u"SAVELABEL(one.txt, [A])", "one.txt", u"1\n2\n3\n"},
        {u"SAVELABEL(out.txt, nosuchlabel)", "out.txt", u""},
        {u"SAVELABEL(out.txt, nosuchlabel, b)", "out.txt", u"x\ny\n"},
        {u"SAVELABEL(\"quoted.txt\", a)", "quoted.txt", u"1\n2\n3\n"},
    };
    for (const SaveCase& c : cases) {
        // "SAVELABEL(" is ten characters long, so the first argument starts at 10 and ends before
        // the first comma: in SAVELABEL(out.txt, a, b) the comma is at 17, which leaves the 7
        // characters out.txt.
        const QString call = QString::fromUtf16(c.call);
        // The result is the first argument as written (the split of the
        // arguments takes the quotes off).
        const QString first = Unquote(call.mid(10, call.indexOf(u',') - 10));
        EXPECT_EQ(bench.Eval(call), first) << call.toStdString();
        EXPECT_EQ(Written(QString::fromLatin1(c.file)), QString::fromUtf16(c.text)) << call.toStdString();
        EXPECT_TRUE(bench.Messages().isEmpty()) << call.toStdString();
        EXPECT_TRUE(bench.Ok) << call.toStdString();
        // Several cases write out.txt; a file left by one could hide that the next wrote nothing.
        QFile::remove(Path(QString::fromLatin1(c.file)));
    }
}

TEST_F(SaveLabel, ValuesWithCommasAreQuotedOnlyBetweenCommas)
{
    bench.Label(QStringLiteral("[C]"), QStringLiteral("a b|c"));
    EXPECT_EQ(bench.Eval(QStringLiteral("SAVELABEL(c.txt, c, b)")), QStringLiteral("c.txt"));
    // The value a b holds a blank and no comma, and it is still quoted between commas; c, without
    // a blank, stays bare.
    EXPECT_EQ(Written(QStringLiteral("c.txt")), QStringLiteral("\"a b\",x\nc,y\n"));
    EXPECT_EQ(bench.Eval(QStringLiteral("SAVELABEL(t?.txt, b, c)")), QStringLiteral("t?.txt"));
    EXPECT_EQ(Written(QStringLiteral("t.txt")), QStringLiteral("x\ta b\ny\tc\n"));
}

TEST_F(SaveLabel, AWorkbookGetsOneSheetWithNumberCells)
{
    bench.Label(QStringLiteral("[C]"), QStringLiteral("a b|c"));
    EXPECT_EQ(bench.Eval(QStringLiteral("SAVELABEL(book*.xlsx, a, b, c)")), QStringLiteral("book*.xlsx"));
    EXPECT_TRUE(bench.Messages().isEmpty()) << bench.Messages().join(u'\n').toStdString();
    const QString book = Path(QStringLiteral("book.xlsx"));
    TLinkReadOptions options;
    auto reader = MakeWorkbookLinkReader(options);
    EXPECT_EQ(reader->SheetNames(book), QStringList(QStringLiteral("SAVELABEL")));
    TLinkTable table;
    QString error;
    ASSERT_TRUE(reader->Read(book, QStringLiteral("SAVELABEL"), table, error)) << error.toStdString();
    // A row comes back as one string, its cells joined with the separator the reader chose, so the
    // expected rows are built with that one. In the last row b and c have wrapped onto their
    // headers, as in a text file with commas.
    const QString sep(table.Separator);
    EXPECT_EQ(table.Rows, QStringList({QStringLiteral("a") + sep + "b" + sep + "c",
                                       QStringLiteral("1") + sep + "x" + sep + "a b",
                                       QStringLiteral("2") + sep + "y" + sep + "c",
                                       QStringLiteral("3") + sep + "b" + sep + "c"}));
    // The numbers went in as number cells, the texts as shared strings.
    QuaZip zip(book);
    // The rows read back are plain strings, in which a number and a text look the same, so the
    // sheet's XML is looked at as well. The header takes row 1, which puts the value 1 in A2 and x
    // in B2.
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    ASSERT_TRUE(zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml")));
    QuaZipFile part(&zip);
    ASSERT_TRUE(part.open(QIODevice::ReadOnly));
    const QByteArray sheet = part.readAll();
    EXPECT_TRUE(sheet.contains("<c r=\"A2\"><v>1</v></c>")) << sheet.constData();
    EXPECT_TRUE(sheet.contains("<c r=\"B2\" t=\"s\">")) << sheet.constData();
}

TEST_F(SaveLabel, NamesTheScriptWroteGoWhereTheySayLinkedOnesStayInTheScriptsFolder)
{
    EXPECT_EQ(bench.Eval(QStringLiteral("SAVELABEL(made/inner/out.txt, a)")), QStringLiteral("made/inner/out.txt"));
    EXPECT_EQ(Written(QStringLiteral("made/inner/out.txt")), QStringLiteral("1\n2\n3\n"));
    EXPECT_EQ(bench.Eval(QStringLiteral("SAVELABEL(made\\back.txt, b)")), QStringLiteral("made\\back.txt"));
    EXPECT_EQ(Written(QStringLiteral("made/back.txt")), QStringLiteral("x\ny\n"));
    EXPECT_TRUE(bench.Messages().isEmpty());

    const QString absolute = Dir.filePath(QStringLiteral("absolute.txt"));
    // Three ways out of the script's folder: one step up, an absolute path, and a climb behind a
    // subfolder, where sub/../../climb.txt goes one down and two up.
    const struct {
        QString Name;
        QString File; // where the script's own name writes
    } names[] = {
        {QStringLiteral("../above.txt"), Dir.filePath(QStringLiteral("above.txt"))},
        {absolute, absolute},
        {QStringLiteral("sub/../../climb.txt"), Dir.filePath(QStringLiteral("climb.txt"))},
    };
    // The linked run has to come first: it must leave no file, and the literal run then writes
    // that very file.
    for (const auto& n : names) {
        // The line holds linked data: the name stays in the script's folder.
        FunctionBench linked;
        linked.Deck.SetFileName(bench.Deck.Script().FileName);
        linked.Deck.EditScript(TestKey()).LinkedNames.AddLine(QStringLiteral("7"), 2, QString());
        linked.Label(QStringLiteral("[A]"), QStringLiteral("1"));
        EXPECT_EQ(linked.Eval(QStringLiteral("SAVELABEL(%1, a)").arg(n.Name)), QString());
        EXPECT_EQ(linked.Messages(),
                  QStringList(QStringLiteral("7: File name outside the output folder <") + n.Name + u'>'));
        EXPECT_FALSE(linked.Ok);
        EXPECT_EQ(linked.Deck.Run.FailedOutputs.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(n.File)) << n.Name.toStdString();

        // Written by the script itself, in a deck that links data elsewhere.
        FunctionBench literal;
        literal.Deck.SetFileName(bench.Deck.Script().FileName);
        literal.Deck.EditScript(TestKey()).LinkedNames.AddLine(QStringLiteral("8"), 1, QString());
        literal.Label(QStringLiteral("[A]"), QStringLiteral("1"));
        EXPECT_EQ(literal.Eval(QStringLiteral("SAVELABEL(%1, a)").arg(n.Name)), n.Name);
        EXPECT_TRUE(literal.Messages().isEmpty()) << literal.Messages().join(u'|').toStdString();
        EXPECT_EQ(QString::fromUtf8(ReadTestFile(n.File)), QStringLiteral("1\n")) << n.Name.toStdString();
    }
    // Linked data that stays in the folder is written there.
    FunctionBench inside;
    inside.Deck.SetFileName(bench.Deck.Script().FileName);
    inside.Deck.EditScript(TestKey()).LinkedNames.AddLine(QStringLiteral("7"), 1, QString());
    inside.Label(QStringLiteral("[A]"), QStringLiteral("1"));
    EXPECT_EQ(inside.Eval(QStringLiteral("SAVELABEL(data/mine.txt, a)")), QStringLiteral("data/mine.txt"));
    EXPECT_EQ(Written(QStringLiteral("data/mine.txt")), QStringLiteral("1\n"));

    // A script not saved yet has no folder to write a relative name into.
    FunctionBench unsaved;
    unsaved.Label(QStringLiteral("[A]"), QStringLiteral("1"));
    EXPECT_EQ(unsaved.Eval(QStringLiteral("SAVELABEL(stray.txt, a)")), QString());
    EXPECT_FALSE(unsaved.Ok);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("stray.txt")));
}

TEST_F(SaveLabel, RefusalsAndFailuresSaySo)
{
    EXPECT_EQ(bench.Eval(QStringLiteral("SAVELABEL(old.xls, a)")), QString());
    EXPECT_EQ(bench.Messages(), QStringList(QStringLiteral("7: SAVELABEL writes workbooks as .xlsx only <old.xls>")));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("old.xls"))));

    FunctionBench control;
    control.Deck.SetFileName(bench.Deck.Script().FileName);
    control.Label(QStringLiteral("[A]"), QStringLiteral("1"));
    // The literal is split after \x1B because the b that follows is a hexadecimal digit and would
    // be read as part of the escape. The message spells the character by its decimal number, 0x1B
    // = 27.
    EXPECT_EQ(control.Eval(QStringLiteral("SAVELABEL(a\x1B" "b.txt, a)")), QString());
    EXPECT_EQ(control.Messages(), QStringList(QStringLiteral("7: Control character in file name <a\\27\\b.txt>")));

    // A folder that cannot be made: nothing is written, and the failure is
    // said rather than passed over.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("blocker")), "file, not folder"));
    // The name blocker is taken by a file, so no folder can be made there. A bench of its own
    // keeps the message list to this one call.
    FunctionBench blocked;
    blocked.Deck.SetFileName(bench.Deck.Script().FileName);
    blocked.Label(QStringLiteral("[A]"), QStringLiteral("1"));
    EXPECT_EQ(blocked.Eval(QStringLiteral("SAVELABEL(blocker/out.txt, a)")), QString());
    ASSERT_EQ(blocked.Messages().size(), 1);
    EXPECT_TRUE(blocked.Messages().front().startsWith(QStringLiteral("7: Unable to create <")))
        << blocked.Messages().front().toStdString();
    EXPECT_FALSE(blocked.Ok);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("blocker/out.txt"))));

    EXPECT_EQ(bench.Eval(QStringLiteral("SAVELABEL(only.txt)")), QString());
    EXPECT_TRUE(bench.Messages().last().endsWith(QStringLiteral("> : only.txt")));
}

TEST(SaveLabelInAScript, ALabelDefinitionWritesTheFileAndTakesItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = QStringLiteral("[a] = 1|2|3\n[b] = x|y\n[s] = SAVELABEL(out*.txt, a, b)\n");
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("deck.qlr")), script.toUtf8()));
    ScriptRun run;
    run.Deck.SetFileName(dir.filePath(QStringLiteral("deck.qlr")));
    run.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
    run.Validate(script);
    // The label's value is the name with its *, while the file on disk is out.txt. Validating is
    // enough to have it written; no deck is built here.
    EXPECT_EQ(run.Label(QStringLiteral("[S]")), QStringLiteral("out*.txt"));
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(dir.filePath(QStringLiteral("out.txt")))),
              QStringLiteral("a,b\n1,x\n2,y\n3,b\n"));
}

} // namespace
