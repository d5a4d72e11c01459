// Page pictures as JPEG files with their resolution stamped: RGB, or CMYK
// (stored the Adobe way, inverted) when asked, with an ICC profile embedded
// when one is given.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

struct TPageJpegOptions {
    bool Cmyk = false;
    int Quality = 80;      // 0..100
    int Dpi = 300;
    QByteArray IccProfile; // empty: none
};

// False when the file cannot be written (an older file stays as it was);
// error, when given, then says why.
bool WritePageJpeg(const QImage& picture, const QString& fileName, const TPageJpegOptions& options,
                   QString* error = nullptr);
