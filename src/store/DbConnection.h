// The connection file of the database back end ("dbconnection.txt" in the
// program folder): "key=value" items, one a line or separated by ";";
// blank lines and lines beginning with "#" are skipped. Keys, in any case:
//
//   driver    the Qt SQL driver: QPSQL (PostgreSQL, the default), QSQLITE,
//             QODBC, QMYSQL, ...
//   host      (or server) the database server
//   port      its port
//   database  (or dbname) the database; for QSQLITE the file
//   user      (or uid) the user name
//   password  (or pwd) the password; leave it out to let the driver find
//             it (~/.pgpass for PostgreSQL)
//   options   the driver's connect options
//
// The database must hold a table "cards" with an integer column num and a
// byte column card.
#pragma once

#include <QString>

struct TDbConnection {
    QString Driver = QStringLiteral("QPSQL");
    QString Host;
    int Port = -1;
    QString Database;
    QString User;
    QString Password;
    QString Options;

    // Names the table the connection reaches, without the password.
    QString TableKey() const;
};

// The connection the text describes; an unknown key or a bad port gives
// an error naming it.
bool ParseDbConnection(const QString& text, TDbConnection& connection, QString& error);
