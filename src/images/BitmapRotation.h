// Turning pictures before they are composited. Angles are in degrees and a
// positive angle turns clockwise on the screen. Pictures without alpha are
// QImages of Format_RGB32 (other formats are read as such); 32-bit pictures
// with alpha are Format_ARGB32.
#pragma once

#include "images/StretchFilters.h"
#include "toolkit/Color.h"

#include <QImage>

// A whole number of degrees that is a multiple of 90 (negatives included).
bool IsQuarterAngle(double angle);

// Quarter angles by RotateQuarterTurns, others by RotateBitmapAngle with
// the background of dst's top-left pixel.
void RotateBitmap(const QImage& src, QImage& dst, bool border, bool fast, double angle);
// The same with the background of src's top-left pixel.
void RotateBitmapSourceBack(const QImage& src, QImage& dst, bool border, bool fast, double angle);

// 0: src stretched onto the whole of dst. 90 and 270 fast: dst becomes src
// turned exactly (its sides swapped); slow: src is stretched onto dst's
// turned size first, so dst keeps its size. 180: src stretched onto dst's
// size, turned.
void RotateQuarterTurns(const QImage& src, QImage& dst, int angle, bool fast);

// Any angle about the centre: src turned in a square as large as dst's
// larger side, of which dst receives the middle; the corners take the
// background colour (dst's or src's top-left pixel before the call). With
// border the turned picture's outermost pixel ring is left out.
void RotateBitmapAngle(const QImage& src, QImage& dst, bool backgroundFromDst, bool border, double angle);

// The picture turned in place about its centre, on the background colour.
void RotateGdiPlus(QImage& bitmap, TColor background, bool border, double angle);

// A 32-bit picture turned about its centre; with enlarge it grows to the
// turned picture's box. Outside the turned picture it is transparent, or
// the outer colour with keepOuterColour.
void RotateBitmap32(QImage& bitmap, bool enlarge, bool keepOuterColour, double angle, quint32 outerColour = 0,
                    int filter = kFilterLinear);
// dst becomes src turned and enlarged to its box, transparent outside.
void RotateBitmap32Copy(const QImage& src, QImage& dst, double angle);

// Turned by 180 degrees in place.
void RotateBitmap180(QImage& bitmap);
