// The file and information functions on files each test makes in a folder
// of its own: INFO, ENVIRONMENT, FONTNAME, FILEREAD, DIRFILES, INFOFILE,
// INFOSHEETS, INFOFIELDS and PDFPAGES.
#include "labels/FunctionTestSupport.h"
#include "labels/InstalledFonts.h"
#include "labels/TSessionInfoView.h"
#include "labels/XlsxWriter.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"

#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test a temporary folder that is both the deck's working folder and its script's
// folder, with helpers that make files in it under relative names. Tests write their files first
// and then evaluate calls on the one shared bench, whose log is kept from call to call.
class FileFunctions : public ::testing::Test {
protected:
    // Declared before the bench, so it is destroyed after it and the folder outlives the deck that
    // points into it.
    QTemporaryDir Dir;
    FunctionBench bench;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a folder.
        ASSERT_TRUE(Dir.isValid());
        // Dir.path() has no slash at its end, so one is added here.
        bench.Deck.EditScript(TestKey()).Folder = Dir.path() + QLatin1Char('/');
        bench.Deck.SetFileName(Dir.filePath(QStringLiteral("deck.qlr")));
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes)
    {
        // Names such as "sub/deep.txt" need their parent folders made first, since opening a file
        // for writing does not create them.
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        ASSERT_TRUE(WriteTestFile(Path(name), bytes)) << name.toStdString();
    }
    void Picture(const QString& name, int width, int height)
    {
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QImage picture(width, height, QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(Path(name), "PNG"));
    }
    void Pdf(const QString& name, int pages)
    {
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QPdfWriter writer(Path(name));
        // Declared after the writer, the painter is destroyed first and so finishes the document
        // while the writer still exists.
        QPainter painter(&writer);
        for (int p = 0; p < pages; ++p) {
            // The document starts with a page open, so only the later ones are added: 3 pages take
            // two calls.
            if (p > 0)
                writer.newPage();
            painter.drawText(100, 100, QString::number(p + 1));
        }
    }
    // Unlike ExpectEvaluations this uses the fixture's bench, with the files and deck settings of
    // the test, and only the current locale. The log is never cleared, so a call that is meant to
    // write a message must come after the tables; otherwise every later case fails too.
    void ExpectTable(std::initializer_list<EvalCase> cases)
    {
        for (const EvalCase& c : cases) {
            const QString text = QString::fromUtf16(c.text);
            EXPECT_EQ(bench.Eval(text), QString::fromUtf16(c.result)) << text.toStdString();
            EXPECT_TRUE(bench.Messages().isEmpty()) << text.toStdString() << ": "
                                                    << bench.Messages().join(u'\n').toStdString();
            EXPECT_TRUE(bench.Ok) << text.toStdString();
        }
    }
};

TEST_F(FileFunctions, InfoGivesTheDeckFactsFlagByFlag)
{
    // The second dot shows that INFO(S) drops just the last extension, and the blank in the name
    // is why the result comes back in quotes.
    bench.Deck.SetFileName(QStringLiteral("/games/my deck.v2.qlr"));
    bench.Deck.EditScript(TestKey()).CardCount = 54;
    bench.Deck.EditScript(TestKey()).CardWidth = 6.3;
    bench.Deck.EditScript(TestKey()).CardHeight = 8.8;
    bench.Deck.EditScript(TestKey()).Dpi = 150;
    // Sizes are stored in centimetres and converted to the unit: 6.3 becomes 63 with unit 1 (mm)
    // and 6.3 / 2.54 = 2.48031496062992 with unit 2 (inch).
    bench.Deck.EditScript(TestKey()).Unit = 1;
    ExpectTable({
        {u"INFO(R)", u"1-54"},
        {u"INFO(N)", u"54"},
        {u"INFO(Q)", u"Q"},
        {u"INFO(W)", u"63"},
        {u"INFO(H)", u"88"},
        {u"INFO(D)", u"150"},
        {u"INFO(U)", u"mm"},
        // Lower case is read as upper case; other characters stay.
        {u"INFO(n-r)", u"54-1-54"},
        {u"INFO(S)", u"\"my deck.v2\""},
        {u"INFO(F)", u"\"/games/my deck.v2.qlr\""},
        // No card is being built.
        {u"INFO(C)", u"0"},
    });
    bench.Deck.EditScript(TestKey()).Unit = 2;
    ExpectTable({{u"INFO(W/U)", u"2.48031496062992/inch"}});
    bench.Deck.EditScript(TestKey()).Unit = 0;
    ExpectTable({{u"INFO(W*H U)", u"\"6.3*8.8 cm\""}});
    // A number outside the known units gives a word instead of a message.
    bench.Deck.EditScript(TestKey()).Unit = 9;
    ExpectTable({{u"INFO(U)", u"unknown"}});
    bench.Deck.Run.Counters.CardNumber = 12;
    ExpectTable({{u"INFO(C)", u"12"}});
    bench.Deck.Run.Random.Seed(4242);
    // Drawing a number moves the generator on, yet INFO(Z) must still give the seed it was started
    // with.
    bench.Deck.Run.Random.Next();
    ExpectTable({{u"INFO(Z)", u"4242"}});
}

TEST_F(FileFunctions, InfoReadsTheClockForDateAndTime)
{
    // The day may turn between the two readings: either side is right.
    const QDateTime before = QDateTime::currentDateTime();
    // The clock is read just before and just after the call, so its answer can be compared without
    // a fixed time.
    const QString result = bench.Eval(QStringLiteral("INFO(A-M-Y O:I:E)"));
    const QDateTime after = QDateTime::currentDateTime();
    // Double quotes are ordinary characters in a Qt date format; they match the quotes the result
    // gets for its blank.
    const auto format = [](const QDateTime& t) { return t.toString(QStringLiteral("\"dd-MM-yyyy hh:mm:ss\"")); };
    EXPECT_TRUE(result == format(before) || result == format(after)) << result.toStdString();

    // INFO(X) counts seconds in local time, so the offset from UTC is added to the epoch seconds:
    // two hours east of UTC adds 7200.
    const qint64 lower = before.toSecsSinceEpoch() + before.offsetFromUtc();
    const qint64 seconds = bench.Eval(QStringLiteral("INFO(X)")).toLongLong();
    const QDateTime last = QDateTime::currentDateTime();
    EXPECT_GE(seconds, lower);
    EXPECT_LE(seconds, last.toSecsSinceEpoch() + last.offsetFromUtc());
    EXPECT_TRUE(bench.Messages().isEmpty());
}

TEST_F(FileFunctions, InfoReadsTheProgramAndTheMainWindowCounts)
{
    TDMBase settings;
    THeadlessHost host(nullptr, false);
    // INFO reads the window counts through the deck's environment. Before anything is set, the
    // section repetition is 1, not 0.
    bench.Deck.SetEnvironment({&host, TDeckEnvironment::Snapshot(settings)});
    EXPECT_EQ(bench.Eval(QStringLiteral("INFO(L/G/B)")), QStringLiteral("0/0/1"));
    // The counts are set on the window that the host hands out, and the next evaluation reads them
    // from there.
    host.Window<TSessionInfoView>().SetBuildCounts(3, 120);
    host.Window<TSessionInfoView>().SetSectionRepetition(4);
    EXPECT_EQ(bench.Eval(QStringLiteral("INFO(L/G/B)")), QStringLiteral("3/120/4"));

    const QString folder = bench.Eval(QStringLiteral("INFO(P)"));
    EXPECT_TRUE(folder.endsWith(u'/')) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // The number of fonts depends on the machine, so it is compared with the list itself.
    EXPECT_EQ(bench.Eval(QStringLiteral("INFO(T)")), QString::number(InstalledFontFamilies().size()));
}

TEST_F(FileFunctions, EnvironmentReadsTheVariableItNames)
{
    qputenv("QUILLOR_INFO_TEST", "a b");
    // Removed first, in case the test process inherited a variable of that name.
    qunsetenv("QUILLOR_INFO_UNSET");
    ExpectTable({
        // The name is trimmed and upper-cased, and never expanded.
        {u"ENVIRONMENT( quillor_info_test )", u"\"a b\""},
        {u"ENVIRONMENT(QUILLOR_INFO_UNSET)", u""},
        {u"ENVIRONMENT({QUILLOR_INFO_TEST})", u""},
    });
    // A comma makes two arguments, which is refused: the result is empty and Ok turns false. It
    // comes after the table because its message stays in the log.
    EXPECT_EQ(bench.Eval(QStringLiteral("ENVIRONMENT(a, b)")), QString());
    EXPECT_EQ(bench.Messages(), QStringList(QStringLiteral("7: Incorrect function  syntax <ENVIRONMENT(variable)> : a, b")));
    EXPECT_FALSE(bench.Ok);
    // The environment belongs to the whole process, so the variable is taken away before other
    // tests run.
    qunsetenv("QUILLOR_INFO_TEST");
}

TEST_F(FileFunctions, FontNameNumbersTheInstalledFamilies)
{
    // Expected names come from the installed list, as no particular font can be relied on.
    const QStringList fonts = InstalledFontFamilies();
    ASSERT_FALSE(fonts.isEmpty());
    // Sorted, each family once.
    for (qsizetype i = 1; i < fonts.size(); ++i)
        EXPECT_LT(fonts[i - 1].compare(fonts[i], Qt::CaseInsensitive), 0) << fonts[i].toStdString();
    // A family name with a blank is returned in quotes, so the expected text needs them too.
    const QString first = fonts.first().contains(u' ') ? u'"' + fonts.first() + u'"' : fonts.first();
    // Numbering starts at 1. Zero, negative numbers and one past the last family give an empty
    // text without a message.
    ExpectTable({{u"FONTNAME(0)", u""}, {u"FONTNAME(-3)", u""}});
    EXPECT_EQ(bench.Eval(QStringLiteral("FONTNAME(1)")), first);
    EXPECT_EQ(bench.Eval(QStringLiteral("FONTNAME(%1)").arg(fonts.size() + 1)), QString());
    EXPECT_TRUE(bench.Messages().isEmpty());

    EXPECT_EQ(bench.Eval(QStringLiteral("FONTNAME(x)")), QStringLiteral("x"));
    EXPECT_EQ(bench.Messages(), QStringList(QStringLiteral("7: Incorrect function  syntax <FONTNAME(number)> : x")));
    EXPECT_FALSE(bench.Ok);
}

TEST_F(FileFunctions, FileReadBringsTheLinesWithTheirPunctuationAsCodes)
{
    // The two lines end differently, and both endings are accepted. The final newline adds no
    // empty line: joined with "|" the file gives two parts, not three.
    Write(QStringLiteral("two.txt"), "a,b\r\nc\n");
    Write(QStringLiteral("quote.txt"), "say \"hi\"; ok");
    Write(QStringLiteral("sub/deep.txt"), "deep");
    // Commas, quotes and semicolons come back as character codes (44, 34 and 59), so they cannot
    // be read as argument separators or quotes by a surrounding call. Without a second argument
    // the lines are joined directly.
    ExpectTable({
        {u"FILEREAD(two.txt, \"|\")", u"\"a\\44\\b|c\""},
        {u"FILEREAD(two.txt)", u"\"a\\44\\bc\""},
        {u"FILEREAD(two.txt, \" / \")", u"\"a\\44\\b / c\""},
        {u"FILEREAD(quote.txt)", u"\"say \\34\\hi\\34\\\\59\\ ok\""},
        {u"FILEREAD(two.txt|quote.txt, +)", u"\"a\\44\\b+c\"|\"say \\34\\hi\\34\\\\59\\ ok\""},
        // "\" is read as "/".
        {u"FILEREAD(sub\\deep.txt)", u"\"deep\""},
    });
}

TEST_F(FileFunctions, FileReadLooksInTheScriptFolderAfterTheWorkingFolder)
{
    Write(QStringLiteral("script/only.txt"), "found");
    Write(QStringLiteral("work/both.txt"), "work");
    Write(QStringLiteral("script/both.txt"), "script");
    // The fixture puts both folders in one place; here they are split, with the script folder
    // taken from the deck's file name and the working folder from Folder.
    bench.Deck.SetFileName(Path(QStringLiteral("script/deck.qlr")));
    bench.Deck.EditScript(TestKey()).Folder = Path(QStringLiteral("work")) + u'/';
    // The working folder wins for both.txt, which exists in both. For elsewhere/only.txt no such
    // folder exists, and the file is found in the script folder by its name alone.
    ExpectTable({
        {u"FILEREAD(only.txt)", u"\"found\""},
        {u"FILEREAD(both.txt)", u"\"work\""},
        {u"FILEREAD(elsewhere/only.txt)", u"\"found\""},
    });
}

TEST_F(FileFunctions, FileReadReportsAMissingFileUnlessItsNameWaitsForTheCard)
{
    // A refused call gives back its argument as the result, and Ok turns false.
    EXPECT_EQ(bench.Eval(QStringLiteral("FILEREAD(missing.txt)")), QStringLiteral("missing.txt"));
    EXPECT_EQ(bench.Messages(), QStringList(QStringLiteral("7: File not found <missing.txt>")));
    EXPECT_FALSE(bench.Ok);

    // A fresh bench, because the first one already holds a message. It needs the same working
    // folder to find 3.txt later.
    FunctionBench later;
    later.Deck.EditScript(TestKey()).Folder = bench.Deck.EditScript(TestKey()).Folder;
    EXPECT_EQ(later.Eval(QString::fromUtf16(u"FILEREAD({\u00A7}.txt)")), QString());
    EXPECT_TRUE(later.Messages().isEmpty());
    EXPECT_TRUE(later.Ok);

    // Once the card is built, the name is complete.
    Write(QStringLiteral("3.txt"), "three");
    // With card number 3 the name in braces becomes 3.txt, so the same call that gave an empty
    // text now reads the file.
    later.Deck.Run.Counters.CardNumber = 3;
    EXPECT_EQ(later.Eval(QString::fromUtf16(u"FILEREAD({\u00A7}.txt)")), QStringLiteral("\"three\""));
}

class DirFiles : public FileFunctions {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: it checks the folder and sets the deck folder against
        // which the listed paths are resolved.
        FileFunctions::SetUp();
        // The names carry the cases: an upper-case extension, square brackets, a hidden folder and
        // a folder with a dot in its name. The content is a mere "x", since only names are listed.
        for (const char* name : {"pics/a.png", "pics/Z.PNG", "pics/notes.txt", "pics/sub/c.png", "pics/sub/[x].png",
                                 "pics/sub/d.txt", "pics/.hidden/e.png", "pics/v1.2/f.png", "other/g.png"})
            Write(QString::fromLatin1(name), "x");
    }
};

TEST_F(DirFiles, ListsTheFilesOfFolderTreesSubfoldersFirst)
{
    // Within a folder, names sort without regard to case, so a.png comes before Z.PNG. With the
    // extensions txt|png, path 0 takes txt and path 1 takes png; with png alone, both paths take
    // index 0.
    ExpectTable({
        // Masks match in any case; hidden folders are passed over; square
        // brackets come back as codes.
        {u"DIRFILES(pics/*.png)", u"pics/sub/\\91\\x\\93\\.png|pics/sub/c.png|pics/v1.2/f.png|pics/a.png|pics/Z.PNG"},
        {u"DIRFILES(pics\\sub\\*.txt)", u"pics/sub/d.txt"},
        // A folder alone lists all its files.
        {u"DIRFILES(pics/sub)", u"pics/sub/\\91\\x\\93\\.png|pics/sub/c.png|pics/sub/d.txt"},
        {u"DIRFILES(pics/sub/|other)", u"pics/sub/\\91\\x\\93\\.png|pics/sub/c.png|pics/sub/d.txt|other/g.png"},
        // Two arguments: path i takes extension i mod count.
        {u"DIRFILES(pics/sub|other, txt|png)", u"pics/sub/d.txt|other/g.png"},
        {u"DIRFILES(pics/sub|other, png)", u"pics/sub/\\91\\x\\93\\.png|pics/sub/c.png|other/g.png"},
        {u"DIRFILES(pics/sub, d.*)", u"pics/sub/d.txt"},
        // Missing folders and empty lists leave no element.
        {u"DIRFILES(missing|other|pics/sub/*.gif)", u"other/g.png"},
        {u"DIRFILES(missing)", u""},
    });
    // An absolute path stays absolute in the result, just as relative ones stay relative to the
    // working folder.
    const QString absolute = Path(QStringLiteral("other"));
    EXPECT_EQ(bench.Eval(QStringLiteral("DIRFILES(%1/*.png)").arg(absolute)), absolute + QStringLiteral("/g.png"));
}

TEST_F(DirFiles, ALinkBackUpTheTreeIsNotFollowed)
{
    // The link makes a cycle, pics/sub/loop leading back to pics. Following it would list the same
    // pictures again under ever longer paths.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("pics")), Path(QStringLiteral("pics/sub/loop"))));
    ExpectTable({{u"DIRFILES(pics/sub, png)", u"pics/sub/\\91\\x\\93\\.png|pics/sub/c.png"}});
}

TEST_F(DirFiles, ADeepTreeIsScannedOnlyToItsBound)
{
    // Seventy nested folders go deeper than the scan's bound; if that bound is raised past them,
    // this tree has to grow as well.
    QString deep = QStringLiteral("deep");
    for (int level = 0; level < 70; ++level)
        deep += QStringLiteral("/d");
    Write(deep + QStringLiteral("/bottom.txt"), "x");
    Write(QStringLiteral("deep/top.txt"), "x");
    const QString result = bench.Eval(QStringLiteral("DIRFILES(deep)"));
    EXPECT_FALSE(result.contains(QStringLiteral("bottom.txt")));
    // Reaching the bound is reported once. Just the start of the message is compared, so the test
    // does not depend on the figure that follows.
    ASSERT_EQ(bench.Messages().size(), 1);
    EXPECT_TRUE(bench.Messages().first().startsWith(QStringLiteral("7: DIRFILES stopped after ")))
        << bench.Messages().first().toStdString();
}

TEST_F(FileFunctions, InfoFileGivesExistenceAndPictureSize)
{
    // The sizes differ in width and height so that a swap would show. For EWH, a.png gives 1, 100
    // and 50 run together as 110050, and a missing file gives 000. A text file exists but has no
    // size, hence 0-0 1.
    Picture(QStringLiteral("a.png"), 100, 50);
    Picture(QStringLiteral("pics/b.png"), 7, 9);
    Write(QStringLiteral("notes.txt"), "not a picture");
    ExpectTable({
        {u"INFOFILE(EWH, a.png|missing.png)", u"110050|000"},
        {u"INFOFILE(W-H E, pics\\b.png| notes.txt )", u"\"7-9 1|0-0 1\""},
        {u"INFOFILE(E, a.png)", u"1"},
    });
}

TEST_F(FileFunctions, InfoSheetsListsTheSheetsOfAWorkbook)
{
    // Each sheet is a list of rows, and each row a list of cells; one cell is enough here because
    // only the sheet names are read.
    const TXlsxSheet first{QStringLiteral("Sheet1"), {{XlsxCellOf(QStringLiteral("name"))}}};
    const TXlsxSheet second{QStringLiteral("Sheet2"), {{XlsxCellOf(QStringLiteral("x"))}}};
    ASSERT_TRUE(WriteXlsx(Path(QStringLiteral("book.xlsx")), {first, second}));
    Write(QStringLiteral("plain.txt"), "a");
    // The answers have the form file!sheet, which INFOFIELDS accepts as a source. A missing file
    // or one that is no workbook gives an empty text without a message.
    ExpectTable({
        {u"INFOSHEETS(book.xlsx)", u"book.xlsx!Sheet1|book.xlsx!Sheet2"},
        {u"INFOSHEETS( book.xlsx )", u"book.xlsx!Sheet1|book.xlsx!Sheet2"},
        {u"INFOSHEETS(missing.xlsx)", u""},
        {u"INFOSHEETS(plain.txt)", u""},
    });
}

TEST_F(FileFunctions, InfoFieldsGathersTheFieldNamesOfEverySource)
{
    // The first row holds the field names; the Orc row is data and must not appear in the result.
    const TXlsxSheet first{QStringLiteral("Cards"),
                           {{XlsxCellOf(QStringLiteral("name")), XlsxCellOf(QStringLiteral("count"))},
                            {XlsxCellOf(QStringLiteral("Orc")), XlsxCellOf(QStringLiteral("2"))}}};
    const TXlsxSheet second{QStringLiteral("Extra"), {{XlsxCellOf(QStringLiteral("x"))}}};
    ASSERT_TRUE(WriteXlsx(Path(QStringLiteral("book.xlsx")), {first, second}));
    Write(QStringLiteral("data.csv"), "Name,Cost,Text\nOrc,3,hits\n");
    Write(QStringLiteral("semi.csv"), "Alpha;Beta\n1;2\n");
    // In the mixed call, Extra gives x and data.csv gives Name, Cost and Text. The workbook then
    // adds only count, because its name is already there as Name, and the spelling met first is
    // kept.
    ExpectTable({
        {u"INFOFIELDS(data.csv)", u"Name|Cost|Text"},
        // Sources in the order met, each name once whatever its case.
        {u"INFOFIELDS(book.xlsx!Extra, data.csv|missing.csv, book.xlsx)", u"x|Name|Cost|Text|count"},
        {u"INFOFIELDS(missing.csv)", u""},
    });
    // Text files are read with the deck's link separator.
    bench.Deck.EditScript(TestKey()).LinkRead.Separator = u';';
    ExpectTable({{u"INFOFIELDS(semi.csv)", u"Alpha|Beta"}});
}

TEST_F(FileFunctions, PdfPagesCountsThePagesOfAPdfFile)
{
    // The page counts differ, so an answer taken from the wrong file would show.
    Pdf(QStringLiteral("three.pdf"), 3);
    Pdf(QStringLiteral("sub/one.pdf"), 1);
    Write(QStringLiteral("fake.pdf"), "not a pdf at all");
    // A missing file and one that is a PDF by name only both count 0 pages, without a message.
    ExpectTable({
        {u"PDFPAGES(three.pdf)", u"3"},
        {u"PDFPAGES(sub\\one.pdf)", u"1"},
        {u"PDFPAGES(missing.pdf)", u"0"},
        {u"PDFPAGES(fake.pdf)", u"0"},
    });
}

} // namespace
