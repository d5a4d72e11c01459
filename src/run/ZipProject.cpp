/*
 * Unpacks a zip project into a temporary folder and packs files into an archive. After Unpack,
 * ScriptFile finds the script in the folder and ScriptTarget names the place to write one. They
 * share m_folder: while it is null there is no project, and Folder, ScriptFile and ScriptTarget
 * give an empty string.
 */
#include "run/ZipProject.h"

#include "platform/FileHelpers.h"
#include "platform/ZipHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

TZipProject::TZipProject() = default;
TZipProject::~TZipProject() = default;

bool UnsafeZipEntry(const QString& name)
{
    // With backslashes turned into slashes, one split finds a ".." part written either way. Whole
    // parts are compared, so a name like a..b.png passes.
    const QString path = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(path))
        return true;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return true;
    const QStringList parts = path.split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

bool TZipProject::MakeFolder(QString* error)
{
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillor-zip-XXXXXX"));
    if (m_folder->isValid())
        return true;
    if (error)
        *error = QStringLiteral("Unable to create a temporary folder: ") + m_folder->errorString();
    // A folder that could not be made must not stay in m_folder, where the other methods would
    // take it for an open project.
    m_folder.reset();
    return false;
}

bool TZipProject::Unpack(const QString& archive, QString* error)
{
    // The folder of an earlier project goes first, even when the new archive then turns out to be
    // unreadable.
    Clear();
    QStringList names;
    if (!ZipEntryNames(archive, names)) {
        if (error)
            *error = QStringLiteral("Unable to read the zip file <") + archive + QLatin1Char('>');
        return false;
    }
    // Every name is checked before the first file is written, so one bad entry leaves nothing on
    // the disk.
    for (const QString& name : names) {
        if (UnsafeZipEntry(name)) {
            if (error)
                *error = QStringLiteral("The zip file <") + archive + QStringLiteral("> holds the entry <") + name
                    + QStringLiteral("> that points outside its folder: nothing was unpacked");
            return false;
        }
    }
    QString reason;
    if (!ZipEntriesWithin(archive, MaxEntryBytes, MaxTotalBytes, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    if (!MakeFolder(error))
        return false;
    // The project's files lie side by side: entries are unpacked without
    // their folders.
    for (const QString& name : names) {
        // img/logo.png becomes logo.png; an entry ending in a slash is a folder, has no file name
        // and is skipped.
        const QString fileName = QFileInfo(name).fileName();
        if (fileName.isEmpty())
            continue;
        if (!UnzipSingleFile(m_folder->filePath(fileName), archive, MaxEntryBytes, &reason)) {
            if (error)
                *error = QStringLiteral("Unable to unpack <") + name + QStringLiteral("> of <") + archive
                    + QStringLiteral(">") + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
            Clear();
            return false;
        }
    }
    return true;
}

QString TZipProject::Folder() const
{
    return m_folder ? WithTrailingSlash(m_folder->path()) : QString();
}

void TZipProject::Clear()
{
    m_folder.reset();
}

QString TZipProject::ScriptFile(const QString& archive) const
{
    if (!m_folder)
        return {};
    const QString base = Folder() + QFileInfo(archive).completeBaseName();
    // The order decides when both exist: the .qlr file wins over the .txt.
    for (const char* extension : {".qlr", ".txt"})
        if (QFileInfo::exists(base + QLatin1String(extension)))
            return base + QLatin1String(extension);
    return {};
}

QString TZipProject::ScriptTarget(const QString& archive) const
{
    // Unlike ScriptFile, this does not ask whether the file exists, and the name ends in .qlr even
    // when the script was read from a .txt.
    return m_folder ? Folder() + QFileInfo(archive).completeBaseName() + QStringLiteral(".qlr") : QString();
}

bool TZipProject::Pack(const QString& archive, const QStringList& files, QString* error)
{
    QStringList unique;
    QSet<QString> names;
    for (const QString& file : files) {
        // Unpacking drops folders, so two files of one name would collide. Of a/Logo.png and
        // b/logo.png only the first in the list is packed.
        const QString name = QFileInfo(file).fileName().toLower();
        if (!names.contains(name)) {
            names.insert(name);
            unique.append(file);
        }
    }
    return ZipFiles(unique, archive, error);
}
