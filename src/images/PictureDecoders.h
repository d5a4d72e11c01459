// The decoders behind DecodePictureFile that need a library of their own:
// librsvg for SVG, Qt PDF for PDF pages. Each fills Pixels (straight
// ARGB32), the size check and the failure of the picture it is given; the
// caller sets the rest.
#pragma once

#include "images/PictureDecoding.h"

#include <QByteArray>
#include <QSize>
#include <QString>

void DecodeSvg(const QByteArray& bytes, TDecodedPicture& picture);
// The SVG's size at 96 pixels per inch; invalid when unreadable.
QSize SvgPictureSize(const QByteArray& bytes);

// The first page on white at kPdfPictureDpi.
void DecodePdfPage(const QString& fileName, TDecodedPicture& picture);
QSize PdfPictureSize(const QString& fileName);

// The picture over white, as Format_RGB32.
QImage FlattenOnWhite(const QImage& picture);

// Marks the picture TooLarge when the size is beyond the bitmap limit.
bool RefuseTooLarge(QSize size, TDecodedPicture& picture);
