// PNG files to 32-bit pictures and back, keeping their transparency: a
// palette entry keyed out, a single transparent colour, or a full alpha
// channel. Pictures are straight Format_ARGB32 (alpha in the top byte).
#pragma once

#include "toolkit/Color.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// A decoded PNG: its pixels (alpha 255 where the file has no transparency),
// the file's colour type (0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6
// RGB with alpha), whether transparency was used and whether it is a
// palette picture.
struct TPngPicture {
    QImage Pixels;
    int ColorType = 0;
    bool AlphaUsed = false;
    bool Palettized = false;
};
// Nothing for data that is no readable PNG. A palette picture keys out the
// pixels of its last fully transparent entry only: when other entries have
// that entry's colour, the entry's colour is raised by 1 in each channel
// until it is unique (so those pixels keep their alpha); other partly
// transparent entries stay opaque. Sixteen-bit channels keep their high byte.
std::optional<TPngPicture> DecodePng(const QByteArray& bytes);

// The picture of the PNG in the data; false (and bitmap untouched) when it
// cannot be read.
bool PngStreamToBitmap32(QImage& bitmap, const QByteArray& bytes, bool& alphaUsed, bool& palettized);
// The same for a file; a missing or damaged file gives false, no message.
bool PngFileToBitmap32(QImage& bitmap, const QString& fileName, bool& alphaUsed, bool& palettized);

// The picture encoded as PNG (compression level 0..9, interlace method 0
// none or 1 Adam7), empty when anything fails. Paletted: reduced to an
// 8-bit palette; with transparent, the palette entries of the transparent
// colour become fully transparent. Otherwise RGB, or RGB with the picture's
// alpha when transparent. The picture's resolution is stamped.
QByteArray Bitmap32ToPngObject(const QImage& bitmap, bool paletted, bool transparent, TColor transparentColor,
                               int compressionLevel, int interlaceMethod);
// Bitmap32ToPngObject (not paletted; the colour's low 24 bits) written to
// the file; false when it was not, with error saying why.
bool SaveBitmap32AsPng(const QImage& bitmap, bool transparent, quint32 transparentColor, const QString& fileName,
                       int compressionLevel, int interlaceMethod, QString* error = nullptr);
