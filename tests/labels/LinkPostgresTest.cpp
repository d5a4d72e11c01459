/*
 * Checks that links can read a PostgreSQL database through a .conn file and cannot write to it.
 * Execute() prepares and counts rows over its own connection, apart from the link code under test.
 * The script tests then validate LINK lines and look at labels, log and the validated state, while
 * the last test calls the reader directly to set its time limit and cancel function. Tests that
 * need a server are skipped when none is running.
 */
#include "labels/LabelTestSupport.h"
#include "labels/LinkReader.h"

#include "store/PostgresServer.h"
#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs statements on the server's database "postgres"; false when one fails.
bool Execute(const PostgresServer& server, const QStringList& statements, int* count = nullptr)
{
    // A named connection leaves Qt's default connection alone.
    const QString name = QStringLiteral("link_setup");
    bool ok = true;
    {
        // The handle lives in a block of its own because removeDatabase() must not be called while
        // a QSqlDatabase or QSqlQuery still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.SocketFolder());
        db.setPort(server.Port());
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(QStringLiteral("postgres"));
        ok = db.open();
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            // After the first failure ok stays false and the remaining statements are not run.
            // When count is given it takes the first column of a statement's first row.
            ok = ok && query.exec(statement);
            if (ok && count && query.next())
                *count = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

TEST(LinkDatabases, PostgresTableThroughAConnFile)
{
    PostgresServer server;
    if (!server.Running())
        GTEST_SKIP() << "no PostgreSQL server: " << server.Problem().toStdString();
    // The rows cover the conversions tested below: a boolean, a fraction and a whole number in a
    // double column, a text with a comma, and a NULL.
    ASSERT_TRUE(Execute(server, {QStringLiteral("CREATE TABLE cards (name text, cost integer, rare boolean, "
                                                "weight double precision, note text)"),
                                 QStringLiteral("INSERT INTO cards VALUES ('Orc', 3, true, 1.5, 'a, b'), "
                                                "('Elf', 2, false, 2, NULL)")}));
    QTemporaryDir dir;
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("cards.conn")), server.ConnectionText().toUtf8()));

    // The part after "!" is a table name, in any case, or a query; without it the table of the
    // database is read. The double 2 comes out as "2" and the NULL as an empty item, so [note]
    // ends with "|".
    struct {
        const char16_t* script;
        const char16_t* label;
        const char16_t* value;   // empty: the label is not defined
        const char16_t* message; // in the log, or nullptr
    } cases[] = {
        {u"LINK = cards.conn!CARDS", u"[name]", u"Orc|Elf", nullptr},
        {u"LINK = cards.conn", u"[cost]", u"3|2", nullptr},
        {u"LINK = cards.conn!cards", u"[rare]", u"True|False", nullptr},
        {u"LINKBOOL = yes, no\nLINK = cards.conn!cards", u"[rare]", u"yes|no", nullptr},
        {u"LINK = cards.conn!cards", u"[weight]", u"1.5|2", nullptr},
        {u"LINK = cards.conn!cards", u"[note]", u"a\\44\\ b|", nullptr},
        {u"LINK = \"cards.conn!SELECT name FROM cards ORDER BY name\"", u"[name]", u"Elf|Orc", nullptr},
        // Only reading: other statements are refused before they reach the
        // server, and a write hidden in a query fails in the read-only
        // transaction.
        {u"LINK = \"cards.conn!DELETE FROM cards\"", u"[name]", u"",
         u"Only a table name or a single SELECT statement is accepted: <DELETE FROM cards>"},
        {u"LINK = \"cards.conn!SELECT 1; DROP TABLE cards\"", u"[name]", u"", u"Only a table name"},
        {u"LINK = \"cards.conn!WITH gone AS (DELETE FROM cards RETURNING name) SELECT name FROM gone\"", u"[name]",
         u"", u"Database query failed"},
    };
    for (const auto& c : cases) {
        ScriptRun run;
        run.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
        run.Deck.EditScript(TestKey()).FileName = dir.filePath(QStringLiteral("deck.txt"));
        run.Validate(QString::fromUtf16(c.script));
        const QString messages = run.Messages().join(QLatin1Char('\n'));
        EXPECT_EQ(run.Label(QString::fromUtf16(c.label)), QString::fromUtf16(c.value))
            << QString::fromUtf16(c.script).toStdString() << "\n" << messages.toStdString();
        if (c.message) {
            EXPECT_TRUE(messages.contains(QString::fromUtf16(c.message))) << messages.toStdString();
            // A refused or failed query is an error that leaves the script unvalidated, not just
            // an empty label.
            EXPECT_FALSE(run.Deck.Window.Validated);
        }
        // The connection text, with its host and user, never reaches the log.
        EXPECT_FALSE(messages.contains(server.SocketFolder())) << messages.toStdString();
    }
    // Counted over the separate connection, so the result does not depend on what the link code
    // reports.
    int rows = 0;
    ASSERT_TRUE(Execute(server, {QStringLiteral("SELECT count(*) FROM cards")}, &rows));
    EXPECT_EQ(rows, 2); // nothing deleted
}

// The folder given as host does not exist, so opening fails. The message may name the link, but
// neither the password nor the host from the file.
TEST(LinkDatabases, UnreachableServerIsAnErrorWithoutItsAddress)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("cards.conn")),
                              "driver=QPSQL\nhost=/nonexistent-socket-folder\nport=1\ndatabase=x\nuser=u\npassword=secret\n"));
    ScriptRun run;
    run.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
    run.Deck.EditScript(TestKey()).FileName = dir.filePath(QStringLiteral("deck.txt"));
    run.Validate(QStringLiteral("LINK = cards.conn!cards"));
    const QString messages = run.Messages().join(QLatin1Char('\n'));
    EXPECT_TRUE(messages.contains(QStringLiteral("Unable to open the database of <"))) << messages.toStdString();
    EXPECT_FALSE(messages.contains(QStringLiteral("secret")));
    EXPECT_FALSE(messages.contains(QStringLiteral("nonexistent-socket-folder")));
    EXPECT_FALSE(run.Deck.Window.Validated);
}

} // namespace

namespace {

// A query on the server has the same bounds: its statement time limit,
// its cells' size, Cancel between the rows and Cancel while the server
// still works on the query (the server is told to stop it, long before the
// query or its time limit would end).
TEST(LinkDatabases, PostgresQueriesAreBounded)
{
    // Drives the reader without a script, since the limits are passed in its options.
    PostgresServer server;
    if (!server.Running())
        GTEST_SKIP() << "no PostgreSQL server: " << server.Problem().toStdString();
    QTemporaryDir dir;
    const QString conn = dir.filePath(QStringLiteral("cards.conn"));
    ASSERT_TRUE(WriteTestFile(conn, server.ConnectionText().toUtf8()));
    // Each case trips one bound: a 20 s sleep against 300 ms, a cell of 20000000 characters
    // against 16777216 bytes, a cancel that is true from the first question, and a cancel after
    // 500 ms during a 60 s sleep. The last query stays within the bounds and must succeed with an
    // empty error.
    const struct {
        const char* Query;
        int TimeLimitMs;
        int CancelAfterMs; // -1: never
        const char* Answer;
    } cases[] = {
        {"SELECT pg_sleep(20) AS x", 300, -1, "> took more than 0.3 s and was stopped"},
        {"SELECT repeat('x', 20000000) AS x", 10000, -1, "> holds more than 16777216 bytes"},
        {"SELECT generate_series(1, 100000) AS x", 10000, 0, "> was cancelled"},
        {"SELECT pg_sleep(60) AS x", 120000, 500, "> was cancelled"},
        {"SELECT generate_series(1, 3) AS x", 10000, -1, ""},
    };
    for (const auto& c : cases) {
        TLinkReadOptions options;
        options.QueryTimeLimitMs = c.TimeLimitMs;
        QElapsedTimer clock;
        clock.start();
        // With -1 no cancel function is set. The lambda refers to the clock and the case, which
        // both outlive the call to Read().
        if (c.CancelAfterMs >= 0)
            options.Cancelled = [&] { return clock.elapsed() >= c.CancelAfterMs; };
        TLinkTable table;
        QString error;
        const bool read = MakeDatabaseLinkReader(options)->Read(conn, QLatin1String(c.Query), table, error);
        // An empty Answer stands for success, so the result of Read() must agree with it.
        EXPECT_EQ(read, *c.Answer == '\0') << c.Query << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.Answer))) << c.Query << ": " << error.toStdString();
        // 30 s lies well below the 60 s sleep and its 120 s limit, so that case passes just when
        // the cancel reaches the running query.
        EXPECT_LT(clock.elapsed(), 30000) << c.Query;
    }
}

} // namespace
