// Zip archives of a single file (the packed card store, a script's data)
// or of several (what SAVE lines asked to zip).
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;

// Writes a new archive whose one entry is the file, stored under its name
// without folder. An existing archive is replaced only when the new one is
// complete. True on success; otherwise error, when given, says why.
bool ZipSingleFile(const QString& fileName, const QString& archive, QString* error = nullptr);
// The same with one entry per file, in order; false (the old archive kept)
// when a file is missing or cannot be read, or the archive cannot be written.
bool ZipFiles(const QStringList& fileNames, const QString& archive, QString* error = nullptr);
// The same with each file stored under an entry name of the caller's
// (entry name, file), such as a path relative to a script's folder.
bool ZipNamedFiles(const std::vector<std::pair<QString, QString>>& entries, const QString& archive,
                   QString* error = nullptr);

// Fills one entry of an archive being written; false (with its own reason,
// when it has one) gives up the archive.
using TZipEntryWriter = std::function<bool(QIODevice& entry, QString* reason)>;
// Writes a new archive whose one entry, entryName, write fills (without an
// intermediate file); replaced and reported as ZipFiles does.
bool ZipWrittenEntry(const QString& archive, const QString& entryName, const TZipEntryWriter& write,
                     QString* error = nullptr);

// The entry named name (without folder, any case) of the archive, read as
// it unpacks, with no file in between. An entry whose header claims more
// than maxBytes is not opened; reading past maxBytes fails (the header's
// size may lie). Null when it cannot be opened; error, when given, then
// tells why when the bound was the reason.
std::unique_ptr<QIODevice> OpenZipEntry(const QString& archive, const QString& name, qint64 maxBytes,
                                        QString* error = nullptr);

// Extracts the entry named like the file's name (without folder, any case)
// from the archive into the file's folder. An entry that unpacks to more
// than maxBytes is refused (whatever its header claims): nothing is left
// behind. True on success; otherwise error, when given, tells why when the
// bound was the reason.
bool UnzipSingleFile(const QString& fileName, const QString& archive, qint64 maxBytes, QString* error = nullptr);

// The names of the archive's entries; false when the file is no readable
// zip archive.
bool ZipEntryNames(const QString& archive, QStringList& names);

// Whether every entry of the archive unpacks to at most maxEntryBytes and
// all together to at most maxTotalBytes, and is whole: the directory's
// sizes are checked first, then each entry is unpacked and counted (without
// being kept) and its checksum checked, since a directory may lie. False
// with error telling which entry is too large or damaged; true for a file
// that is no readable archive (its reader tells).
bool ZipEntriesWithin(const QString& archive, qint64 maxEntryBytes, qint64 maxTotalBytes, QString* error = nullptr);
