/*
 * Reads, looks up and refreshes a text file of named scripts. Parsing turns lines into sections
 * and also serves as the test of a download: a reply that yields no section is refused. A download
 * goes to a temporary file and takes the library's name only once it has passed that test. An
 * update first moves the current library to the backup name, then downloads, and copies the backup
 * back if that fails.
 */
#include "run/ScriptLibrary.h"

#include "platform/AppPaths.h"
#include "platform/Downloads.h"
#include "platform/FileHelpers.h"
#include "platform/IniAccess.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

// The maker's address of the library; a setting, so it can move.
constexpr char kDefaultLibraryAddress[] = "https://quillor.org/lib.txt";

} // namespace

QList<TLibrarySection> ParseScriptLibrary(const QStringList& lines)
{
    const QLatin1String header(kLibraryHeader);
    QList<TLibrarySection> sections;
    TLibrarySection gathering;
    bool named = false;
    // Lines before the first header gather into the first section.
    auto close = [&] {
        if (named && !gathering.Lines.isEmpty()) {
            sections.append(gathering);
            gathering.Lines.clear();
        }
    };
    for (const QString& line : lines) {
        if (line.startsWith(header)) {
            close();
            gathering.Name = line.mid(header.size());
            named = true;
        } else {
            gathering.Lines.append(line);
        }
    }
    close();
    return sections;
}

const TLibrarySection* FindLibrarySection(const QList<TLibrarySection>& sections, const QString& name)
{
    // The pointer leads into the caller's list, so it holds only as long as that list lives
    // unchanged.
    for (const TLibrarySection& section : sections)
        if (section.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    return nullptr;
}

QString LibraryFileToRead()
{
    return AppPaths::FileToRead(QLatin1String(kLibraryFile));
}

QString LibraryFileToWrite()
{
    return AppPaths::FileToWrite(QLatin1String(kLibraryFile));
}

QString LibraryBackupFile()
{
    return AppPaths::FileToWrite(QLatin1String(kLibraryBackup));
}

QString LibraryAddress()
{
    return IniReadStr(QStringLiteral("main"), QStringLiteral("library_url"), QLatin1String(kDefaultLibraryAddress))
        .trimmed();
}

bool DownloadLibrary(const QString& url, const QString& file, QString& error)
{
    if (!IsSecureDownloadAddress(url)) {
        error = QStringLiteral("The library is fetched only from an https address: <") + url + QLatin1Char('>');
        return false;
    }
    // Fetched beside the library and checked before it replaces anything.
    const QString part = file + QStringLiteral(".part");
    if (!DownloadFile(url, part, &error, kMaxLibraryBytes, kLibraryDownloadSeconds, true)) {
        QFile::remove(part);
        return false;
    }
    QStringList lines;
    ReadTextLines(part, lines);
    // A web page sent in place of the library has no header line, parses to nothing and ends here,
    // before the present library is touched.
    if (ParseScriptLibrary(lines).isEmpty()) {
        QFile::remove(part);
        error = QStringLiteral("The reply holds no library script: <") + url + QLatin1Char('>');
        return false;
    }
    // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do. The
    // temporary file lies in the same folder, so no move between drives is involved.
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(part).toStdString()),
                            std::filesystem::path(QFile::encodeName(file).toStdString()), failure);
    if (failure) {
        QFile::remove(part);
        error = QStringLiteral("Unable to create <") + file + QLatin1Char('>');
        return false;
    }
    return true;
}

bool UpdateLibrary(const QString& url, QString& error)
{
    const QString file = LibraryFileToWrite();
    const QString backup = LibraryBackupFile();
    bool backedUp = false;
    if (QFileInfo::exists(file)) {
        // QFile::rename does not overwrite, so the former backup has to go first.
        QFile::remove(backup);
        if (!QFile::rename(file, backup)) {
            error = QStringLiteral("Unable to create <") + backup + QLatin1Char('>');
            return false;
        }
        backedUp = true;
    }
    if (DownloadLibrary(url, file, error))
        return true;
    // Only a backup made in this call is copied back; an older one found without a library stays
    // where it is. Copying, not renaming, keeps the backup as well, and a failed copy adds its own
    // line to the download's error.
    QString restoreError;
    if (backedUp && !CopyFileOverwrite(backup, file, &restoreError))
        error += QLatin1Char('\n') + restoreError;
    return false;
}
