#include "run/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

bool TSingleInstance::Acquire(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(name + QStringLiteral(".lock")));
    // A lock left by a program that crashed is taken over.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}
