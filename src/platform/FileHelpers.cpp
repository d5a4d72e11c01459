/*
 * Helpers for file names, copying, making and clearing folders, and simple facts about files. Most
 * stand alone, but some work in pairs: CopyFileOverwrite runs CopyStream into a temporary file
 * before replacing the target, and MakeFolderPath reports the folders it made in the order
 * RemoveEmptyFolders expects for taking them back. RemoveStaleWorkFiles judges leftovers by the
 * process id in their name or, without one, by the start time of this process. Apart from constant
 * strings, that start time is the one value kept between calls.
 */
#include "platform/FileHelpers.h"

#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Quoting.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QDateTime>

#include <cerrno>
#include <cstring>
#include <limits>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

QString LowerFileExt(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "/a.b/name" has no extension, while
    // "/a/x.tar.GZ" gives ".gz".
    if (dot < 0 || dot < slash)
        return QString();
    return fileName.mid(dot).toLower();
}

// With removeOnly the separators and the colon stay, so a whole path can be passed; without it
// "a/b:c" becomes "a_b_c". A text of blanks gives an empty name.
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
    // Before the doubled slashes are reduced, so that a mixed pair such as "\/" is reduced too.
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    result.replace(QLatin1String("//"), QLatin1String("/"));
    return result;
}

QString WithTrailingSlash(const QString& folder)
{
    // An empty text with a slash added would name the root folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString FullPath(const QString& fileName, const QString& baseFolder)
{
    const QDir base(baseFolder.isEmpty() ? QDir::currentPath() : baseFolder);
    // An absolute fileName ignores the base. cleanPath works on the text alone: it resolves ".."
    // but not symbolic links.
    return QDir::cleanPath(base.absoluteFilePath(fileName));
}

bool CopyStream(QIODevice& from, QIODevice& to)
{
    constexpr qint64 chunk = 1 << 20;
    while (!from.atEnd()) {
        const QByteArray block = from.read(chunk);
        // An empty block before the end means a failed read; going on would loop without end. A
        // short write counts as a failure too.
        if (block.isEmpty() || to.write(block) != block.size())
            return false;
    }
    return true;
}

bool CopyFileOverwrite(const QString& source, const QString& target, QString* error)
{
    const QFileInfo from(source);
    if (!from.isFile()) {
        if (error)
            *error = QStringLiteral("File not found <") + source + QLatin1Char('>');
        return false;
    }
    // The same file, perhaps by way of a link, needs no copy. A missing target has an empty
    // canonical path, which cannot equal that of the existing source.
    if (from.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Unable to read <") + source + QStringLiteral(">: ") + in.errorString();
        return false;
    }
    TReplacingFile out(target);
    // The permissions are set on the temporary file before Commit, so the target does not appear
    // with others first.
    if (out.Open()) {
        if (!CopyStream(in, out.Device()))
            out.Fail(QStringLiteral("Unable to read <") + source + QLatin1Char('>'));
        // The copy takes the source's permissions, not the target's.
        else if (!QFile::setPermissions(out.TemporaryName(), from.permissions()))
            out.Fail(QStringLiteral("Unable to set the permissions"));
        if (out.Commit())
            return true;
    }
    if (error)
        *error = out.Error();
    return false;
}

void DeleteFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files)
        QFile::remove(file.absoluteFilePath());
    // rmdir takes away just an empty folder. When something is left in it the folder stays, though
    // its ordinary files are already gone.
    QDir().rmdir(folder);
}

namespace {

// When this process started, from the system's process table; the time of
// the first call when it cannot be read.
QDateTime ProcessStartTime()
{
    // Worked out once, at the first call; the initialisation of a local static is safe between
    // threads.
    static const QDateTime started = [] {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QFile stat(QStringLiteral("/proc/self/stat"));
        QFile system(QStringLiteral("/proc/stat"));
        if (!stat.open(QIODevice::ReadOnly) || !system.open(QIODevice::ReadOnly))
            return now;
        // The fields after the command name, which may hold blanks and ")".
        const QByteArray line = stat.readAll();
        // Skips ") ", so fields[0] is field 3 of the line and fields[19] is field 22.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        qint64 bootSeconds = -1;
        for (const QByteArray& entry : system.readAll().split('\n')) {
            if (entry.startsWith("btime "))
                bootSeconds = entry.mid(6).trimmed().toLongLong();
        }
        // starttime is field 22 of the line, the 20th after the name.
        const long ticks = ::sysconf(_SC_CLK_TCK);
        if (fields.size() < 20 || bootSeconds < 0 || ticks <= 0)
            return now;
        // From clock ticks since boot to milliseconds: at 100 ticks a second, 12345 ticks are
        // 123450 ms. Multiplying first keeps the fraction of a second.
        const qint64 afterBoot = fields[19].toLongLong() * 1000 / ticks;
        return QDateTime::fromMSecsSinceEpoch(bootSeconds * 1000 + afterBoot, Qt::UTC);
    }();
    return started;
}

// Signal 0 delivers nothing and just tests whether the process exists; EPERM means that it does
// but belongs to another user. The range check comes first because kill takes 0 and negative
// numbers as process groups, and a larger number would be cut by the cast.
bool ProcessRuns(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

void RemoveStaleWorkFiles(const QStringList& folders)
{
    QStringList seen;
    for (const QString& folder : folders) {
        // An empty entry is skipped, as its absolute path would be the current folder. Cleaning
        // the path lets two spellings of one folder count as the same.
        const QString path = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.append(path);
        const QDir dir(path);
        const QFileInfoList entries = dir.entryInfoList({WorkFilePrefix() + QLatin1Char('*')},
                                                        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot
                                                            | QDir::NoSymLinks);
        for (const QFileInfo& entry : entries) {
            const QString rest = entry.fileName().mid(WorkFilePrefix().size());
            const qsizetype dash = rest.indexOf(QLatin1Char('-'));
            bool isPid = false;
            // "1234-x" after the prefix gives process 1234; "store-x" is no number, so isPid stays
            // false and the age decides.
            const qint64 pid = dash > 0 ? rest.left(dash).toLongLong(&isPid) : 0;
            // This process's own files stay because its id is running. So does a leftover whose id
            // has since gone to another process.
            const bool stale = isPid ? !ProcessRuns(pid) : entry.lastModified() < ProcessStartTime();
            if (!stale)
                continue;
            if (entry.isDir())
                DeleteFolder(entry.absoluteFilePath());
            else
                QFile::remove(entry.absoluteFilePath());
        }
    }
}

bool MakeFolderPath(const QString& folder, QStringList& created, QString* reason)
{
    created.clear();
    QString missing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList toMake;
    // Climbs to the nearest existing ancestor: for /a/b/c with just /a present, toMake becomes
    // /a/b, /a/b/c.
    while (!QFileInfo::exists(missing)) {
        toMake.prepend(missing);
        const QString parent = QFileInfo(missing).path();
        // The root is its own parent; without this test the loop could not end there.
        if (parent == missing)
            break;
        missing = parent;
    }
    for (const QString& path : toMake) {
        // The system call is used directly so that errno tells the reason; the process's umask
        // narrows the mode.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
            // Another build thread or program made it meanwhile: it is there,
            // not ours to remove.
            if (errno == EEXIST && QFileInfo(path).isDir())
                continue;
            // Read before the clean-up, whose own system calls may change errno.
            if (reason)
                *reason = QString::fromLocal8Bit(std::strerror(errno));
            RemoveEmptyFolders(created);
            created.clear();
            return false;
        }
        created.append(path);
    }
    // Also catches a path that already existed as an ordinary file, for which the loop had nothing
    // to make.
    if (QFileInfo(folder).isDir())
        return true;
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    return false;
}

void RemoveEmptyFolders(const QStringList& folders)
{
    // Backwards, since a parent can be removed only after its child.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        QDir().rmdir(*it);
}

QStringList ListFiles(const QString& folder, const QString& suffix)
{
    QDir dir(folder);
    // QDir matches name filters without regard to case unless told otherwise. Wildcard characters
    // in the suffix keep their special meaning.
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
    // A folder gives -1 as well.
    return info.isFile() ? info.size() : -1;
}

bool FileInUse(const QString& fileName)
{
    // Tested first because opening for ReadWrite would create a missing file. That mode does not
    // cut off the content of an existing one.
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
    // A file shorter than four bytes compares unequal. So does an archive without entries, which
    // begins with another signature.
    return file.read(4) == QByteArray("PK\x03\x04", 4);
}

bool CreateCsvFile(const QString& fileName, const QString& fieldNames, QChar separator)
{
    QStringList names = SplitDelimited(fieldNames, QLatin1Char(','));
    // Quoted after the split and before the join: "Name,First name" with ";" gives Name;"First
    // name".
    for (QString& name : names)
        name = QuoteIfNeeded(name);
    const QString line = names.join(separator) + QLatin1Char('\n');
    return WriteTextFile(fileName, line.repeated(11));
}

qint64 FileModifiedNs(const QString& fileName)
{
    struct stat status {};
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return -1;
    // The cast comes before the multiplication, so it is done in 64 bits: 2 s and 5 ns give
    // 2000000005.
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}
