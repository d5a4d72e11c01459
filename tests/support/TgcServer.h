// A stand-in of The Game Crafter's API on the loopback address
// (fixtures/tgc/server.py, which records every request) and a curl that
// records its arguments before it runs.
#pragma once

#include "support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

// The stand-in server and a curl that records its arguments.
class TgcServer {
public:
    TgcServer()
    {
        m_record = m_dir.filePath(QStringLiteral("requests.jsonl"));
        m_arguments = m_dir.filePath(QStringLiteral("arguments.txt"));
        m_server.start(QStringLiteral("python3"), {FixturePath(QStringLiteral("tgc/server.py")), m_record});
        if (m_server.waitForReadyRead(10000))
            m_port = QString::fromLatin1(m_server.readLine()).trimmed().toInt();
        m_wrapper = m_dir.filePath(QStringLiteral("curl-wrapper"));
        WriteTestFile(m_wrapper, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + m_arguments.toUtf8() + "'\nexec curl \"$@\"\n");
        QFile::setPermissions(m_wrapper, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~TgcServer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }
    bool Running() const { return m_port > 0; }
    // The API's address on this server, and the recording curl.
    QString ApiBase() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(m_port); }
    const QString& Curl() const { return m_wrapper; }
    std::vector<QJsonObject> Requests() const
    {
        std::vector<QJsonObject> requests;
        for (const QByteArray& line : ReadTestFile(m_record).split('\n'))
            if (!line.isEmpty())
                requests.push_back(QJsonDocument::fromJson(line).object());
        return requests;
    }
    QByteArray Arguments() const { return ReadTestFile(m_arguments); }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_record;
    QString m_arguments;
    QString m_wrapper;
    int m_port = 0;
};

