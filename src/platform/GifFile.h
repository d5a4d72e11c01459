// Writing GIF pictures, which Qt reads but cannot write.
#pragma once

#include <QImage>
#include <QString>

// Writes the picture as a one-frame GIF with a palette of up to 256 colours.
// True on success.
bool WriteGif(const QImage& image, const QString& fileName);
