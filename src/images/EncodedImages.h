// Pictures written into scripts as base64 text: a file as lines of 100
// base64 characters and back, and the IMAGEENC ... ENDIMAGEENC block the
// insert action writes. The validation's LINK pass decodes such a block
// into the file it names, inside the deck's folder; the picture directives
// then find that file like any other and the picture cache decodes it once.
#pragma once

#include <QString>
#include <QStringList>

// The base64 text (MIME alphabet, "=" padding) of the whole file in lines
// of 100 characters, the last one shorter; empty when the file is missing.
QStringList EncodeFileBase64Lines(const QString& fileName);
// Replaces the file by the decoding of the lines taken as one base64 text
// (characters outside the alphabet are skipped). False, and an older file
// left as it was, when it cannot be written; error then says why.
bool DecodeBase64LinesToFile(const QString& fileName, const QStringList& lines, QString* error = nullptr);

// The lines of an encoded picture as the insert action writes them:
// "IMAGEENC=" and the bare file name, the base64 lines, "ENDIMAGEENC".
QStringList ImageEncBlockLines(const QString& fileName);
