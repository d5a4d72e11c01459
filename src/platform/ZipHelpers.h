// Zip archives of a single file (the packed card store, a script's data).
#pragma once

#include <QString>

// Writes a new archive whose one entry is the file, stored under its name
// without folder. An existing archive is replaced only when the new one is
// complete. True on success.
bool ZipSingleFile(const QString& fileName, const QString& archive);

// Extracts the entry named like the file's name (without folder, any case)
// from the archive into the file's folder. True on success.
bool UnzipSingleFile(const QString& fileName, const QString& archive);
