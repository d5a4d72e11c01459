// WebP pictures, decoded by Qt's WebP plugin (Debian package
// qt6-image-formats-plugins): nothing is downloaded or started.
#pragma once

#include <QImage>
#include <QString>

// The decoded picture; ok false (and a null picture) when the file cannot
// be decoded, error telling why (also a missing plugin, by its package).
QImage LoadWebp(const QString& fileName, bool& ok, QString* error = nullptr);

// The picture written as a BMP in the temporary folder, named prefix + the
// file's name with the extension ".bmp"; returns its path, or an empty text
// with ok false. The caller deletes the file.
QString WebpToBmpFile(const QString& fileName, const QString& prefix, bool& ok, QString* error = nullptr);
