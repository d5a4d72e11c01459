// Pictures written into scripts as base64 text: a file as lines of 100
// base64 characters and back, and the IMAGEENC ... ENDIMAGEENC blocks that
// the validation decodes into files before the build.
#pragma once

#include <QString>
#include <QStringList>

// The base64 text (MIME alphabet, "=" padding) of the whole file in lines
// of 100 characters, the last one shorter; empty when the file is missing.
QStringList EncodeFileBase64Lines(const QString& fileName);
// Replaces the file by the decoding of the lines taken as one base64 text
// (characters outside the alphabet are skipped). False, and an older file
// left as it was, when it cannot be written.
bool DecodeBase64LinesToFile(const QString& fileName, const QStringList& lines);

// The lines of an encoded picture as the insert action writes them:
// "IMAGEENC=" and the bare file name, the base64 lines, "ENDIMAGEENC".
QStringList ImageEncBlockLines(const QString& fileName);

// One IMAGEENC block of the working lines.
struct TImageEncBlock {
    int EndLine = -1;  // index of its ENDIMAGEENC line; -1 when there is none
    QString File;      // the file written
    QString Error;     // empty when the block was decoded
};

// Decodes the block whose IMAGEENC line is lines[start], with the file
// name its parameter gives, into a file inside folder. The block ends at
// the first later line that reads ENDIMAGEENC (trimmed, any case). The name
// may not leave the folder (no absolute path, no ".."; "\" counts as "/").
TImageEncBlock DecodeImageEncBlock(const QStringList& lines, int start, const QString& fileName,
                                   const QString& folder);
