/*
 * Checks links to .xlsx workbooks and SQLite databases, the export of labels and rows to
 * workbooks, and the listing of field names. WriteWorkbook() builds a fixed two-sheet book, which
 * WorkbookRun puts into a new temporary folder for each run. Script tests validate a LINK to it
 * and read labels; the export tests write a file, read it back with ReadWorkbookSheets() and
 * compare it as text through SheetText(). Since expected values rest on the book's exact cells and
 * fonts, a change in WriteWorkbook() touches many of them.
 */
#include "labels/LabelTestSupport.h"
#include "labels/LinkReader.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "labels/WorkbookFiles.h"
#include "labels/XlsxWriter.h"
#include "support/ScriptKey.h"

#include <QMap>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>

namespace {

// A workbook of two sheets: "Alpha" (name, count, flag, note) and "Beta".
// Booleans need a cell type the writer does not make: that sheet is patched;
// so is the bold font, which is made Arial to tell its cells apart.
void WriteWorkbook(const QString& path)
{
    // Both helpers take the value as text; the second member of the cell marks a number and the
    // third bold type.
    auto text = [](const char* t, bool bold = false) { return TXlsxCell{QString::fromUtf8(t), false, bold}; };
    auto number = [](const char* t) { return TXlsxCell{QString::fromUtf8(t), true, false}; };
    // Orc and Elf differ in number, flag, note and font, so a value taken from the wrong row is
    // noticed. Under the header in row 1 the flags are the cells C2 and C3 patched below.
    TXlsxSheet alpha{QStringLiteral("Alpha"),
                     {{text("name"), text("count"), text("flag"), text("note")},
                      {text("Orc"), number("1.5"), number("1"), text("a, b")},
                      {text("Elf", true), number("2"), number("0"), text("line\nbreak")}}};
    TXlsxSheet beta{QStringLiteral("Beta"), {{text("x")}, {text("beta")}}};
    // ASSERT_TRUE leaves just this function, so after a failure the calling test goes on without a
    // usable book.
    ASSERT_TRUE(WriteXlsx(path, {alpha, beta}));
    // The flag cells become booleans (t="b").
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    // The parts are held in memory because the archive is written anew under the same path.
    QMap<QString, QByteArray> parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        parts[zip.getCurrentFileName()] = file.readAll();
    }
    // Closed before the same file is opened again with mdCreate, which starts an empty archive.
    zip.close();
    QByteArray& sheet = parts[QStringLiteral("xl/worksheets/sheet1.xml")];
    // The texts must match what the writer produces, character for character. If its markup
    // changes, nothing is replaced here and the flags stay the numbers 1 and 0 instead of True and
    // False.
    sheet.replace("<c r=\"C2\"><v>", "<c r=\"C2\" t=\"b\"><v>").replace("<c r=\"C3\"><v>", "<c r=\"C3\" t=\"b\"><v>");
    parts[QStringLiteral("xl/styles.xml")].replace("<b/><sz val=\"11\"/><name val=\"Calibri\"/>",
                                                    "<b/><sz val=\"11\"/><name val=\"Arial\"/>");
    QuaZip out(path);
    ASSERT_TRUE(out.open(QuaZip::mdCreate));
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        QuaZipFile file(&out);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key()));
        file.write(it.value());
        file.close();
    }
    out.close();
}

// A deck with book.xlsx beside it. The folder is set up before the constructor's body runs, so the
// book is ready when a test calls Validate(), and other data files can still be added to Dir.
struct WorkbookRun : ScriptRun {
    QTemporaryDir Dir;
    WorkbookRun()
    {
        Deck.EditScript(TestKey()).Folder = Dir.path() + QLatin1Char('/');
        Deck.EditScript(TestKey()).FileName = Dir.filePath(QStringLiteral("deck.txt"));
        WriteWorkbook(Dir.filePath(QStringLiteral("book.xlsx")));
    }
};

// Without a sheet name the first sheet is read; a given name ignores case. The bold Elf comes with
// <b> tags, a break inside a cell becomes #LINE#BREAK# unless LINKNEW names another text, and
// LINKBOOL replaces True and False.
TEST(LinkWorkbooks, SheetsCellsAndStyles)
{
    struct {
        const char16_t* script;
        const char16_t* label;
        const char16_t* value;
    } cases[] = {
        {u"LINK = book.xlsx", u"[name]", u"Orc|<b>Elf</b>"},
        {u"LINK = book.xlsx!alpha", u"[count]", u"1.5|2"},
        {u"LINK = book.xlsx", u"[flag]", u"True|False"},
        {u"LINKBOOL = yes, no\nLINK = book.xlsx", u"[flag]", u"yes|no"},
        {u"LINK = book.xlsx", u"[note]", u"a\\44\\ b|line#LINE#BREAK#break"},
        {u"LINKNEW = <br>\nLINK = book.xlsx", u"[note]", u"a\\44\\ b|line<br>break"},
        {u"LINK = book.xlsx!BETA", u"[x]", u"beta"},
    };
    for (const auto& c : cases) {
        // Made before the run and so still in force while the workbook is read: the count must
        // come out as 1.5 with a point.
        CommaLocaleScope comma;
        WorkbookRun run;
        run.Validate(QString::fromUtf16(c.script));
        EXPECT_EQ(run.Label(QString::fromUtf16(c.label)), QString::fromUtf16(c.value))
            << QString::fromUtf16(c.script).toStdString() << run.Messages().join(QLatin1Char('\n')).toStdString();
    }
    WorkbookRun run;
    // A sheet that does not exist gives no rows; the first sheet is not taken in its place.
    run.Validate(QStringLiteral("LINK = book.xlsx!Gamma"));
    EXPECT_EQ(run.Deck.Script().LinkedRowCount, 0);
}

// LINKCOLOR fills a label from the look of a column's cells, here N for the font name. That list
// has to be filtered, sorted and copied together with the rows: sorted by count downwards, 2 comes
// before 1.5, so Arial leads, and with LINKMULTI = 2 each font appears twice.
TEST(LinkWorkbooks, CellPropertiesFollowTheirRows)
{
    // Elf is bold, in Arial; Orc in Calibri.
    struct {
        // In the last case the fonts come from the count column, whose cells are not bold, so both
        // are Calibri.
        const char16_t* script;
        const char16_t* value; // of [fn]
    } cases[] = {
        {u"LINKCOLOR = fn, name, N\nLINK = book.xlsx", u"Calibri|Arial"},
        {u"LINKCOLOR = fn, name, n\nLINKFILTER = name <> Orc\nLINK = book.xlsx", u"Arial"},
        {u"LINKCOLOR = fn, name, N\nLINKSORT = count, DN\nLINK = book.xlsx", u"Arial|Calibri"},
        {u"LINKCOLOR = fn, name, N\nLINKMULTI = 2\nLINK = book.xlsx", u"Calibri|Calibri|Arial|Arial"},
        {u"LINKCOLOR = fs, name, S\nLINKCOLOR = fn, count, N\nLINK = book.xlsx", u"Calibri|Calibri"},
    };
    for (const auto& c : cases) {
        WorkbookRun run;
        run.Validate(QString::fromUtf16(c.script));
        EXPECT_EQ(run.Label(QStringLiteral("[fn]")), QString::fromUtf16(c.value))
            << QString::fromUtf16(c.script).toStdString() << run.Messages().join(QLatin1Char('\n')).toStdString();
    }
    // S gives the font size, which is 11 for both fonts. Without a letter the label gets the
    // background, white for cells without a fill.
    WorkbookRun run;
    run.Validate(QStringLiteral("LINKCOLOR = fs, name, S\nLINKCOLOR = bg, name\nLINK = book.xlsx"));
    EXPECT_EQ(run.Label(QStringLiteral("[fs]")), QStringLiteral("11|11"));
    EXPECT_EQ(run.Label(QStringLiteral("[bg]")), QStringLiteral("#FFFFFF|#FFFFFF"));
}

// Elf is bold in the workbook and plain in the CSV file, so the labels can be equal only if
// LINKUNI = OFF leaves out the <b> tags. The given names match both headers, so neither header
// counts as data.
TEST(LinkWorkbooks, SameDataFromCsvAndWorkbook)
{
    WorkbookRun run;
    WriteTestFile(run.Dir.filePath(QStringLiteral("data.csv")), "name,count\nOrc,1.5\nElf,2\n");
    run.Validate(QStringLiteral("LINK = data.csv, name, count\n[a]=[name]/[count]"));
    const QString fromCsv = run.Label(QStringLiteral("[a]"));
    WorkbookRun book;
    book.Validate(QStringLiteral("LINKUNI = OFF\nLINK = book.xlsx, name, count\n[a]=[name]/[count]"));
    EXPECT_EQ(book.Label(QStringLiteral("[a]")), fromCsv);
}

TEST(LinkDatabases, SqliteThroughAConnFile)
{
    QTemporaryDir dir;
    // Creates the database and the cards.conn that the scripts link to; an empty result means that
    // this failed.
    ASSERT_FALSE(MakeSqliteLink(dir.path(), {QStringLiteral("CREATE TABLE Cards (name TEXT, cost INTEGER)"),
                                             QStringLiteral("INSERT INTO Cards VALUES ('Orc', 3), ('Elf', 2)")})
                     .isEmpty());
    // The table is found as "cards" though it was created as "Cards", and also without a name. A
    // statement that is no SELECT, or a second one after a semicolon, is refused with a message
    // and leaves [name] empty.
    struct {
        const char16_t* script;
        const char16_t* value;     // of [name]
        const char16_t* message;   // in the log
    } cases[] = {
        {u"LINK = cards.conn!cards", u"Orc|Elf", nullptr},
        {u"LINK = cards.conn", u"Orc|Elf", nullptr},
        {u"LINK = \"cards.conn!SELECT name FROM Cards ORDER BY name\"", u"Elf|Orc", nullptr},
        {u"LINK = \"cards.conn!DELETE FROM Cards\"", u"", u"Only a table name or a single SELECT statement"},
        {u"LINK = \"cards.conn!SELECT 1; DELETE FROM Cards\"", u"", u"Only a table name or a single SELECT"},
    };
    for (const auto& c : cases) {
        ScriptRun run;
        run.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
        run.Deck.EditScript(TestKey()).FileName = dir.filePath(QStringLiteral("deck.txt"));
        run.Validate(QString::fromUtf16(c.script));
        EXPECT_EQ(run.Label(QStringLiteral("[name]")), QString::fromUtf16(c.value))
            << QString::fromUtf16(c.script).toStdString() << run.Messages().join(QLatin1Char('\n')).toStdString();
        if (c.message) {
            EXPECT_TRUE(run.Messages().join(QLatin1Char('\n')).contains(QString::fromUtf16(c.message)));
        }
    }
    // A new run reads the table once more after the refused statements.
    ScriptRun after;
    after.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
    after.Validate(QStringLiteral("LINK = cards.conn!cards"));
    EXPECT_EQ(after.Label(QStringLiteral("[name]")), QStringLiteral("Orc|Elf")); // nothing deleted
}

// The cell texts of a sheet, rows joined by "\n" and cells by ",", with
// number cells marked "#".
QString SheetText(const TXlsxSheet& sheet)
{
    // A row with the text Orc and the number 3 becomes "Orc,#3". Commas inside a cell are not
    // marked, so "a, b" looks like two cells in the expected texts.
    QStringList rows;
    for (const auto& row : sheet.Rows) {
        QStringList cells;
        for (const TXlsxCell& cell : row)
            cells << (cell.Number ? QStringLiteral("#") : QString()) + cell.Text;
        rows << cells.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char('\n'));
}

// Returns an empty array when the archive cannot be opened or has no such part, which makes a
// following contains() fail.
QByteArray ZipPart(const QString& file, const QString& part)
{
    QuaZip zip(file);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(part))
        return {};
    QuaZipFile entry(&zip);
    entry.open(QIODevice::ReadOnly);
    return entry.readAll();
}

// Each label becomes a column with its name, without brackets, as the header. Shorter columns are
// filled up with empty cells: the third row is "Troll" and three empty ones. The quotes around the
// value of [note] are taken off, yet it is still split at "|".
TEST(WorkbookFiles, LabelsExportedToASheet)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("14_05_09.xlsx"));
    // The export has to replace a file that already exists, even one that is no workbook.
    WriteTestFile(file, "an older file");
    ASSERT_TRUE(ExportLabelsToWorkbook({QStringLiteral("[name]=Orc|Elf|Troll"), QStringLiteral("[cost]=3|2.50"),
                                        QStringLiteral("[note]=\"a, b|x\""), QStringLiteral("[empty]=")},
                                       file, QStringLiteral("14_05_09")));
    QList<TXlsxSheet> sheets;
    QString error;
    ASSERT_TRUE(ReadWorkbookSheets(file, sheets, error)) << error.toStdString();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].Name, QStringLiteral("14_05_09"));
    // 2.50 is stored as the number 2.5; its second decimal survives in the cell's number format.
    EXPECT_EQ(SheetText(sheets[0]), QStringLiteral("name,cost,note,empty\nOrc,#3,a, b,\nElf,#2.5,x,\nTroll,,,"));
    // 2.50 keeps its two decimals on screen.
    EXPECT_TRUE(ZipPart(file, QStringLiteral("xl/styles.xml")).contains("formatCode=\"0.00\""));

    // Linked again, the sheet gives the same labels back.
    ScriptRun run;
    run.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
    run.Validate(QStringLiteral("LINK = 14_05_09.xlsx"));
    EXPECT_EQ(run.Label(QStringLiteral("[name]")), QStringLiteral("Orc|Elf|Troll"));
    // The padding of the short column comes back as an empty third item.
    EXPECT_EQ(run.Label(QStringLiteral("[cost]")), QStringLiteral("3|2.5|"));
}

TEST(WorkbookFiles, RowsWrittenNewOrAppended)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.xlsx"));
    // Each string is one row. Blanks around cells are dropped, the quotes keep "Orc, big" in one
    // cell, and 3 is written as a number.
    ASSERT_TRUE(ExportRowsToWorkbook({QStringLiteral("name, cost"), QStringLiteral("\"Orc, big\" , 3")}, file, false,
                                     QStringLiteral("SAVELABEL")));
    QList<TXlsxSheet> sheets;
    QString error;
    ASSERT_TRUE(ReadWorkbookSheets(file, sheets, error));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].Name, QStringLiteral("SAVELABEL"));
    EXPECT_EQ(SheetText(sheets[0]), QStringLiteral("name,cost\nOrc, big,#3"));

    // Appending keeps the other sheets and adds below the last row, to the
    // sheet of that name in any case or to a new one.
    const QString book = dir.filePath(QStringLiteral("book.xlsx"));
    WriteWorkbook(book);
    // "beta" finds the sheet Beta, while "New" on the following line matches none and is added at
    // the end.
    ASSERT_TRUE(ExportRowsToWorkbook({QStringLiteral("gamma, 1.25")}, book, true, QStringLiteral("beta")));
    ASSERT_TRUE(ExportRowsToWorkbook({QStringLiteral("z")}, book, true, QStringLiteral("New")));
    ASSERT_TRUE(ReadWorkbookSheets(book, sheets, error));
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets[0].Name, QStringLiteral("Alpha"));
    // The flag reads as "1" without the number mark, since a boolean cell is known by its own
    // member. This shows that appending keeps the cell types of the other sheets.
    EXPECT_EQ(SheetText(sheets[0]).section(QLatin1Char('\n'), 0, 1), QStringLiteral("name,count,flag,note\nOrc,#1.5,1,a, b"));
    EXPECT_TRUE(sheets[0].Rows[1][2].Boolean);
    // The new row has two cells, so the older rows of one cell are read back with an empty second
    // one.
    EXPECT_EQ(SheetText(sheets[1]), QStringLiteral("x,\nbeta,\ngamma,#1.25"));
    EXPECT_EQ(sheets[2].Name, QStringLiteral("New"));
    EXPECT_EQ(SheetText(sheets[2]), QStringLiteral("z"));

    // Without append the file is replaced; a file that is no workbook is
    // never replaced by an append.
    ASSERT_TRUE(ExportRowsToWorkbook({QStringLiteral("only")}, book, false, QString()));
    ASSERT_TRUE(ReadWorkbookSheets(book, sheets, error));
    ASSERT_EQ(sheets.size(), 1);
    // An empty sheet name falls back to Sheet1.
    EXPECT_EQ(sheets[0].Name, QStringLiteral("Sheet1"));
    const QString broken = dir.filePath(QStringLiteral("broken.xlsx"));
    WriteTestFile(broken, "not a workbook");
    // The append must report failure and leave the bytes as they were, since a file that cannot be
    // read as a workbook has contents that would be lost.
    EXPECT_FALSE(ExportRowsToWorkbook({QStringLiteral("a")}, broken, true, QString()));
    EXPECT_EQ(ReadTestFile(broken), QByteArray("not a workbook"));
}

// The function adds to the list it is given, so names from several sources collect in one list in
// the order found.
TEST(LinkReaders, FieldNamesOfLinkedSources)
{
    WorkbookRun run;
    WriteTestFile(run.Dir.filePath(QStringLiteral("data.csv")), "Name, cost\nOrc,1\n");
    WriteTestFile(run.Dir.filePath(QStringLiteral("semi.csv")), "a;b\n1;2\n");
    QStringList names;
    ReadLinkFieldNames(run.Deck.Script(), run.Dir.filePath(QStringLiteral("data.csv")), QString(), names);
    EXPECT_EQ(names, (QStringList{"Name", "cost"}));
    // Names already listed, in any case, are not added again.
    ReadLinkFieldNames(run.Deck.Script(), run.Dir.filePath(QStringLiteral("book.xlsx")), QString(), names);
    // The workbook's "name" is skipped because "Name" from the CSV file is already there; the
    // first spelling stays.
    EXPECT_EQ(names, (QStringList{"Name", "cost", "count", "flag", "note"}));
    ReadLinkFieldNames(run.Deck.Script(), run.Dir.filePath(QStringLiteral("book.xlsx")), QStringLiteral("beta"), names);
    EXPECT_EQ(names.last(), QStringLiteral("x"));
    // The deck's separator applies; a missing file adds nothing.
    QStringList other;
    // Set on the deck rather than passed in, because the reader takes its settings from the
    // script. With a comma the header "a;b" would be one name.
    run.Deck.EditScript(TestKey()).LinkRead.Separator = QLatin1Char(';');
    ReadLinkFieldNames(run.Deck.Script(), run.Dir.filePath(QStringLiteral("semi.csv")), QString(), other);
    ReadLinkFieldNames(run.Deck.Script(), run.Dir.filePath(QStringLiteral("missing.csv")), QString(), other);
    EXPECT_EQ(other, (QStringList{"a", "b"}));
}

} // namespace

