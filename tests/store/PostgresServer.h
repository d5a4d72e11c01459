// A private PostgreSQL server for the store tests: made with initdb in a
// temporary folder and started with pg_ctl, reachable only through a Unix
// socket in that folder, with trust for the local user postgres. Run as
// root (as on CI), the server runs as the system user postgres. Stopped and
// removed with the object.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class PostgresServer {
public:
    // Starts a server; Running() tells whether it came up, Problem() why not.
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool Running() const { return m_running; }
    const QString& Problem() const { return m_problem; }

    // The connection file's text for its database "postgres".
    QString ConnectionText() const;
    QString SocketFolder() const;
    int Port() const { return m_port; }

private:
    bool Run(const QString& program, const QStringList& arguments, int timeLimitMs);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bin;
    QString m_runAs;
    int m_port = 0;
    bool m_running = false;
    QString m_problem;
};
