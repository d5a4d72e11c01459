// The in-process HTML engine (engine A of HTMLTEXT and HTMLFILE): lays a
// finished document out at a width, reports its content size, paints it
// and hands the picture to the compositor, turned and mirrored. Only local
// pictures are read; nothing is fetched and no script runs.
#pragma once

#include "images/PictureOptions.h"
#include "text/html/HtmlBounds.h"
#include "toolkit/Color.h"
#include "toolkit/DrawParams.h"
#include "toolkit/TRect.h"

#include <QImage>
#include <QString>

// The two layouts engine A can use: litehtml with our QPainter container
// (the one it uses), or Qt's QTextDocument, kept for comparison.
enum class THtmlLayout { Litehtml, TextDocument };
inline constexpr THtmlLayout kEngineAHtmlLayout = THtmlLayout::Litehtml;

struct THtmlRender {
    QString Html;             // the document text itself
    TRect DestRect;           // card pixels
    TColor BackColor = 0xFFFFFF;
    double Angle = 0;
    double WidthFactor = 100;
    double HeightFactor = 100;
    int Width = 0;            // the layout size in card pixels
    int Height = 0;
    TDrawParams Draw;
    bool Transparent = false;
    bool FlipH = false;
    bool FlipV = false;
    bool FastRotate = false;
    int Oversample = 0;       // 0: none
    double Scale = 1;
    bool Paint = true;        // off: only measured
    THtmlLayout Layout = kEngineAHtmlLayout;
};

// The laid-out content size in CSS pixels (rounded); card pixels are 300 / 96
// times as many.
struct THtmlSize {
    int Width = 0;
    int Height = 0;
};

// The zoom of the document: CSS pixels to the pixels of the layout.
double HtmlCanvasScale(double scale, int oversample);

// Lays the document out (and paints it onto target through the compositor
// with options when asked); an error text of the compositor, if any, in
// error. A layout past the time limit (HtmlLayoutTimeLimitMs) stops, draws
// nothing and sets late.
THtmlSize RenderHtmlDocument(QImage& target, const THtmlRender& render, const TPictureOptions& options,
                             QString* error = nullptr, bool* late = nullptr);

// The document painted at the layout size (width x height pixels) on the
// background colour, unturned; what RenderHtmlDocument composites. With a
// limit, a layout past its deadline gives a null picture (limit->Late).
QImage PaintHtmlDocument(const QString& html, int width, int height, double canvasScale, TColor backColor,
                         THtmlSize* size = nullptr, THtmlLayout layout = kEngineAHtmlLayout,
                         THtmlTimeLimit* limit = nullptr);

// The content size of the document laid out at layoutWidth CSS pixels.
THtmlSize MeasureHtmlDocument(const QString& html, double layoutWidth, THtmlLayout layout = kEngineAHtmlLayout,
                              THtmlTimeLimit* limit = nullptr);

// The layout size of a render in pixels: width and height swapped for a
// sideways angle, then divided by the stretch factors (percent).
struct THtmlLayoutSize {
    int Width = 0;
    int Height = 0;
};
THtmlLayoutSize HtmlLayoutSizeOf(const THtmlRender& render);

// Whether the render's picture, composited into its rectangle, leaves
// nothing of what an earlier picture of the same size drew there: a
// rendering that a later one of these covers need not be painted.
bool HtmlPaintingReplacesRectangle(const THtmlRender& render, const TPictureOptions& options);
// Whether the render, composited at level 0, leaves no trace that a later
// render into the same rectangle with the same options (at any level) does
// not leave the same way.
bool HtmlPaintingLeavesNoTrace(const THtmlRender& render, const TPictureOptions& options);

// Draws the part source of an engine's painting into the render's
// rectangle of target: straight at angle 0, else turned on a picture of the
// rectangle's size (times the oversampling) filled with the background
// colour. The compositor's error text, if any.
QString CompositeHtmlPicture(QImage& target, const QImage& painted, const TRect& source, const THtmlRender& render,
                             const TPictureOptions& options);
