// Zip archives of a single file (the packed card store, a script's data)
// or of several (what SAVE lines asked to zip).
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Writes a new archive whose one entry is the file, stored under its name
// without folder. An existing archive is replaced only when the new one is
// complete. True on success.
bool ZipSingleFile(const QString& fileName, const QString& archive);
// The same with one entry per file, in order; false (the old archive kept)
// when a file is missing or cannot be read.
bool ZipFiles(const QStringList& fileNames, const QString& archive);

// Extracts the entry named like the file's name (without folder, any case)
// from the archive into the file's folder. An entry that unpacks to more
// than maxBytes is refused (whatever its header claims): nothing is left
// behind. True on success; otherwise error, when given, tells why when the
// bound was the reason.
bool UnzipSingleFile(const QString& fileName, const QString& archive, qint64 maxBytes, QString* error = nullptr);
