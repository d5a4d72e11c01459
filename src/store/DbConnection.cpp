/*
 * Turns the text of a connection file into a TDbConnection, and makes from a connection the key by
 * which two stores notice that they want the same table. The parser takes the items in order and
 * stops at the first bad one, so error holds one message and connection keeps the fields set until
 * then. A later item overwrites an earlier one of the same field.
 */
#include "store/DbConnection.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct TKeyField {
    const char* Key;
    QString TDbConnection::*Field;
};

// "server", "dbname", "uid" and "pwd" are second names of the same fields. Keys must be lower case
// here, since the parser lowers what it reads before comparing.
const TKeyField kTextKeys[] = {
    {"driver", &TDbConnection::Driver},     {"host", &TDbConnection::Host},
    {"server", &TDbConnection::Host},       {"database", &TDbConnection::Database},
    {"dbname", &TDbConnection::Database},   {"user", &TDbConnection::User},
    {"uid", &TDbConnection::User},          {"password", &TDbConnection::Password},
    {"pwd", &TDbConnection::Password},      {"options", &TDbConnection::Options},
};

} // namespace

QString TDbConnection::TableKey() const
{
    QString database = Database;
    // A relative SQLite path and its full path must give one key.
    if (Driver.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0 && !database.isEmpty())
        database = QFileInfo(database).absoluteFilePath();
    return Driver.toUpper() + QLatin1Char('|') + Host.toLower() + QLatin1Char('|') + QString::number(Port)
        + QLatin1Char('|') + database;
}

bool ParseDbConnection(const QString& text, TDbConnection& connection, QString& error)
{
    connection = TDbConnection();
    static const QRegularExpression separators(QStringLiteral("[;\\r\\n]"));
    for (const QString& rawItem : text.split(separators, Qt::SkipEmptyParts)) {
        const QString item = rawItem.trimmed();
        if (item.isEmpty() || item.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        // Refuses both a missing "=" (-1) and an empty key (0), so "=x" fails while "host=" passes
        // with an empty value.
        if (equals <= 0) {
            error = QStringLiteral("Not a key=value item <") + item + QLatin1Char('>');
            return false;
        }
        const QString key = item.left(equals).trimmed().toLower();
        const QString value = item.mid(equals + 1).trimmed();
        if (key == QLatin1String("port")) {
            bool number = false;
            connection.Port = value.toInt(&number);
            if (!number || connection.Port <= 0 || connection.Port > 65535) {
                error = QStringLiteral("Invalid port <") + value + QLatin1Char('>');
                return false;
            }
            continue;
        }
        bool known = false;
        for (const TKeyField& field : kTextKeys) {
            if (key == QLatin1String(field.Key)) {
                connection.*field.Field = value;
                known = true;
                break;
            }
        }
        if (!known) {
            error = QStringLiteral("Unknown key <") + key + QLatin1Char('>');
            return false;
        }
    }
    // The default driver is set beforehand, so only an item such as "driver=" leads here.
    if (connection.Driver.isEmpty()) {
        error = QStringLiteral("No driver given");
        return false;
    }
    return true;
}
