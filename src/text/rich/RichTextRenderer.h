// The rich-text renderer, without a window: a QTextDocument laid out at the
// rectangle's width (its height when turned sideways) and a zoom, painted on
// a picture (oversampled when asked), turned by the line's angle into a
// picture of the rectangle on the background colour and composited onto the
// card by the image drawer, mirrored and keyed as the line says.
#pragma once

#include "images/PictureOptions.h"
#include "toolkit/Color.h"
#include "toolkit/DrawParams.h"
#include "toolkit/TRect.h"

#include <QImage>
#include <QString>

class QTextDocument;

struct TRichRender {
    TRect DestRect;          // card pixels
    int Width = 0;           // the rectangle's size in card pixels
    int Height = 0;
    TColor BackColor = 0xFFFFFF;
    double Angle = 0;
    int Dpi = 300;           // the deck's
    TDrawParams Draw;
    bool Transparent = false;
    bool FlipH = false;
    bool FlipV = false;
    bool FastRotate = false;
    int Oversample = 0;      // 0: none; else 2, 4 or 8
    double ZoomFactor = 1;
};

// The zoom in percent: the deck's DPI over the screen's 96 pixels per inch,
// times the oversampling and the zoom factor, each rounded half to even
// (300 DPI: 312 %).
int RichTextZoom(int dpi, int oversample, double zoomFactor);

// The document laid out for the painting: no margin, 96 pixels per inch,
// layout independent of the zoom, wrapped at layoutWidth pixels.
void PrepareRichDocument(QTextDocument& document, double layoutWidth);

// The prepared document painted on a width x height picture of the
// background colour, at scale (zoom / 100), its text black unless coloured.
QImage PaintRichDocument(QTextDocument& document, int width, int height, double scale, TColor backColor);

// Lays out, paints, turns and composites the document onto target; the
// image drawer's error text, if any.
QString RenderRichText(QImage& target, QTextDocument& document, const TRichRender& render,
                       const TPictureOptions& options);
