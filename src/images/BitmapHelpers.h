// Small operations on pictures, rectangles and colours shared by the image,
// text, shape and effect commands, the build loop, the visual editor and
// the virtual table. Pictures are card surfaces (Format_RGB32, ARGB32 or
// ARGB32_Premultiplied; other formats are left alone where noted); colours
// are colour values (red in the low byte); pixels are ARGB words. The
// bounds of a colour are TDeck::FindColorBounds.
#pragma once

#include "images/PictureOptions.h"
#include "platform/CardPixels.h"
#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QImage>
#include <QSizeF>
#include <QString>

class QPainter;

// A new picture of that size filled with the colour.
QImage CreateSolidBitmap(TColor colour, int width, int height);
// The PNG's colours (alpha dropped) at its size; a null picture when it
// cannot be loaded.
void PngFileToBitmap(QImage& bitmap, const QString& fileName);

// The source area drawn, 0.4 % larger and divided by scale, onto the
// background (the deck's key, filter, blend and mask options, the mirror
// flags), turned by the angle unless it is 360, and saved as a temporary
// BMP named after name; its path, empty when nothing was written.
QString ImageToTempBmp(const QImage& source, const TRect& sourceRect, const TPictureOptions& deckOptions,
                       double angle, double scale, TColor background, bool mirrorH, bool mirrorV, bool fast,
                       const QString& name);

// Columns x..x + width - 1 and rows y..y + height - 1 (within the picture)
// move towards the colour: Round((percent c + (100 - percent) colour) / 100).
void TintRect(QImage& picture, int x, int y, int width, int height, TColor colour, int percent);

// The slice of the ellipse (x, y, width, height) running clockwise from
// the start to the end angle, angles clockwise from 12 o'clock, with the
// painter's pen and brush.
void PieByAngles(QPainter& painter, int x, int y, int width, int height, double startAngle, double endAngle);

// Towards black (p < 0) or white (p > 0) by |p| percent; alpha kept.
quint32 ShadeColor(int percent, quint32 pixel);

// The frame of BUTTON: the four sides of the area shaded by their percent
// over depth pixels, fading inwards when gradual.
void BevelArea(QImage& picture, int x, int y, int width, int height, int depth, int topPercent, int leftPercent,
               int rightPercent, int bottomPercent, bool gradual);

// Each pixel of the area (edges included, the picture's border rows and
// columns excluded) becomes the average of its four neighbours.
void SmoothArea(QImage& picture, int left, int top, int right, int bottom);
// SmoothArea only where the reference picture has the key colour.
void SmoothAreaKeyed(QImage& picture, const QImage& reference, int left, int top, int right, int bottom, TColor key);
void SmoothBitmap(QImage& picture);

// Every pixel of columns x0..x1 - 1 and rows y0..y1 - 1 (within the
// picture) that is not the key colour gets the new colour.
void RecolorNonKeyPixels(QImage& picture, int x0, int y0, int x1, int y1, TColor key, TColor colour);

// a < 0, b < 0 and r^2 < a^2 + b^2.
bool OutsideCorner(qint64 a, qint64 b, qint64 r);
// The point lies in a corner square of the rounded rectangle, outside its
// quarter circle.
bool OutsideRoundedRect(int x, int y, int left, int top, int right, int bottom, int radius);

// Whether a laid-out size exceeds the box, as the HTML fitting loop tests
// it (previous: the size of the previous round).
bool SizeExceeds(QSizeF size, QSizeF box, QSizeF previous, bool widthOnly);

// The PDF compression level: 0, 1 and 3 unchanged, any other value 2.
quint8 CompressionLevelOf(quint8 level);

// The stretch filter of the virtual table and the visual editor (LINEAR).
inline int TableStretchFilter() { return kFilterLinear; }
inline int VisualStretchFilter() { return kFilterLinear; }
