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

// The SVG data drawn at that size (straight ARGB32).
TDecodedPicture RenderSvgAt(const QByteArray& bytes, QSize size);

// Page (1-based) of the PDF at the resolution on white (Format_RGB32):
// unreadable for a file Qt PDF cannot open, too large beyond the bitmap
// limit, and loaded but empty (no pixels) for a page the file lacks.
TDecodedPicture RenderPdfPage(const QString& fileName, int page, double dpi);
// That page's size in pixels at the resolution; invalid when it has none.
QSize PdfPageSizeAt(const QString& fileName, int page, double dpi);

// The first page on white at kPdfPictureDpi.
void DecodePdfPage(const QString& fileName, TDecodedPicture& picture);
QSize PdfPictureSize(const QString& fileName);

// The picture over white, as Format_RGB32.
QImage FlattenOnWhite(const QImage& picture);

// Marks the picture TooLarge when the size is beyond the bitmap limit.
bool RefuseTooLarge(QSize size, TDecodedPicture& picture);
