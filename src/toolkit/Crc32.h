// CRC-32 (the reflected polynomial EDB88320 of zlib and PNG) of files and
// texts: tells whether a placeholder picture or a card changed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The standard CRC-32 of the file's bytes; 0 when the file cannot be read.
quint32 FileCrc32(const QString& fileName);

// The register after the text's UTF-8 bytes, without the final inversion,
// never 0 (a 0 is returned as 1); FFFFFFFF for the empty text.
quint32 StrCrc32(const QString& text);

// The standard CRC-32 of bytes (register all ones, inverted at the end).
quint32 Crc32(const QByteArray& bytes);
