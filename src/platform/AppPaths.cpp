/*
 * Finds the folders the program reads and writes its own files in. An override, once set, takes
 * the place of the executable's folder and also settles the writable folder. Names to read are
 * tried in the writable folder first and beside the program second.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

namespace {
QString& folderOverride()
{
    static QString value;
    return value;
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (or in tests without one).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

bool isWritableFolder(const QString& folder)
{
    QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}
} // namespace

QString ProgramFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return executableFolder();
}

QString WritableFolder()
{
    const QString program = ProgramFolder();
    // An override is taken without a test for writing, so nothing goes to the configuration folder
    // while one is set.
    if (!folderOverride().isEmpty() || isWritableFolder(program))
        return program;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = base + QStringLiteral("/quillor");
    QDir().mkpath(folder);
    return folder;
}

QString FileToWrite(const QString& name)
{
    return WritableFolder() + QLatin1Char('/') + name;
}

QString FileToRead(const QString& name)
{
    const QString written = FileToWrite(name);
    if (QFileInfo::exists(written))
        return written;
    const QString beside = ProgramFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return beside;
    // Neither exists: the caller gets a name whose opening fails, or which it can create.
    return written;
}

void SetFolderOverride(const QString& folder)
{
    folderOverride() = folder;
}

QString FolderOverride()
{
    return folderOverride();
}

} // namespace AppPaths
