// Zip archives of a single file (the packed card store, a script's data)
// or of several (what SAVE lines asked to zip).
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// Writes a new archive whose one entry is the file, stored under its name
// without folder. An existing archive is replaced only when the new one is
// complete. True on success; otherwise error, when given, says why.
bool ZipSingleFile(const QString& fileName, const QString& archive, QString* error = nullptr);
// The same with one entry per file, in order; false (the old archive kept)
// when a file is missing or cannot be read, or the archive cannot be written.
bool ZipFiles(const QStringList& fileNames, const QString& archive, QString* error = nullptr);

// Fills one entry of an archive being written; false (with its own reason,
// when it has one) gives up the archive.
using TZipEntryWriter = std::function<bool(QIODevice& entry, QString* reason)>;
// Writes a new archive whose one entry, entryName, write fills (without an
// intermediate file); replaced and reported as ZipFiles does.
bool ZipWrittenEntry(const QString& archive, const QString& entryName, const TZipEntryWriter& write,
                     QString* error = nullptr);

// Extracts the entry named like the file's name (without folder, any case)
// from the archive into the file's folder. An entry that unpacks to more
// than maxBytes is refused (whatever its header claims): nothing is left
// behind. True on success; otherwise error, when given, tells why when the
// bound was the reason.
bool UnzipSingleFile(const QString& fileName, const QString& archive, qint64 maxBytes, QString* error = nullptr);
