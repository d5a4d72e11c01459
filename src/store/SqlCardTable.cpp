/*
 * Keeps card records in the table "cards" through Qt SQL, with a set of the known numbers held
 * beside it. Open connects, makes the table if the file is the store's own, reads the numbers and
 * prepares three statements that Put and Get then reuse. The set answers Contains, Numbers and
 * Count without a query and tells Put whether to insert or update, so it must change together with
 * the rows. Close undoes all of this and also cleans up after an Open that failed halfway.
 */
#include "store/SqlCardTable.h"

#include "store/DbConnection.h"

#include <QFile>
#include <QSqlError>
#include <QVariant>

#include <atomic>

namespace {

// Qt SQL needs a name of its own for every connection of the process.
QString NewConnectionName()
{
    // Atomic, because stores on different threads may open connections at the same time.
    static std::atomic<int> counter{0};
    return QStringLiteral("quillor-card-store-") + QString::number(++counter);
}

QString ErrorText(const QSqlError& error)
{
    return error.text().trimmed();
}

} // namespace

std::unique_ptr<TSqlCardTable> TSqlCardTable::EmbeddedFile(const QString& fileName)
{
    std::unique_ptr<TSqlCardTable> table(new TSqlCardTable);
    table->m_driver = QStringLiteral("QSQLITE");
    table->m_database = fileName;
    table->m_embedded = true;
    return table;
}

std::unique_ptr<TSqlCardTable> TSqlCardTable::OutsideTable(const TDbConnection& connection)
{
    std::unique_ptr<TSqlCardTable> table(new TSqlCardTable);
    table->m_driver = connection.Driver;
    table->m_host = connection.Host;
    table->m_port = connection.Port;
    table->m_database = connection.Database;
    table->m_user = connection.User;
    table->m_password = connection.Password;
    table->m_options = connection.Options;
    return table;
}

TSqlCardTable::~TSqlCardTable()
{
    Close();
}

bool TSqlCardTable::OpenConnection(QString& error)
{
    // Checked before a connection name is made, so that Close finds nothing to remove when the
    // driver is missing.
    if (!QSqlDatabase::isDriverAvailable(m_driver)) {
        error = QStringLiteral("The database driver ") + m_driver + QStringLiteral(" is not installed")
            + (m_driver == QLatin1String("QPSQL") ? QStringLiteral(" (Debian package libqt6sql6-psql)") : QString());
        return false;
    }
    // The name is kept even if opening fails below; Close needs it to remove the connection.
    m_connectionName = NewConnectionName();
    QSqlDatabase database = QSqlDatabase::addDatabase(m_driver, m_connectionName);
    database.setDatabaseName(m_database);
    // Settings left empty are not passed on, so the driver uses its own defaults for them.
    if (!m_host.isEmpty())
        database.setHostName(m_host);
    if (m_port > 0)
        database.setPort(m_port);
    if (!m_user.isEmpty())
        database.setUserName(m_user);
    if (!m_password.isEmpty())
        database.setPassword(m_password);
    if (!m_options.isEmpty())
        database.setConnectOptions(m_options);
    if (!database.open()) {
        error = ErrorText(database.lastError());
        return false;
    }
    return true;
}

bool TSqlCardTable::Prepare(QSqlQuery& query, const QString& statement, QString& error)
{
    if (query.prepare(statement))
        return true;
    error = ErrorText(query.lastError());
    return false;
}

bool TSqlCardTable::MakeEmbeddedTable(QString& error)
{
    // The false asks for the connection as it is, without trying to open it.
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // The store is a scratch table, rebuilt whenever it is lost: no journal
    // and no waiting for the disk.
    for (const char* statement : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF",
                                  "DROP TABLE IF EXISTS cards",
                                  "CREATE TABLE cards (num INTEGER PRIMARY KEY, card BLOB)"}) {
        // The statements run in this order and the first failure ends the work. The DROP matters
        // when an old file could not be removed before opening.
        if (!query.exec(QString::fromLatin1(statement))) {
            error = ErrorText(query.lastError());
            return false;
        }
    }
    return true;
}

bool TSqlCardTable::ReadNumbers(QString& error)
{
    m_numbers.clear();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // The rows are read once from front to back, so the driver need not cache them.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT num FROM cards"))) {
        error = ErrorText(query.lastError());
        return false;
    }
    while (query.next()) {
        bool isNumber = false;
        const int num = query.value(0).toInt(&isNumber);
        // A set, so a number that occurs twice in a user's table is listed once.
        if (isNumber)
            m_numbers.insert(num);
    }
    return true;
}

bool TSqlCardTable::Open(QString& error)
{
    error.clear();
    if (m_open)
        return true;
    // A file left from an earlier run is thrown away; an outside database is never removed here.
    if (m_embedded)
        QFile::remove(m_database);
    QString detail;
    // MakeEmbeddedTable runs only on an open connection, and only for the store's own file.
    if (!OpenConnection(detail) || (m_embedded && !MakeEmbeddedTable(detail))) {
        error = (m_embedded ? QStringLiteral("Unable to create <") + m_database + QLatin1Char('>')
                            : QStringLiteral("Error while connecting to the database"))
            + QLatin1Char('\n') + detail;
        Close();
        return false;
    }
    if (!ReadNumbers(detail)) {
        error = QStringLiteral("Error opening table: cards\n") + detail;
        Close();
        return false;
    }
    // The statements are prepared last, since the table they name must exist by then.
    const QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    m_insert = std::make_unique<QSqlQuery>(database);
    m_update = std::make_unique<QSqlQuery>(database);
    m_select = std::make_unique<QSqlQuery>(database);
    m_select->setForwardOnly(true);
    if (!Prepare(*m_insert, QStringLiteral("INSERT INTO cards (num, card) VALUES (?, ?)"), error)
        || !Prepare(*m_update, QStringLiteral("UPDATE cards SET card = ? WHERE num = ?"), error)
        || !Prepare(*m_select, QStringLiteral("SELECT card FROM cards WHERE num = ?"), error)) {
        error = QStringLiteral("Error opening table: cards\n") + error;
        Close();
        return false;
    }
    m_open = true;
    return true;
}

void TSqlCardTable::Close()
{
    // The queries hold on to the connection, so they go before it is removed. Everything up to the
    // name check may run on a table that was never opened, or twice.
    m_insert.reset();
    m_update.reset();
    m_select.reset();
    m_numbers.clear();
    m_open = false;
    if (m_connectionName.isEmpty())
        return;
    {
        // The handle lives only in this block: Qt wants no QSqlDatabase object of a connection
        // left when removeDatabase is called.
        QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

bool TSqlCardTable::Clear()
{
    if (!m_open)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("DELETE FROM cards")))
        return false;
    // Only after the DELETE succeeded, so that the set still matches the rows when it fails.
    m_numbers.clear();
    return true;
}

bool TSqlCardTable::Put(int num, const QByteArray& card)
{
    if (!m_open)
        return false;
    // A byte column holds an empty array, never a null, for a record
    // without picture.
    const QVariant bytes(card.isNull() ? QByteArray("") : card);
    // Chosen from the set, which saves asking the database whether the row exists.
    const bool known = Contains(num);
    QSqlQuery& query = known ? *m_update : *m_insert;
    // The placeholders stand in a different order: the UPDATE names the card first, the INSERT the
    // number.
    if (known) {
        query.bindValue(0, bytes);
        query.bindValue(1, num);
    } else {
        query.bindValue(0, num);
        query.bindValue(1, bytes);
    }
    if (!query.exec())
        return false;
    // Frees what the statement holds, so that it can be bound and run again.
    query.finish();
    m_numbers.insert(num);
    return true;
}

QByteArray TSqlCardTable::Get(int num) const
{
    // An unknown number is answered from the set, without a query.
    if (!m_open || !Contains(num))
        return QByteArray();
    m_select->bindValue(0, num);
    QByteArray card;
    if (m_select->exec() && m_select->next())
        card = m_select->value(0).toByteArray();
    // Run after a failed or empty query too, leaving the statement ready for the next call.
    m_select->finish();
    return card;
}

void TSqlCardTable::DeleteFile()
{
    if (m_embedded)
        QFile::remove(m_database);
}
