// JPEG files through libjpeg: the stored colour space chosen (grey, RGB,
// CMYK, YCbCr, YCCK), the quality, an embedded ICC profile and the
// resolution; the resolution stamped into a saved file; the density read
// back; files decoded in a colour space the caller forces.
#pragma once

#include "toolkit/ReplacingFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

enum class TJpegColorSpace { Auto, Gray, Rgb, Cmyk, YCbCr, YCbCrK, Ycck };

// AUTO, GRAY, RGB, CMYK, YCBCR, YCBCRK, YCCK in any case; false otherwise.
bool JpegColorSpaceByName(const QString& name, TJpegColorSpace& space);

struct TJpegOptions {
    int Quality = 80;
    // Auto stores YCbCr. CMYK is stored as Adobe writers do (inverted), with
    // C, M, Y, K from RgbToCmyk.
    TJpegColorSpace ColorSpace = TJpegColorSpace::Auto;
    QByteArray IccProfile;
    // Written in the JFIF header, which only grey and YCbCr files have;
    // WriteJpegDpi puts it into the others.
    double Dpi = 0;
};

bool WriteJpeg(const QImage& picture, QIODevice& device, const TJpegOptions& options, QString* error = nullptr);
// The file is replaced only once it is complete; otherwise error says why.
bool WriteJpeg(const QImage& picture, const QString& fileName, const TJpegOptions& options,
    QString* error = nullptr, TWriteSync sync = TWriteSync::NoSync);

// The JPEG with the resolution stamped: into the JFIF header when one lies
// in the first 50 bytes (unit 1, dots per inch), else into the EXIF data.
// Empty when it is no JPEG.
QByteArray JpegWithDpi(const QByteArray& jpeg, int xDpi, int yDpi);
// JpegWithDpi on a saved file, rewritten whole or not at all. False when
// the file cannot be changed; error then says why.
bool WriteJpegDpi(const QString& fileName, int xDpi, int yDpi, QString* error = nullptr);

// Writes the picture with the standard codec, the resolution stamped.
bool SaveJpegDpi(const QImage& picture, const QString& fileName, int dpi, QString* error = nullptr,
    TWriteSync sync = TWriteSync::NoSync);

// The unit byte and the two densities of a JFIF header in the first 50
// bytes; false (and zeros) when there is none.
bool ReadJfifDensity(const QString& fileName, int& xDensity, int& yDensity, int* unit = nullptr);

// Decodes a JPEG into a 32-bit opaque picture, taking the stored data in
// the colour space code: 0 the file's own, 1 grey, 2 RGB, 3 CMYK, 4 YCbCr,
// 5 and 6 YCCK. A null picture when the file cannot be decoded.
QImage LoadJpeg(const QString& fileName, int colorSpaceCode);
