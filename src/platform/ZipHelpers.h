// Zip archives of a single file (the packed card store, a script's data).
#pragma once

#include <QString>
#include <QtGlobal>

// Writes a new archive whose one entry is the file, stored under its name
// without folder. An existing archive is replaced only when the new one is
// complete. True on success.
bool ZipSingleFile(const QString& fileName, const QString& archive);

// Extracts the entry named like the file's name (without folder, any case)
// from the archive into the file's folder. An entry that unpacks to more
// than maxBytes is refused (whatever its header claims): nothing is left
// behind. True on success; otherwise error, when given, tells why when the
// bound was the reason.
bool UnzipSingleFile(const QString& fileName, const QString& archive, qint64 maxBytes, QString* error = nullptr);
