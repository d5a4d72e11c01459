#include "labels/LabelTestSupport.h"
#include "labels/LinkReader.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <gtest/gtest.h>

namespace {

// A workbook of two sheets: "Alpha" (name, count, flag, note) and "Beta".
void WriteWorkbook(const QString& path)
{
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* alpha = workbook_add_worksheet(book, "Alpha");
    lxw_worksheet* beta = workbook_add_worksheet(book, "Beta");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    const char* header[] = {"name", "count", "flag", "note"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(alpha, 0, lxw_col_t(c), header[c], nullptr);
    worksheet_write_string(alpha, 1, 0, "Orc", nullptr);
    worksheet_write_number(alpha, 1, 1, 1.5, nullptr);
    worksheet_write_boolean(alpha, 1, 2, 1, nullptr);
    worksheet_write_string(alpha, 1, 3, "a, b", nullptr);
    worksheet_write_string(alpha, 2, 0, "Elf", bold);
    worksheet_write_number(alpha, 2, 1, 2, nullptr);
    worksheet_write_boolean(alpha, 2, 2, 0, nullptr);
    worksheet_write_string(alpha, 2, 3, "line\nbreak", nullptr);
    worksheet_write_string(beta, 0, 0, "x", nullptr);
    worksheet_write_string(beta, 1, 0, "beta", nullptr);
    workbook_close(book);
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
        if (c.message)
            EXPECT_TRUE(run.Messages().join(QLatin1Char('\n')).contains(QString::fromUtf16(c.message)));
    }
    ScriptRun after;
    after.Deck.Folder = dir.path() + QLatin1Char('/');
    after.Validate(QStringLiteral("LINK = cards.conn!cards"));
    EXPECT_EQ(after.Label(QStringLiteral("[name]")), QStringLiteral("Orc|Elf")); // nothing deleted
}

} // namespace
