// Reading and writing the text files scripts and data come in: UTF-8 with or
// without BOM, or Windows-1252 when the bytes are not valid UTF-8.
#pragma once

#include "toolkit/ReplacingFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

QString DecodeText(const QByteArray& bytes);

// The character a Windows-1252 byte is read as (the five unassigned bytes
// keep their own code), and the byte of a character; -1 when it has none.
QChar Cp1252Character(unsigned char byte);
int Cp1252Byte(QChar character);

// False when the file cannot be read; text is then left empty.
bool ReadTextFile(const QString& path, QString& text);

// The file's lines (CR LF, CR or LF end a line; no empty last line for a
// final line break).
bool ReadTextLines(const QString& path, QStringList& lines);

// Writes UTF-8 through a temporary file that replaces the target only once
// complete (and on the disk, unless sync says otherwise), so a failed write
// never destroys the previous file. On failure error gets "Unable to create
// <path>: " and the reason.
bool WriteTextFile(const QString& path, const QString& text, QString* error = nullptr,
                   TWriteSync sync = TWriteSync::Sync);

// Paths named by scripts and linked files: "\" becomes "/".
QString NormalizeSeparators(const QString& path);

// Resolves a path named by a script against a base folder: separators are
// normalised, a relative path is taken from the base folder, and when the
// file does not exist a case-insensitive match of each missing element is
// used. Returns the resolved path (the plain joined path when nothing matches).
QString ResolveScriptPath(const QString& baseFolder, const QString& path);
