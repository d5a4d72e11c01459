// What HTMLTEXT and HTMLFILE share once their document is built: the engine
// the flags choose, the document written where an engine reads a file (a
// private temporary folder, names never repeated), the background picture
// of flag B, and the call of the engine.
#pragma once

#include "text/html/HtmlBrowserEngines.h"

class TCardRun;

// The engine of the flags: letters are tested in the order given, the last
// present wins; fallback (the setting html_engine) without any.
int HtmlEngineOfFlags(const QString& flags, const QString& letters, int fallback);

// Writes the document into the program's private temporary folder under a
// name no other render of any thread uses; listed for deletion at the end
// of the build unless kept. Empty when it could not be written.
QString WriteEngineHtml(TCardRun& run, const QString& html, bool keep);

struct THtmlEngineResult {
    THtmlSize Size;          // CSS pixels
    bool Measured = false;   // the engine reported a size
    QString Error;           // for the log, with the line
};

// Renders with engine 0 (I), 1 (A), 2 (E) or 3 (K); the browser engines get
// the document in a file.
THtmlEngineResult RunHtmlEngine(TCardRun& run, QImage& surface, int engine, const THtmlRender& render,
                                TBrowserEngineCall call, bool keep, const TPictureOptions& options);

// Renderings of HTML text drawn by any engine since the program started,
// the measuring layouts left out (a test sees the fitting stores save
// renderings). A fitting's rendering that a later one covers is laid out
// and measured but not painted; it counts all the same.
int HtmlRenderingCount();
void CountCoveredHtmlRendering();

// Whether a fitting paints the renderings a later one covers too (off: it
// paints only what shows). Tests compare the two ways.
void SetFittingPaintsCoveredRenderings(bool paint);
bool FittingPaintsCoveredRenderings();

// Flag B: the card under the rectangle as the document's background
// picture. Empty when the picture was not written (the document then gets
// no body element). width and height are the rectangle's pixels (already
// swapped for a sideways angle), widthFactor and heightFactor the stretch.
QString HtmlBackgroundPicture(TCardRun& run, const QImage& surface, const TRect& box, double angle, bool mirrorH,
                              bool mirrorV, bool fast, const TPictureOptions& options);
QString HtmlBackgroundBody(const QString& document, const QString& picture, int engine, double width,
                           double height, double backgroundFactor, const QString& bodyStyle);
