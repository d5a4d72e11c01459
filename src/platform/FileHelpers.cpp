#include "platform/FileHelpers.h"

#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Quoting.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

QString LowerFileExt(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return QString();
    return fileName.mid(dot).toLower();
}

QString SafeFileName(const QString& text, bool removeOnly)
{
    static const QString removed = QStringLiteral("*?\"<>");
    static const QString replaced = QStringLiteral("\\/:*?\"<>|");
    QString result;
    const QString trimmed = text.trimmed();
    result.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        if (removeOnly) {
            if (!removed.contains(c))
                result += c;
        } else {
            result += replaced.contains(c) ? QLatin1Char('_') : c;
        }
    }
    return result;
}

QString SafeOutputPath(const QString& path)
{
    QString result = SafeFileName(path, true);
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    result.replace(QLatin1String("//"), QLatin1String("/"));
    return result;
}

QString WithTrailingSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString FullPath(const QString& fileName, const QString& baseFolder)
{
    const QDir base(baseFolder.isEmpty() ? QDir::currentPath() : baseFolder);
    return QDir::cleanPath(base.absoluteFilePath(fileName));
}

bool CopyStream(QIODevice& from, QIODevice& to)
{
    constexpr qint64 chunk = 1 << 20;
    while (!from.atEnd()) {
        const QByteArray block = from.read(chunk);
        if (block.isEmpty() || to.write(block) != block.size())
            return false;
    }
    return true;
}

bool CopyFileOverwrite(const QString& source, const QString& target)
{
    const QFileInfo from(source);
    if (!from.isFile())
        return false;
    if (from.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!CopyStream(in, out)) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(target, from.permissions());
    return true;
}

void DeleteFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files)
        QFile::remove(file.absoluteFilePath());
    QDir().rmdir(folder);
}

bool MakeFolderPath(const QString& folder, QStringList& created)
{
    created.clear();
    QString missing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList toMake;
    while (!QFileInfo::exists(missing)) {
        toMake.prepend(missing);
        const QString parent = QFileInfo(missing).path();
        if (parent == missing)
            break;
        missing = parent;
    }
    for (const QString& path : toMake) {
        if (!QDir().mkdir(path)) {
            RemoveEmptyFolders(created);
            created.clear();
            return false;
        }
        created.append(path);
    }
    return QFileInfo(folder).isDir();
}

void RemoveEmptyFolders(const QStringList& folders)
{
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        QDir().rmdir(*it);
}

QStringList ListFiles(const QString& folder, const QString& suffix)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*") + suffix});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name);
    QStringList paths;
    const QFileInfoList files = dir.entryInfoList();
    for (const QFileInfo& file : files)
        paths.append(file.absoluteFilePath());
    return paths;
}

qint64 FileSizeOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.isFile() ? info.size() : -1;
}

bool FileInUse(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile file(fileName);
    return !file.open(QIODevice::ReadWrite);
}

QString FileDateText(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QString();
    return DateTimeStamp(info.lastModified());
}

bool IsHttpUrl(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool IsZipFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(4) == QByteArray("PK\x03\x04", 4);
}

bool CreateCsvFile(const QString& fileName, const QString& fieldNames, QChar separator)
{
    QStringList names = SplitDelimited(fieldNames, QLatin1Char(','));
    for (QString& name : names)
        name = QuoteIfNeeded(name);
    const QString line = names.join(separator) + QLatin1Char('\n');
    return WriteTextFile(fileName, line.repeated(11));
}

bool WriteFileReplacing(const QString& fileName, const std::function<bool(QIODevice&, QString*)>& write,
                        QString* error)
{
    QString reason;
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        if (write(file, &reason) && file.commit())
            return true;
        file.cancelWriting();
    }
    if (error)
        *error = reason.isEmpty() ? QStringLiteral("Unable to create <") + fileName + QLatin1Char('>') : reason;
    return false;
}

qint64 FileModifiedNs(const QString& fileName)
{
    struct stat status {};
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return -1;
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}
