// The few EXIF facts the program reads and writes: the resolution and the
// orientation in the first directory (IFD0) of the TIFF structure that a
// JPEG file carries in its APP1 "Exif" segment, and that a TIFF file is.
#pragma once

#include <QByteArray>
#include <QString>

// The XResolution of IFD0 as a whole number; 0 when the file has no EXIF
// data, no such tag, or a value that is not a whole number. Only a JPEG or
// TIFF file is read.
int ReadExifXResolution(const QString& fileName);
// The same from the bytes of a file already read.
int ExifXResolution(const QByteArray& file);

// Angle 0, 90, 180 or 270 and the mirrors of the Orientation tag:
//   2: mirror horizontally  3: 180  4: mirror vertically
//   5: 90 and mirror horizontally  6: 90  7: 270 and mirror horizontally
//   8: 270; other values: none.
// True when the file has readable EXIF data; without the tag the outputs
// stay as they were.
bool ReadExifOrientation(const QString& fileName, int& angle, bool& mirrorHorizontal, bool& mirrorVertical);
// The same from the bytes of a file already read.
bool ExifOrientation(const QByteArray& file, int& angle, bool& mirrorHorizontal, bool& mirrorVertical);

// The TIFF structure of a JPEG's EXIF segment, or of a TIFF file; empty
// when there is none.
QByteArray ExifTiffBlock(const QByteArray& file);

// The JPEG with XResolution and YResolution (and the unit, inches) in its
// EXIF data, the EXIF segment made when it has none; empty when it is no
// JPEG or the EXIF data would grow too large.
QByteArray JpegWithExifDpi(QByteArray file, int xDpi, int yDpi);

// JpegWithExifDpi on a file, rewritten whole or not at all. False when it
// is no JPEG or cannot be written; error then says why.
bool WriteExifDpi(const QString& fileName, int xDpi, int yDpi, QString* error = nullptr);
