// The card table "cards" in a database reached through Qt SQL: an SQLite
// file of the store's own (made anew when opened), or a table that the
// user created in an outside database (reached as the connection file
// says; only its rows are touched). Values are always bound, never pasted
// into the statements.
#pragma once

#include "store/TCardTable.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <set>

struct TDbConnection;

class TSqlCardTable final : public TCardTable {
public:
    // The store's own SQLite file: created, with its table, on Open.
    static std::unique_ptr<TSqlCardTable> EmbeddedFile(const QString& fileName);
    // The table "cards" of the database the connection names.
    static std::unique_ptr<TSqlCardTable> OutsideTable(const TDbConnection& connection);

    ~TSqlCardTable() override;

    bool Open(QString& error) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    bool Clear() override;
    bool Put(int num, const QByteArray& card) override;
    QByteArray Get(int num) const override;
    bool Contains(int num) const override { return m_numbers.count(num) != 0; }
    std::vector<int> Numbers() const override { return {m_numbers.begin(), m_numbers.end()}; }
    qint64 Count() const override { return qint64(m_numbers.size()); }
    void DeleteFile() override;

private:
    TSqlCardTable() = default;
    bool OpenConnection(QString& error);
    bool MakeEmbeddedTable(QString& error);
    bool ReadNumbers(QString& error);
    bool Prepare(QSqlQuery& query, const QString& statement, QString& error);

    QString m_connectionName;
    QString m_driver;
    QString m_host;
    int m_port = -1;
    QString m_database;
    QString m_user;
    QString m_password;
    QString m_options;
    bool m_embedded = false;

    bool m_open = false;
    std::set<int> m_numbers;
    std::unique_ptr<QSqlQuery> m_insert;
    std::unique_ptr<QSqlQuery> m_update;
    std::unique_ptr<QSqlQuery> m_select;
};
