// Canvas services of the text directives and the grid labels: a text
// turned about the centre of its box, text outlines as clip paths through
// which a picture is tiled, and the colour sampled at an anchor of a box.
#pragma once

#include "text/TextBlock.h"
#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <vector>

class QPainter;

// The laid-out lines and the turn that places them on the canvas.
struct TRotatedText {
    TTextBlock Block;
    QTransform Transform;
};

// Angle 0: the text laid out in the box by the format. Otherwise its lines
// are measured unwrapped, and that block is laid out by the format without
// clipping and turned by the angle (degrees, clockwise on the screen) so
// that its centre is the box's centre.
TRotatedText PlaceRotatedText(const TTextMetrics& metrics, const QString& text, const TRect& box, double angle,
                              TTextFormat format);
// Paints with the painter's pen as the text colour.
void DrawRotatedText(QPainter& painter, const TTextMetrics& metrics, const QString& text, const TRect& box,
                     double angle, TTextFormat format);
inline void DrawRotatedTextW(QPainter& painter, const TTextMetrics& metrics, const QString& text, const TRect& box,
                             double angle, TTextFormat format)
{
    DrawRotatedText(painter, metrics, text, box, angle, format);
}
// The letters' outlines where DrawRotatedText would paint them.
QPainterPath RotatedTextPath(const TTextMetrics& metrics, const QString& text, const TRect& box, double angle,
                             TTextFormat format);

// The picture at its own size laid in rows and columns from the
// rectangle's top-left corner, as many whole pictures as start inside it,
// seen only inside the path (which replaces any clip); the painter's state
// is kept. A picture without pixels lays nothing.
void TileClipPath(QPainter& painter, const QPainterPath& path, const QImage& picture, const TRect& rect);

// A colour that is no colour: what is read outside a picture.
inline constexpr TColor kInvalidColor = 0xFFFFFFFFu;
inline constexpr TColor kSampleFallback = 0x808080;
// The picture's colour at the anchor of the box (0 the first colour of the
// list, white without one; 1 top-left, 2 top-right, 3 bottom-left,
// 4 bottom-right, 5 centre; any other the pixel (0, 0)). A pixel outside
// the picture falls back to the pixel (0, 0); grey when the colour found is
// the excluded one or none is found.
TColor SampleAnchorColor(const QImage& picture, int x, int y, int w, int h, TColor excluded, int anchor,
                         const std::vector<TColor>& colours);
