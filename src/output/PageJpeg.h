// Page pictures as JPEG files with their resolution stamped: RGB, or CMYK
// (stored the Adobe way, inverted) when asked, with an ICC profile embedded
// when one is given.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

struct TJpegOptions {
    bool Cmyk = false;
    int Quality = 80;      // 0..100
    int Dpi = 300;
    QByteArray IccProfile; // empty: none
};

// False when the file cannot be written (nothing is left under its name).
bool WritePageJpeg(const QImage& picture, const QString& fileName, const TJpegOptions& options);
