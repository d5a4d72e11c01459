// Drawing a text into its rectangle on a canvas, the card or the off-screen
// picture alike: thickened by repeating it over the deck's outline offsets,
// stroked with the line's outline width, set along an ellipse or the last
// Bezier curve, or written in lines turned by the font angle (through the
// BRUSH picture when the deck has one).
#pragma once

#include "deck/DeckDrawingState.h"
#include "text/TextJob.h"
#include "text/TextMetrics.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPoint>

#include <vector>

class QPainter;

struct TTextCanvas {
    QPainter* Painter = nullptr;
    const TTextMetrics* Metrics = nullptr;
    QColor Color;                // the letters
    QBrush Fill = Qt::NoBrush;   // inside of stroked letters
    const QImage* Brush = nullptr; // the BRUSH picture the lines are tiled with; none when null
};

// Draws the text; the result of the path routines (spacing left between
// the letters), 0 for text in lines.
double DrawTextInCanvas(const TTextCanvas& canvas, const TTextJob& job, const TTextLook& look, const TRect& rect);

// Text along an ellipse or the Bezier curve: its path in the rectangle,
// whether it is closed, and what the drawing would give at these metrics.
std::vector<QPoint> TextPathPoints(const TTextJob& job, const TTextLook& look, const TRect& rect);
TPathMeasure MeasurePathText(const TTextMetrics& metrics, const TTextJob& job, const TTextLook& look,
                             const std::vector<QPoint>& path);
