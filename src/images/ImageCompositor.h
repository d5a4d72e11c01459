// The image compositor: every picture that reaches a card (pictures, icons,
// patterns, layers, scratch text bitmaps, rendered pages) is drawn through
// it. The source's area is run through a fixed pipeline (mirror, skew,
// corner transform with light, colour keying, alpha level or gradient, PNG
// mask, COLOR adjustment), then stretched or tiled onto the destination
// rectangle with one of 7 stretch filters and 16 blend modes. The canvas
// stands for a surface without alpha: its colours are blended with and the
// pixels drawn become opaque. Nothing is kept between calls except the
// shared Lab and mask caches.
#pragma once

#include "images/PictureOptions.h"
#include "images/SolidPicture.h"

#include <QImage>
#include <QString>

// The canvas is any QImage (Format_RGB32, Format_ARGB32 and
// Format_ARGB32_Premultiplied are drawn on in place). DrawImageEx takes the
// source's colours only (every alpha 255); DrawImage32 keeps the source's
// alpha. Returns an error text, empty when the picture was drawn (an empty
// destination or source draws nothing and is no error); on an error the
// canvas is untouched.
QString DrawImageEx(QImage& canvas, const QImage& source, const TImageDraw& draw, const TPictureOptions& options);
inline QString DrawImage(QImage& canvas, const QImage& source, const TImageDraw& draw, const TPictureOptions& options)
{
    return DrawImageEx(canvas, source, draw, options);
}
QString DrawImage32(QImage& canvas, const QImage& source, const TImageDraw& draw, const TPictureOptions& options);

// Whether the request draws the source's area stretched onto the
// destination and combined with the canvas, nothing changing the source's
// pixels before the stretch (no mirror, skew, corner transform, keying,
// gradient, mask or COLOR, no tiles). A caller that draws the same picture
// at the same size again and again may then stretch it once
// (StretchedArea) and draw the stretched picture at its own size: the
// pixels are the same.
bool StretchesPlainly(const QImage& source, const TImageDraw& draw, const TPictureOptions& options);
// The area stretched to width x height with the filter, as DrawImageEx
// (keepAlpha false: Format_RGB32) or DrawImage32 (Format_ARGB32) stretch it.
QImage StretchedArea(const QImage& source, const TRect& area, int width, int height, int filter, bool keepAlpha);

// Whether DrawImageEx of the request leaves nothing of what its destination
// held: every pixel there becomes an opaque pixel of the source alone (the
// plain blend at level 255, no keying, gradient, skew, corner transform,
// mask, COLOR or tiles). A caller that draws several pictures into the same
// destination one after another, each with such a request, need draw only
// the last.
bool DrawReplacesDestination(const TImageDraw& draw, const TPictureOptions& options);
// Whether DrawImageEx of the request at level 0 leaves no trace that a later
// draw into the same destination with the same options (at any level) does
// not leave the same way: the plain blend makes the destination's pixels
// opaque and keeps their colours, and so does every draw of that blend
// before it blends (no mask, COLOR or tiles, whose errors and pieces the two
// draws would not share).
bool ZeroLevelDrawLeavesNoTrace(const TImageDraw& draw, const TPictureOptions& options);

// Whether DrawImage32 of the request may lay a prepared copy instead:
// StretchesPlainly, in SOLID, and a source with alphas of its own.
bool DrawsThroughSolidPicture(const QImage& source, const TImageDraw& draw, const TPictureOptions& options);
// The prepared copy of a picture (Format_ARGB32) that is laid at its own
// size at a level (above 255 counts as 255), as DrawImage32 lays it.
TSolidPicture PrepareSolidPicture(const QImage& laid, int level);
// The prepared picture drawn with its top-left corner at the point: the
// pixels DrawImage32 gives for the picture it was made from, at its level.
void DrawSolidPicture(QImage& canvas, const TSolidPicture& picture, QPoint at);
