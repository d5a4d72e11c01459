// The script library: one text file "lib.txt" of ready-made deck scripts,
// each after a header line "###LIBRARY=" + its name, fetched from the
// maker's web site only when the user asks. An update keeps the current file
// as "lib.bak" and puts it back when the download fails. A library script is
// only ever shown and opened as a new script, never validated or built on
// its own: building a script can write files.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

inline constexpr char kLibraryFile[] = "lib.txt";
inline constexpr char kLibraryBackup[] = "lib.bak";
inline constexpr char kLibraryHeader[] = "###LIBRARY=";
// A library is a text file of scripts: a reply beyond this is refused.
inline constexpr qint64 kMaxLibraryBytes = qint64(16) << 20;
inline constexpr int kLibraryDownloadSeconds = 60;

struct TLibrarySection {
    QString Name;
    QStringList Lines;
};

// The sections of the file's lines, in file order. A header starts a new
// name (the rest of the line, as written); a name without any line before
// the next header, or the end, gives no section; lines before the first
// header belong to the first section.
QList<TLibrarySection> ParseScriptLibrary(const QStringList& lines);

// The first section of that name, compared without regard to case; null
// when none.
const TLibrarySection* FindLibrarySection(const QList<TLibrarySection>& sections, const QString& name);

// The library file to read (the writable program folder first, then beside
// the program) and the one a download writes, with its backup.
QString LibraryFileToRead();
QString LibraryFileToWrite();
QString LibraryBackupFile();

// The address the library is fetched from: setting "library_url" of
// section "main".
QString LibraryAddress();

// Fetches the library from url into file: https only (plain http only from
// this machine), at most kMaxLibraryBytes and kLibraryDownloadSeconds, and
// the reply must hold at least one section. On failure file is left as it
// was and error says why.
bool DownloadLibrary(const QString& url, const QString& file, QString& error);

// An update of the library file in the writable program folder: an existing
// file becomes the backup (replacing the former backup), the library is
// downloaded, and on failure the backup made by this update is copied back.
bool UpdateLibrary(const QString& url, QString& error);
