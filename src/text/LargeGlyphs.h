// Letters larger than Qt's glyph cache takes (64 pixels), drawn from a cache
// of their own: each glyph's outline is filled once per font and quarter
// pixel, then laid on in the pen's colour. Qt would fill every glyph's
// outline anew for every run, which costs milliseconds a line at print
// resolutions.
#pragma once

#include <QPointF>
#include <QString>

class QColor;
class QFont;
class QPainter;

// Glyphs above this many pixels go through DrawLargeGlyphRun.
constexpr int kQtCachedGlyphPixels = 64;

// Draws the run on its baseline as QPainter::drawText would. False, with
// nothing drawn, where the painter asks for more than a moved, unturned
// painter with a solid pen painting over a 32-bit picture inside a
// rectangular clip, the font is underlined or struck out, a glyph has no
// outline (bitmap and colour glyphs), or the font is larger on the picture
// than kMaxFontPixels or than Qt makes a face for; the caller then lets Qt
// draw the run.
bool DrawLargeGlyphRun(QPainter& painter, const QFont& font, const QPointF& baseline, const QString& text);

// The same for a run of any size in the colour, through a painter that may
// also scale (each glyph's outline filled at the scale, once per font, scale
// and quarter pixel): text drawn as it would be filled as outlines, without
// filling every outline anew. False, with nothing drawn, on the same terms.
bool DrawCachedGlyphRun(QPainter& painter, const QFont& font, const QPointF& baseline, const QString& text,
                        const QColor& colour);
