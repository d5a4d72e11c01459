// Pictures reduced to a palette of 2, 4, 16 or 256 colours for the palette
// PNG, BMP and GIF files: the picture's own colours when there are few
// enough, otherwise the nearest colours of a fixed palette (black and white;
// four greys; the sixteen standard colours; the 216-colour cube and forty
// greys), so the same picture always gives the same file.
#pragma once

#include <QImage>

// An Indexed8 picture of at most 2^bits colours (bits 1, 2, 4 or 8), or of
// at most limit colours when limit is smaller (the fixed palette then loses
// its last entries). With alpha, colours count with their alpha (straight,
// not premultiplied); an entry of the fixed palette takes the lowest alpha
// of its pixels.
QImage ToPalette(const QImage& picture, int bits, bool withAlpha, int limit = 256);

// The fixed palette of that depth, opaque.
QList<QRgb> FixedPalette(int bits);
