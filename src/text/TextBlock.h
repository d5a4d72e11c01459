// A text laid out in a rectangle by the text-drawing format, as the text
// directives and the grid labels draw it: lines end at line breaks (CR LF,
// a lone CR or a lone LF) and, with word break, between words where the
// next word would pass the rectangle's width (a word wider than the whole
// width stays whole on a line of its own); each line is placed by the
// horizontal flags, a single line also by the vertical ones, and the
// drawing is clipped to the rectangle unless no-clip is set.
#pragma once

#include "text/TextFormat.h"
#include "text/TextMetrics.h"
#include "toolkit/TRect.h"

#include <QPointF>
#include <QString>

#include <vector>

class QPainter;
class QPainterPath;

struct TTextLine {
    QString Text;
    int Width = 0;
};

struct TPlacedLine {
    QString Text;
    QPointF Baseline; // the start of the line on its baseline
};

struct TTextBlock {
    std::vector<TPlacedLine> Lines;
    TRect Rect;
    bool Clip = true;
};

// The lines of the text in a rectangle of that width; an empty text is one
// empty line.
std::vector<TTextLine> BreakTextLines(const TTextMetrics& metrics, const QString& text, int width,
                                      TTextFormat format);
TTextBlock LayOutTextBlock(const TTextMetrics& metrics, const QString& text, const TRect& rect, TTextFormat format);
// What the calculate-rectangle flag gives: the rectangle's left and top
// kept, its right at the widest line, its bottom below the last line.
TRect CalcTextRect(const TTextMetrics& metrics, const QString& text, const TRect& rect, TTextFormat format);
// One run of text on its baseline with the painter's pen as its colour.
void PaintTextRun(QPainter& painter, const TTextMetrics& metrics, const QPointF& baseline, const QString& text);
// With the painter's pen as the text colour; the painter's state is kept.
void PaintTextBlock(QPainter& painter, const TTextMetrics& metrics, const TTextBlock& block);
// The letters' outlines, without clipping.
void AddTextBlockToPath(QPainterPath& path, const TTextMetrics& metrics, const TTextBlock& block);
// Lays out and paints; the rectangle is the caller's and never changed.
void DrawTextInRect(QPainter& painter, const TTextMetrics& metrics, const QString& text, const TRect& rect,
                    TTextFormat format);
// The wide-text form of the same call.
inline void DrawTextWide(QPainter& painter, const TTextMetrics& metrics, const QString& text, const TRect& rect,
                         TTextFormat format)
{
    DrawTextInRect(painter, metrics, text, rect, format);
}
