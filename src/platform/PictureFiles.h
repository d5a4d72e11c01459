// Picture files as files: their type from their first bytes or from their
// name, load tests, sizes and resolutions, and copies in the temporary
// folder; the extension tests of linked data files.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// ".tif", ".webp", ".bmp", ".png", ".jpg", ".gif" from the first bytes of
// the file ("RIFF" counts as WebP only with "WEBP" at offset 8); empty for
// anything else or a file that cannot be read.
QString ImageTypeBySignature(const QString& fileName);
QString ImageTypeOfBytes(const QByteArray& head);

// A downloaded file whose name has no extension gets the one its content
// shows, replacing a file of that name; returns the new name, or the same
// name when the content shows none or the rename fails.
QString FixImageExtension(const QString& fileName);

// The file's bytes; empty when it is missing.
QByteArray ReadFileBytes(const QString& fileName);

// A name without "*" or "?" ending in .bmp, .png, .gif, .jpg or .jpeg, with
// tiffToo also .tif or .tiff (any case).
bool IsImageFileName(const QString& name, bool tiffToo);
// Equal extensions; an expected ".jpg" also takes ".jpeg", ".tif" ".tiff".
bool ImageExtMatches(const QString& extension, const QString& expected);

bool IsTextDataFile(const QString& name);    // .txt .csv
bool IsSpreadsheetFile(const QString& name); // .xls .xlsx .xlsm .ods
bool IsExcelFile(const QString& name);       // .xls .xlsx .xlsm
bool IsXlsxFile(const QString& name);        // .xlsx .xlsm
bool IsOdsFile(const QString& name);         // .ods
bool IsConnFile(const QString& name);        // .conn

// Load tests by extension: the picture decodes. Any other extension counts
// as valid.
bool IsValidImageFile(const QString& fileName);
bool IsValidBmp(const QString& fileName);
bool IsValidJpeg(const QString& fileName);
bool IsValidPng(const QString& fileName);
bool IsValidGif(const QString& fileName);
bool IsValidTiff(const QString& fileName);

// Width and height of the picture; 0 x 0 when it is missing or unreadable.
QSize GetImageFileSize(const QString& fileName);

// The horizontal resolution by extension (BMP field, PNG pHYs, JPEG JFIF
// density in dots per inch or per centimetre), else the EXIF XResolution;
// 0 when unknown or the file is missing. type is the extension the file is
// read as (a file whose first bytes show another type than its name);
// empty: its own. bytes: the file's bytes when the caller has read them
// already, so that the EXIF data is not read again.
int ReadImageDpi(const QString& fileName, const QString& type = QString(), const QByteArray& bytes = QByteArray());

// A copy in the temporary folder named prefix + the file's name; an
// existing copy of the same size is kept. Returns the copy's path.
QString CopyFileToTemp(const QString& fileName, const QString& prefix);
// The same with the extension changed; an existing copy is replaced, and
// when it cannot be deleted the original's path is returned.
QString CopyFileToTempAs(const QString& fileName, const QString& newExtension, const QString& prefix);
