// Database tables linked through a ".conn" file, read with Qt SQL. The file
// holds a Qt SQL connection text: "driver=QSQLITE|QPSQL|QODBC" and the
// connection's options, one "key=value" a line or separated by ";"
// (database, host, port, user, password, options). The database is opened
// read-only where the driver allows it; the sheet part names a table
// (quoted as an identifier) or is a single SELECT statement. Connection
// texts and passwords never reach a message.
#include "labels/LinkReader.h"

#include "platform/LazyLibrary.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/TextFile.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

struct TConnection {
    QString Driver;
    QString Database;
    QString Host;
    int Port = -1;
    QString User;
    QString Password;
    QString Options;
};

bool ParseConnection(const QString& text, TConnection& c, QString& error)
{
    QString joined = text;
    joined.replace(QLatin1Char('\n'), QLatin1Char(';')).replace(QLatin1Char('\r'), QLatin1Char(';'));
    QStringList options;
    for (const QString& part : joined.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("driver"))
            c.Driver = value.toUpper();
        else if (key == QLatin1String("database") || key == QLatin1String("dbname"))
            c.Database = value;
        else if (key == QLatin1String("host") || key == QLatin1String("hostname"))
            c.Host = value;
        else if (key == QLatin1String("port"))
            c.Port = value.toInt();
        else if (key == QLatin1String("user") || key == QLatin1String("username"))
            c.User = value;
        else if (key == QLatin1String("password"))
            c.Password = value;
        else if (key == QLatin1String("provider")) {
            error = QStringLiteral("ADO providers are not available here: the connection file needs "
                                   "driver=QSQLITE, QPSQL or QODBC");
            return false;
        } else
            options << part.trimmed();
    }
    c.Options = options.join(QLatin1Char(';'));
    if (c.Driver != QLatin1String("QSQLITE") && c.Driver != QLatin1String("QPSQL") &&
        c.Driver != QLatin1String("QODBC")) {
        error = QStringLiteral("Unknown database driver <") + c.Driver +
                QStringLiteral(">, only QSQLITE, QPSQL and QODBC are accepted");
        return false;
    }
    return true;
}

// A single SELECT statement: begins with SELECT (or WITH) and holds no ";"
// except one at the very end.
bool IsSingleSelect(const QString& text)
{
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char(';')))
        t.chop(1);
    const QString upper = t.toUpper();
    return (upper.startsWith(QLatin1String("SELECT ")) || upper.startsWith(QLatin1String("WITH "))) &&
           !t.contains(QLatin1Char(';'));
}

QString SafeFieldName(QString name)
{
    for (const QChar c : {u'"', u',', u';', u'[', u']', u'{', u'}'})
        name.remove(c);
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// What bounds one query: its time limit and the user's cancel, asked by
// the database while it works (SQLite) and between the rows it hands back.
class TQueryBounds {
public:
    TQueryBounds(const TLinkReadOptions& options, const QString& file)
        : m_limitMs(options.QueryTimeLimitMs), m_cancelled(options.Cancelled), m_file(file)
    {
        m_clock.start();
    }

    // True once the query must stop; the cancel is asked at most every
    // 50 ms, as it may let the window react.
    bool Stop()
    {
        if (m_reason != None)
            return true;
        if (m_limitMs > 0 && m_clock.hasExpired(m_limitMs))
            m_reason = TimeLimit;
        else if (m_cancelled && m_clock.elapsed() - m_askedAt >= 50) {
            m_askedAt = m_clock.elapsed();
            if (m_cancelled())
                m_reason = Cancelled;
        }
        return m_reason != None;
    }
    bool Stopped() const { return m_reason != None; }
    QString Message() const
    {
        if (m_reason == Cancelled)
            return QStringLiteral("The query of <") + m_file + QStringLiteral("> was cancelled");
        return QStringLiteral("The query of <") + m_file + QStringLiteral("> took more than ")
            + QString::number(m_limitMs / 1000.0) + QStringLiteral(" s and was stopped");
    }

private:
    enum Reason { None, TimeLimit, Cancelled };
    int m_limitMs;
    std::function<bool()> m_cancelled;
    QString m_file;
    QElapsedTimer m_clock;
    qint64 m_askedAt = -50; // the first call asks
    Reason m_reason = None;
};

// SQLite asks this every few thousand steps; non-zero interrupts the query.
int SqliteProgress(void* bounds)
{
    return static_cast<TQueryBounds*>(bounds)->Stop() ? 1 : 0;
}

// SQLite's functions that bound a query. Qt's SQLite driver has opened the
// library by the time a connection exists, so this costs nothing then and
// nothing at all in the runs that never connect.
struct TSqliteBounds {
    decltype(&sqlite3_progress_handler) Progress = nullptr;
    decltype(&sqlite3_limit) Limit = nullptr;
    bool Ready = false;
};

const TSqliteBounds& SqliteBounds()
{
    static const TSqliteBounds functions = [] {
        static TLazyLibrary library(QStringLiteral("sqlite3"), 0);
        TSqliteBounds f;
        f.Ready = library.Resolve("sqlite3_progress_handler", f.Progress) && library.Resolve("sqlite3_limit", f.Limit);
        return f;
    }();
    return functions;
}

// The driver's SQLite handle, or null for another database.
sqlite3* SqliteHandle(QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// SQLite stops itself: at the time limit and cancel through its progress
// handler, and at a cell (or row) above the cell bound with "too big".
// False when an SQLite query cannot be bounded: it is then not run.
bool BoundSqlite(QSqlDatabase& db, TQueryBounds& bounds)
{
    sqlite3* sqlite = SqliteHandle(db);
    if (!sqlite)
        return true;
    const TSqliteBounds& f = SqliteBounds();
    if (!f.Ready)
        return false;
    f.Progress(sqlite, 1000, SqliteProgress, &bounds);
    f.Limit(sqlite, SQLITE_LIMIT_LENGTH, int(kMaxLinkCellBytes));
    return true;
}

void UnboundSqlite(QSqlDatabase& db)
{
    if (sqlite3* sqlite = SqliteHandle(db); sqlite && SqliteBounds().Ready)
        SqliteBounds().Progress(sqlite, 0, nullptr, nullptr);
}

QString CellTooLarge(const QString& file)
{
    return QStringLiteral("A cell of the query of <") + file + QStringLiteral("> holds more than ")
        + QString::number(kMaxLinkCellBytes) + QStringLiteral(" bytes");
}

// The size of a value as it is kept: bytes, or characters of a text.
qint64 ValueSize(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().size();
    if (value.typeId() == QMetaType::QString)
        return value.toString().size();
    return 0;
}

// libpq's cancel functions. Qt's PostgreSQL driver has opened libpq by the
// time a connection exists, so this costs nothing then and nothing at all
// in the runs that never connect.
struct TPqCancel {
    decltype(&PQgetCancel) Get = nullptr;
    decltype(&PQfreeCancel) Free = nullptr;
    decltype(&PQcancel) Send = nullptr;
    bool Ready = false;
};

const TPqCancel& PqCancel()
{
    static const TPqCancel functions = [] {
        static TLazyLibrary library(QStringLiteral("pq"), 5);
        TPqCancel f;
        f.Ready = library.Resolve("PQgetCancel", f.Get) && library.Resolve("PQfreeCancel", f.Free)
            && library.Resolve("PQcancel", f.Send);
        return f;
    }();
    return functions;
}

// The server's cancel request for the query of one PostgreSQL connection:
// set by the thread that runs the query, asked by the one that waits.
class TServerCancel {
public:
    ~TServerCancel() { Clear(); }
    void Set(QSqlDatabase& db)
    {
        const QVariant handle = db.driver()->handle();
        // Qt's driver names the handle by libpq's struct.
        if (!handle.isValid()
            || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
            return;
        PGconn* connection = *static_cast<PGconn* const*>(handle.data());
        const TPqCancel& pq = PqCancel();
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (connection && !m_cancel && pq.Ready)
            m_cancel = pq.Get(connection);
        if (m_asked)
            Send();
    }
    void Clear()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_cancel)
            PqCancel().Free(m_cancel);
        m_cancel = nullptr;
    }
    void Ask()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_asked = true;
        Send();
    }

private:
    void Send()
    {
        char reason[256];
        if (m_cancel)
            PqCancel().Send(m_cancel, reason, sizeof reason);
    }
    std::mutex m_mutex;
    PGcancel* m_cancel = nullptr;
    bool m_asked = false;
};

class TDatabaseLinkReader : public TLinkReader {
public:
    explicit TDatabaseLinkReader(const TLinkReadOptions& options, TServerCancel* serverCancel = nullptr)
        : m_options(options), m_serverCancel(serverCancel)
    {
    }

    bool Read(const QString& file, const QString& sheet, TLinkTable& table, QString& error) override
    {
        table.Separator = QLatin1Char('\t');
        QString text;
        if (!ReadTextFile(file, text)) {
            error = QStringLiteral("Unable to read <") + file + QLatin1Char('>');
            return false;
        }
        TConnection c;
        if (!ParseConnection(text, c, error))
            return false;
        if (c.Driver == QLatin1String("QPSQL") && m_options.Cancelled && !m_serverCancel)
            return ReadCancellable(file, sheet, table, error);
        const QString name = QStringLiteral("quillor_link_") + QUuid::createUuid().toString(QUuid::Id128);
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(c.Driver, name);
            ok = Query(db, c, file, sheet, table, error);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

private:
    // The PostgreSQL driver waits for the server's whole answer, so the
    // query runs on a thread of its own while this one asks the user's
    // cancel (which may let the window react) and passes it to the server.
    bool ReadCancellable(const QString& file, const QString& sheet, TLinkTable& table, QString& error)
    {
        std::atomic<bool> cancelled{m_options.Cancelled()};
        TServerCancel serverCancel;
        TLinkReadOptions options = m_options;
        options.Cancelled = [&cancelled] { return cancelled.load(); };
        TDatabaseLinkReader reader(options, &serverCancel);
        std::future<bool> read = std::async(std::launch::async, [&] { return reader.Read(file, sheet, table, error); });
        while (read.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            if (!cancelled && m_options.Cancelled()) {
                cancelled = true;
                serverCancel.Ask();
            }
        return read.get();
    }

    bool Query(QSqlDatabase& db, const TConnection& c, const QString& file, const QString& sheet, TLinkTable& table,
               QString& error)
    {
        db.setDatabaseName(c.Database);
        db.setHostName(c.Host);
        if (c.Port > 0)
            db.setPort(c.Port);
        db.setUserName(c.User);
        db.setPassword(c.Password);
        QString options = c.Options;
        if (c.Driver == QLatin1String("QSQLITE"))
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            // The driver's text may quote the connection: it is not shown.
            error = QStringLiteral("Unable to open the database of <") + file + QLatin1Char('>');
            return false;
        }
        TQueryBounds bounds(m_options, file);
        if (c.Driver == QLatin1String("QPSQL")) {
            QSqlQuery(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"), db);
            if (m_options.QueryTimeLimitMs > 0)
                QSqlQuery(QStringLiteral("SET statement_timeout = ") + QString::number(m_options.QueryTimeLimitMs), db);
        }
        if (!BoundSqlite(db, bounds)) {
            error = QStringLiteral("Unable to limit the query of <") + file
                + QStringLiteral(">: SQLite cannot be opened");
            return false;
        }
        if (m_serverCancel)
            m_serverCancel->Set(db);
        const bool ok = Select(db, file, sheet, table, bounds, error);
        if (m_serverCancel)
            m_serverCancel->Clear();
        UnboundSqlite(db);
        return ok;
    }

    bool Select(QSqlDatabase& db, const QString& file, const QString& sheet, TLinkTable& table, TQueryBounds& bounds,
                QString& error)
    {
        const QStringList tables = db.tables(QSql::AllTables);
        QString statement;
        const QString wanted = sheet.trimmed();
        QString found;
        for (const QString& t : tables)
            if (wanted.isEmpty() ? found.isEmpty() : t.compare(wanted, Qt::CaseInsensitive) == 0)
                found = t;
        if (!found.isEmpty()) {
            statement = QStringLiteral("SELECT * FROM ") + db.driver()->escapeIdentifier(found, QSqlDriver::TableName);
        } else if (!wanted.isEmpty() && IsSingleSelect(wanted)) {
            statement = wanted;
        } else if (!wanted.isEmpty()) {
            error = QStringLiteral("Only a table name or a single SELECT statement is accepted: <") + wanted +
                    QLatin1Char('>');
            return false;
        } else {
            return true;
        }
        db.transaction();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        auto fail = [&](const QString& message) {
            error = message;
            query.finish();
            db.rollback();
            return false;
        };
        // SQLite's code for a string or blob above its length limit.
        const QString tooBig = QStringLiteral("18");
        if (!query.exec(statement)) {
            if (bounds.Stop())
                return fail(bounds.Message());
            if (query.lastError().nativeErrorCode() == tooBig)
                return fail(CellTooLarge(file));
            return fail(QStringLiteral("Database query failed: ") + query.lastError().databaseText());
        }
        const QSqlRecord record = query.record();
        QStringList header;
        for (int f = 0; f < record.count(); ++f)
            header << SafeFieldName(record.fieldName(f));
        table.Rows << header.join(QLatin1Char('\t'));
        for (;;) {
            if (!query.next()) {
                if (bounds.Stopped())
                    return fail(bounds.Message());
                if (query.lastError().isValid())
                    return fail(query.lastError().nativeErrorCode() == tooBig
                                    ? CellTooLarge(file)
                                    : QStringLiteral("Database query failed: ") + query.lastError().databaseText());
                break;
            }
            if (table.Rows.size() > m_options.QueryRowLimit)
                return fail(QStringLiteral("The query of <") + file + QStringLiteral("> gives more than ")
                            + QString::number(m_options.QueryRowLimit) + QStringLiteral(" rows"));
            if (bounds.Stop())
                return fail(bounds.Message());
            QStringList cells;
            for (int f = 0; f < record.count(); ++f) {
                const QVariant v = query.value(f);
                if (ValueSize(v) > kMaxLinkCellBytes)
                    return fail(CellTooLarge(file));
                QString cell;
                if (!v.isNull()) {
                    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                        cell = NumberCellText(v.toDouble());
                    else if (v.typeId() == QMetaType::Bool)
                        cell = v.toBool() ? m_options.TrueWord : m_options.FalseWord;
                    else
                        cell = v.toString();
                }
                cells << CellToParam(cell, m_options.LineBreak, m_options.Encode, m_options.DecodeLt,
                                     m_options.DecodeGt);
            }
            table.Rows << cells.join(QLatin1Char('\t'));
        }
        db.rollback();
        return true;
    }

    TLinkReadOptions m_options;
    TServerCancel* m_serverCancel;
};

} // namespace

std::unique_ptr<TLinkReader> MakeDatabaseLinkReader(const TLinkReadOptions& options)
{
    return std::make_unique<TDatabaseLinkReader>(options);
}
