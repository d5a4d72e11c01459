// Linked data has bounds: a field count, a sheet's used range, the size of a
// workbook's parts, and a database query's time, rows and cell sizes. A
// source beyond one is refused with a message naming the LINK line; what
// lies within is read working in the cells that exist.
#include "labels/LabelTestSupport.h"
#include "labels/LinkReader.h"
#include "labels/XlsxWriter.h"

#include "support/HostileBytes.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"
#include "support/ZipEntries.h"
#include "support/ScriptKey.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct BoundRun : ScriptRun {
    QTemporaryDir Dir;
    BoundRun()
    {
        Deck.EditScript(TestKey()).Folder = Dir.path() + QLatin1Char('/');
        Deck.EditScript(TestKey()).FileName = Dir.filePath(QStringLiteral("deck.txt"));
    }
    QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }
    QString Log() const { return Messages().join(QLatin1Char('\n')); }
};

// A one-column workbook (name: Orc, Elf) with one more cell, a number, at
// the address (in a row below theirs), written into the sheet's data as a
// workbook program would.
bool WriteWorkbookWithCellAt(const QString& file, const QString& address, int row)
{
    const TXlsxSheet sheet{QStringLiteral("Sheet1"),
                           {{TXlsxCell{QStringLiteral("name")}}, {TXlsxCell{QStringLiteral("Orc")}},
                            {TXlsxCell{QStringLiteral("Elf")}}}};
    if (!WriteXlsx(file, {sheet}))
        return false;
    TZipEntries parts = ReadZipEntries(file);
    for (auto& [name, bytes] : parts) {
        if (name == QLatin1String("xl/worksheets/sheet1.xml"))
            bytes.replace("</sheetData>", QStringLiteral("<row r=\"%1\"><c r=\"%2\"><v>7</v></c></row></sheetData>")
                                              .arg(row)
                                              .arg(address)
                                              .toUtf8());
    }
    return WriteZipEntries(file, parts);
}

TEST(LinkBounds, AFieldCountBeyondTheBoundIsRefusedOnTheLinkLine)
{
    const struct {
        int Fields;
        bool Refused;
    } cases[] = {{100001, true}, {kMaxLinkFields + 1, true}, {200, false}};
    for (const auto& c : cases) {
        BoundRun run;
        QByteArray header;
        QByteArray row;
        for (int f = 0; f < c.Fields; ++f) {
            header += (f ? "," : "") + QByteArray("f") + QByteArray::number(f);
            row += f ? ",x" : "x";
        }
        WriteTestFile(run.Path("wide.csv"), header + "\n" + row + "\n");
        run.Validate(QStringLiteral("CARDS=1\nLINK = wide.csv"));
        const QString refusal = QStringLiteral("2: Too many fields <%1>, at most %2 are allowed")
                                    .arg(c.Fields)
                                    .arg(kMaxLinkFields);
        EXPECT_EQ(run.Messages().contains(refusal), c.Refused) << c.Fields << run.Log().left(300).toStdString();
        EXPECT_EQ(run.Label(QStringLiteral("[f0]")), c.Refused ? QString() : QStringLiteral("x")) << c.Fields;
    }
}

// Repeated field names are numbered in one walk over the fields.
TEST(LinkBounds, RepeatedFieldNamesAreNumberedInOrder)
{
    BoundRun run;
    WriteTestFile(run.Path("names.csv"), "a,b,a,c,b,a\n1,2,3,4,5,6\n");
    run.Validate(QStringLiteral("LINK = names.csv"));
    const struct {
        const char* Label;
        const char* Value;
    } cases[] = {{"[a1]", "1"}, {"[b1]", "2"}, {"[a2]", "3"}, {"[c]", "4"}, {"[b2]", "5"}, {"[a3]", "6"}};
    for (const auto& c : cases)
        EXPECT_EQ(run.Label(QLatin1String(c.Label)), QLatin1String(c.Value)) << c.Label << run.Log().toStdString();
}

// One cell far down and to the right makes a used range of billions of
// cells: refused at once, naming the LINK line. Within the bound the cells
// that exist are read, and the rows between them are empty.
TEST(LinkBounds, ASheetsUsedRangeIsBounded)
{
    const struct {
        const char* Address;
        int Row;
        const char* Message; // part of the refusal; null when read
    } cases[] = {
        {"XFD1048576", 1048576, "2: The sheet <Sheet1> of <"},
        {"A1048576", 1048576, "spans 1048576 rows and 1 columns, more than a link reads"},
        {"AZ4", 4, nullptr},
        {"C2000", 2000, nullptr},
    };
    for (const auto& c : cases) {
        BoundRun run;
        ASSERT_TRUE(WriteWorkbookWithCellAt(run.Path("book.xlsx"), QLatin1String(c.Address), c.Row));
        run.Validate(QStringLiteral("CARDS=1\nLINK = book.xlsx"));
        if (c.Message) {
            EXPECT_TRUE(run.Log().contains(QLatin1String(c.Message))) << c.Address << run.Log().toStdString();
            EXPECT_EQ(run.Label(QStringLiteral("[name]")), QString()) << c.Address;
            continue;
        }
        const QStringList names = run.Label(QStringLiteral("[name]")).split(QLatin1Char('|'));
        ASSERT_EQ(names.size(), c.Row - 1) << c.Address << run.Log().toStdString();
        EXPECT_EQ(names[0], QStringLiteral("Orc"));
        EXPECT_EQ(names[1], QStringLiteral("Elf"));
        EXPECT_EQ(names.count(QString()), c.Row - 3) << c.Address;
    }
}

// An old workbook's sheets are bounded before their reader sets aside the
// cells they claim (16 bytes each, however few the file holds), all sheets
// together; a sheet within that bound is bounded as a new workbook's. Each
// refusal names the LINK line and what was too large.
TEST(LinkBounds, AnOldWorkbooksClaimsAndDimensionAreBounded)
{
    const QList<QByteArray> texts = {"name", "Orc", "Elf"};
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Message; // null when read
    } cases[] = {
        {"old", OldWorkbook(3, 1, texts), nullptr},
        {"compound", CompoundWorkbook(2, 3, 1, texts), nullptr},
        {"wide", OldWorkbook(3, 20000, texts), "> spans 3 rows and 20000 columns, more than a link reads"},
        {"claims", OldWorkbook(65535, 256, texts), "> claim 16776960 cells, more than a link reads"},
        {"sheets", CompoundWorkbook(3, 65536, 64, texts), "> claim 12582912 cells, more than a link reads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BoundRun run;
        ASSERT_TRUE(WriteTestFile(run.Path("book.xls"), c.Bytes));
        run.Validate(QStringLiteral("CARDS=1\nLINK = book.xls"));
        if (!c.Message) {
            EXPECT_EQ(run.Label(QStringLiteral("[name]")), QStringLiteral("Orc|Elf")) << run.Log().toStdString();
            continue;
        }
        const QString prefix = QStringLiteral("2: The sheet") + (QByteArray(c.Name) == "wide" ? "" : "s")
            + QStringLiteral(" of <") + run.Path("book.xls");
        EXPECT_TRUE(run.Messages().contains(prefix + QLatin1String(c.Message))) << run.Log().toStdString();
        EXPECT_EQ(run.Label(QStringLiteral("[name]")), QString());
        const qint64 peak = PeakMemoryDuring([&] {
            BoundRun again;
            QFile::copy(run.Path("book.xls"), again.Path("book.xls"));
            again.Validate(QStringLiteral("CARDS=1\nLINK = book.xls"));
        });
        EXPECT_GE(peak, 0);
        EXPECT_LT(peak, qint64(32) << 20);
    }
}

// A workbook part whose directory claims more than the bound is refused
// before the loader inflates it; a file that is no workbook says why.
TEST(LinkBounds, WorkbookPartsAreBoundedAndFailuresSayWhy)
{
    BoundRun run;
    ASSERT_TRUE(WriteWorkbookWithCellAt(run.Path("book.xlsx"), QStringLiteral("B4"), 4));
    // The sheet part's sizes in the local header and the directory raised
    // to a gigabyte.
    WriteTestFile(run.Path("bomb.xlsx"),
                  WithClaimedSize(ReadTestFile(run.Path("book.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"), 1u << 30));
    WriteTestFile(run.Path("junk.xlsx"), "PK\x03\x04 no workbook at all");
    const struct {
        const char* Script;
        const char* Message;
    } cases[] = {
        {"LINK = bomb.xlsx", "1: Unable to read workbook <"},
        {"LINK = bomb.xlsx", "> unpacks to more than 268435456 bytes"},
        {"LINK = junk.xlsx", "1: Unable to read workbook <"},
    };
    for (const auto& c : cases) {
        BoundRun each;
        QFile::copy(run.Path("bomb.xlsx"), each.Path("bomb.xlsx"));
        QFile::copy(run.Path("junk.xlsx"), each.Path("junk.xlsx"));
        each.Validate(QLatin1String(c.Script));
        EXPECT_TRUE(each.Log().contains(QLatin1String(c.Message))) << c.Script << each.Log().toStdString();
        // The reason is never empty.
        for (const QString& line : each.Messages())
            EXPECT_FALSE(line.endsWith(QStringLiteral(">: "))) << line.toStdString();
    }
}

// A sheet part whose directory claims a kilobyte but whose data inflates to
// 300 MB (one cell of zeros) is refused as damaged (the loader would read
// the part's first kilobyte as the whole sheet), having cost what its
// directory claims, not what its data holds.
TEST(LinkBounds, AWorkbookPartInflatingPastItsClaimIsRefusedCheaply)
{
    BoundRun run;
    ASSERT_TRUE(WriteWorkbookWithCellAt(run.Path("book.xlsx"), QStringLiteral("B4"), 4));
    const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    {
        const TZipEntries parts = ReadZipEntries(run.Path("book.xlsx"));
        QuaZip zeros(run.Path("zeros.xlsx"));
        ASSERT_TRUE(zeros.open(QuaZip::mdCreate));
        for (const auto& [name, bytes] : parts) {
            const qsizetype at = name == sheet ? bytes.indexOf("</sheetData>") : -1;
            ASSERT_TRUE(at < 0 ? WriteZipEntryOfBlocks(zeros, name, bytes, {}, 0, {})
                               : WriteZipEntryOfBlocks(zeros, name,
                                                       bytes.left(at) + "<row r=\"9\"><c r=\"A9\" t=\"inlineStr\"><is><t>",
                                                       QByteArray(1 << 20, '0'), 300,
                                                       "</t></is></c></row>" + bytes.mid(at)));
        }
    }
    ASSERT_TRUE(WriteTestFile(run.Path("liar.xlsx"), WithClaimedSize(ReadTestFile(run.Path("zeros.xlsx")), sheet, 1024)));
    run.Validate(QStringLiteral("CARDS=1\nLINK = liar.xlsx"));
    EXPECT_TRUE(run.Messages().contains(QStringLiteral("2: Unable to read workbook <") + run.Path("liar.xlsx")
                                        + QStringLiteral(">: the entry <") + sheet + QStringLiteral("> is damaged")))
        << run.Log().toStdString();
    EXPECT_EQ(run.Label(QStringLiteral("[name]")), QString());
    const qint64 peak = PeakMemoryDuring([&] {
        BoundRun again;
        QFile::copy(run.Path("liar.xlsx"), again.Path("liar.xlsx"));
        again.Validate(QStringLiteral("CARDS=1\nLINK = liar.xlsx"));
    });
    EXPECT_GE(peak, 0);
    EXPECT_LT(peak, qint64(32) << 20);
}

// A linked database: a table of one text row and a blob row.
class DatabaseBounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_conn = MakeSqliteLink(m_dir.path(), {QStringLiteral("CREATE TABLE Cards (name TEXT)"),
                                               QStringLiteral("INSERT INTO Cards VALUES ('Orc'), ('Elf')")});
        ASSERT_FALSE(m_conn.isEmpty());
    }

    // The reader's answer to the query: the error, or "rows:" and the count.
    QString Read(const QString& query, int timeLimitMs, std::function<bool()> cancelled = {})
    {
        TLinkReadOptions options;
        options.QueryTimeLimitMs = timeLimitMs;
        options.QueryRowLimit = 1000;
        options.Cancelled = std::move(cancelled);
        TLinkTable table;
        QString error;
        if (!MakeDatabaseLinkReader(options)->Read(m_conn, query, table, error))
            return error;
        return QStringLiteral("rows:") + QString::number(table.Rows.size());
    }

    QTemporaryDir m_dir;
    QString m_conn;
};

const char kNeverEnds[] = "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT count(*) FROM r";

TEST_F(DatabaseBounds, AQueryHasATimeLimitACancelARowCapAndACellCap)
{
    const struct {
        const char* Query;
        int TimeLimitMs;
        bool Cancel;
        const char* Answer; // the start of the reader's answer
    } cases[] = {
        {"cards", 10000, false, "rows:3"},
        {kNeverEnds, 300, false, "The query of <"},
        {kNeverEnds, 300, false, "> took more than 0.3 s and was stopped"},
        {kNeverEnds, 60000, true, "> was cancelled"},
        {"SELECT randomblob(20000000)", 10000, false, "> holds more than 16777216 bytes"},
        {"SELECT zeroblob(1000)", 10000, false, "rows:2"},
        {"WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 1001) SELECT x FROM r", 0, false,
         "> gives more than 1000 rows"},
        {"WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 1000) SELECT x FROM r", 0, false,
         "rows:1001"},
    };
    for (const auto& c : cases) {
        QElapsedTimer clock;
        clock.start();
        const QString answer = Read(QLatin1String(c.Query), c.TimeLimitMs, c.Cancel ? [] { return true; } : std::function<bool()>());
        EXPECT_TRUE(answer.startsWith(QLatin1String(c.Answer)) || answer.contains(QLatin1String(c.Answer)))
            << c.Query << ": " << answer.toStdString();
        if (c.Cancel) {
            EXPECT_LT(clock.elapsed(), 10000) << c.Query;
        }
    }
}

// Through the LINK pass the refusal names the line.
TEST_F(DatabaseBounds, ARefusedQueryIsReportedOnItsLinkLine)
{
    ScriptRun run;
    run.Deck.EditScript(TestKey()).Folder = m_dir.path() + QLatin1Char('/');
    run.Validate(QStringLiteral("CARDS=1\nLINK = \"cards.conn!SELECT randomblob(20000000) AS name\""));
    EXPECT_TRUE(run.Messages().contains(QStringLiteral("2: A cell of the query of <") + m_conn
                                        + QStringLiteral("> holds more than 16777216 bytes")))
        << run.Messages().join(QLatin1Char('\n')).toStdString();
}

} // namespace
