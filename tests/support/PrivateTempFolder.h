// Points the temporary folder at a folder of the test's own while it lives,
// so that what tests running beside it in other processes leave or take
// away there is not counted.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

struct PrivateTempFolder {
    QTemporaryDir Dir;
    QByteArray Before = qgetenv("TMPDIR");
    PrivateTempFolder() { qputenv("TMPDIR", Dir.path().toLocal8Bit()); }
    ~PrivateTempFolder()
    {
        if (Before.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", Before);
    }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
};
