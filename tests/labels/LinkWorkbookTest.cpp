#include "labels/LabelTestSupport.h"
#include "labels/LinkReader.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "labels/XlsxWriter.h"

#include <QMap>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>

namespace {

// A workbook of two sheets: "Alpha" (name, count, flag, note) and "Beta".
// Booleans need a cell type the writer does not make: that sheet is patched.
void WriteWorkbook(const QString& path)
{
    auto text = [](const char* t, bool bold = false) { return TXlsxCell{QString::fromUtf8(t), false, bold}; };
    auto number = [](const char* t) { return TXlsxCell{QString::fromUtf8(t), true, false}; };
    TXlsxSheet alpha{QStringLiteral("Alpha"),
                     {{text("name"), text("count"), text("flag"), text("note")},
                      {text("Orc"), number("1.5"), number("1"), text("a, b")},
                      {text("Elf", true), number("2"), number("0"), text("line\nbreak")}}};
    TXlsxSheet beta{QStringLiteral("Beta"), {{text("x")}, {text("beta")}}};
    ASSERT_TRUE(WriteXlsx(path, {alpha, beta}));
    // The flag cells become booleans (t="b").
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    QMap<QString, QByteArray> parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        parts[zip.getCurrentFileName()] = file.readAll();
    }
    zip.close();
    QByteArray& sheet = parts[QStringLiteral("xl/worksheets/sheet1.xml")];
    sheet.replace("<c r=\"C2\"><v>", "<c r=\"C2\" t=\"b\"><v>").replace("<c r=\"C3\"><v>", "<c r=\"C3\" t=\"b\"><v>");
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

struct WorkbookRun : ScriptRun {
    QTemporaryDir Dir;
    WorkbookRun()
    {
        Deck.Folder = Dir.path() + QLatin1Char('/');
        Deck.FileName = Dir.filePath(QStringLiteral("deck.txt"));
        WriteWorkbook(Dir.filePath(QStringLiteral("book.xlsx")));
    }
};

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
        CommaLocaleScope comma;
        WorkbookRun run;
        run.Validate(QString::fromUtf16(c.script));
        EXPECT_EQ(run.Label(QString::fromUtf16(c.label)), QString::fromUtf16(c.value))
            << QString::fromUtf16(c.script).toStdString() << run.Messages().join(QLatin1Char('\n')).toStdString();
    }
    WorkbookRun run;
    run.Validate(QStringLiteral("LINK = book.xlsx!Gamma"));
    EXPECT_EQ(run.Deck.LinkedRowCount, 0);
}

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
    const QString dbPath = dir.filePath(QStringLiteral("cards.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(dbPath);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE Cards (name TEXT, cost INTEGER)"));
        q.exec(QStringLiteral("INSERT INTO Cards VALUES ('Orc', 3), ('Elf', 2)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    WriteTestFile(dir.filePath(QStringLiteral("cards.conn")),
                  (QStringLiteral("driver=QSQLITE\ndatabase=") + dbPath + QLatin1Char('\n')).toUtf8());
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
        run.Deck.Folder = dir.path() + QLatin1Char('/');
        run.Deck.FileName = dir.filePath(QStringLiteral("deck.txt"));
        run.Validate(QString::fromUtf16(c.script));
        EXPECT_EQ(run.Label(QStringLiteral("[name]")), QString::fromUtf16(c.value))
            << QString::fromUtf16(c.script).toStdString() << run.Messages().join(QLatin1Char('\n')).toStdString();
        if (c.message) {
            EXPECT_TRUE(run.Messages().join(QLatin1Char('\n')).contains(QString::fromUtf16(c.message)));
        }
    }
    ScriptRun after;
    after.Deck.Folder = dir.path() + QLatin1Char('/');
    after.Validate(QStringLiteral("LINK = cards.conn!cards"));
    EXPECT_EQ(after.Label(QStringLiteral("[name]")), QStringLiteral("Orc|Elf")); // nothing deleted
}

} // namespace

