// The pixel steps from a drawn card to the stored one, each in one pass on
// the calling thread: Qt spreads such steps over a pool that all build
// threads share, where they would wait on each other.
#pragma once

#include <QColor>
#include <QImage>

// A picture drawn a whole number of times larger (OVERSAMPLE), brought down
// to its size: each pixel the mean of the factor x factor pixels it stands
// for, the same on every machine.

// Whether ReduceByWhole takes the picture at that factor: a factor of 2 or
// more that divides both sides.
bool ReducesByWhole(const QImage& picture, int factor);

// The picture at 1 / factor of its size, in its own format when that is
// RGB32 or premultiplied ARGB32 and premultiplied ARGB32 otherwise. The
// picture unchanged where ReducesByWhole is false.
QImage ReduceByWhole(const QImage& picture, int factor);

// The picture as opaque RGB32, as QImage::convertToFormat makes it:
// premultiplied colours are divided by their alpha, and alpha is dropped.
QImage OpaqueRgb32(const QImage& picture);

// Whether every pixel of a row of 32-bit pixels has alpha 255.
bool OpaqueRow(const uchar* row, int width);

// Whether every pixel of a 32-bit picture is the same, which colour then
// gets; false at the first that differs.
bool OneColour(const QImage& picture, QRgb& colour);

// A premultiplied ARGB32 or an RGB32 picture whose pixels are all opaque
// (alpha bytes 255), seen as straight ARGB32 without a copy (opaque pixels
// are the same in all three): the view shares the picture's pixels and
// lives no longer than it. A null picture for any other picture, which then
// needs a conversion.
QImage OpaqueAsStraight(const QImage& picture);

// A premultiplied ARGB32 picture whose pixels are all opaque, as RGB32
// without a copy (opaque pixels are the same in both): the view shares the
// picture's pixels and keeps them alive with it; a change to either makes
// it a copy of its own. A null picture while a painter draws on it (Qt then
// copies every picture made of it) and for any other picture.
QImage SharedOpaqueRgb32(const QImage& picture);

// The run of the start pixel's colour from (x, y) in a direction (1 up,
// 2 right, 3 down, 4 left; any other gives 0), counted as MEASURE does.
int MeasureRun(const QImage& picture, int x, int y, int direction);
