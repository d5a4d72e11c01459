// File names and small file operations used throughout the program.
#pragma once

#include "toolkit/ReplacingFile.h"

#include <QChar>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The extension with its dot, in lower case; empty when the name has none.
QString LowerFileExt(const QString& fileName);

// The text trimmed of blanks. With removeOnly the characters * ? " < > are
// dropped (folders stay); otherwise \ / : * ? " < > | become "_".
QString SafeFileName(const QString& text, bool removeOnly);

// A path for an output file: * ? " < > dropped, "\" turned into "/", and
// every doubled "/" written once.
QString SafeOutputPath(const QString& path);

// The folder text with a trailing "/" (empty stays empty).
QString WithTrailingSlash(const QString& folder);

// The absolute, cleaned path of a name; relative names are taken against
// baseFolder, or the current folder when it is empty.
QString FullPath(const QString& fileName, const QString& baseFolder = QString());

// Copies everything that is left to read from one device to the other.
bool CopyStream(QIODevice& from, QIODevice& to);

// Copies the file, replacing the target; the target is replaced only once
// the copy is complete. True on success; otherwise error, when given, says why.
bool CopyFileOverwrite(const QString& source, const QString& target, QString* error = nullptr);


// Deletes the ordinary files directly inside the folder, then the folder; a
// folder that still holds hidden files or subfolders stays.
void DeleteFolder(const QString& folder);

// Removes what a killed run left directly in the folders: the work files
// named WorkFilePrefix() + a process id + "-" (temporary files beside
// outputs, PDF drafts) whose process no longer runs, and work files and
// folders of that prefix without a process id (store folders, drafts of
// older versions) made before this process started.
void RemoveStaleWorkFiles(const QStringList& folders);

// Creates the folder and its missing parents. created receives the folders
// made, outermost first, so that a later failed step can take them back with
// RemoveEmptyFolders. True when the folder exists afterwards; on failure
// nothing made stays, created is empty and reason, when given, says why in
// the system's words.
bool MakeFolderPath(const QString& folder, QStringList& created, QString* reason = nullptr);

// Removes the folders innermost first (the reverse of the list), each only
// while it is empty.
void RemoveEmptyFolders(const QStringList& folders);

// Full paths of the ordinary, not hidden files of the folder whose names end
// with the suffix (any case), sorted by name.
QStringList ListFiles(const QString& folder, const QString& suffix);

// Size in bytes, -1 when the file is not found.
qint64 FileSizeOf(const QString& fileName);

// True when the file exists but cannot be opened for reading and writing.
bool FileInUse(const QString& fileName);

// The date stamp of the last change of the file; empty when it is missing.
QString FileDateText(const QString& fileName);

// The text begins with "http://" or "https://" in any case.
bool IsHttpUrl(const QString& text);
// True when the file begins with the zip local-header signature PK\3\4.
bool IsZipFile(const QString& fileName);

// Writes a CSV file of eleven equal lines, each the comma-separated field
// names joined again with the separator; a name holding a blank, "," or ";"
// is written in double quotes. True on success.
bool CreateCsvFile(const QString& fileName, const QString& fieldNames, QChar separator);

// The file's modification time in nanoseconds straight from the file
// system, -1 when it cannot be read: no local-time conversion, which would
// go through the C library's time-zone state that build threads share.
qint64 FileModifiedNs(const QString& fileName);
