// The PNG mask of IMAGEFILTER: a picture takes its alpha from a PNG file
// scaled onto it. Decoded masks are kept per file (and its date and size)
// for the life of the process, so a mask drawn on every card is read once.
#pragma once

#include <QImage>
#include <QString>

#include <memory>

// The alpha of a mask file; a null picture for masks without alpha (colour
// types other than 4 and 6), which change nothing.
struct TPngMask {
    QImage Alpha;
};

// The mask of a file; nullptr when it cannot be read as PNG.
std::shared_ptr<const TPngMask> LoadPngMask(const QString& fileName);

// Sets the alpha of every pixel of the picture (Format_ARGB32) to the
// mask's alpha at the scaled position, or to the lower of the two with
// keepLower.
void ApplyPngMask(QImage& picture, const TPngMask& mask, bool keepLower);
// The same from a file; false, with the picture untouched, when the file
// cannot be read as PNG.
bool ApplyPngMask(QImage& picture, const QString& fileName, bool keepLower);

// Round(a * newLength / oldLength), capped at newLength (callers using it as
// an index cap it at newLength - 1).
int ScaleCoord(int a, int oldLength, int newLength);
