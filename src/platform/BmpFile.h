// The resolution fields of BMP files: the horizontal and vertical pixels
// per metre of the bitmap information header, 32-bit little-endian at byte
// offsets 38 and 42, written and read in full (2400 DPI is 94,488).
#pragma once

#include "toolkit/ReplacingFile.h"

#include <QImage>
#include <QString>

// Stamps the resolution into a saved BMP; false when the file cannot be
// changed ("Error writing to bitmap file. DPI not written." is the caller's
// message).
bool WriteBmpDpi(const QString& fileName, double dpi);

// The horizontal resolution of a BMP in dots per inch, rounded; 0 when the
// field cannot be read.
int ReadBmpDpi(const QString& fileName);

// Writes the picture as BMP (24 bits, or the palette of an indexed picture)
// with the resolution. False, the previous file kept, when it cannot be
// written; error then says why.
bool WriteBmp(const QImage& picture, const QString& fileName, double dpi, QString* error = nullptr,
              TWriteSync sync = TWriteSync::NoSync);
