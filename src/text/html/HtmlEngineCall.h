// What HTMLTEXT and HTMLFILE share once their document is built: the engine
// the flags choose, the document written where an engine reads a file (a
// private temporary folder, names never repeated), the background picture
// of flag B, and the call of the engine.
#pragma once

#include "text/html/HtmlBrowserEngines.h"

class TCardContext;
class TCardRun;
struct TDirectiveCall;

// The engine of the flags: letters are tested in the order given, the last
// present wins; fallback (the setting html_engine) without any.
int HtmlEngineOfFlags(const QString& flags, const QString& letters, int fallback);

// Writes the document into the program's private temporary folder under a
// name no other render of any thread uses; listed for deletion at the end
// of the build unless kept. Empty when it could not be written.
QString WriteEngineHtml(TCardRun& run, const QString& html, bool keep);

// At the end of a build, once its documents are deleted: the private
// folder goes unless it holds kept documents (made again when needed).
void EndHtmlDocumentFolder();

struct THtmlEngineResult {
    THtmlSize Size;          // CSS pixels
    bool Measured = false;   // the engine reported a size
    QString Error;           // for the log, with the line
    // Nothing was drawn and the output counts as failed: a document past
    // the bounds of engines A and I, a layout past the time limit, a
    // browser that could not render.
    bool Failed = false;
};

// Renders with engine 0 (I), 1 (A), 2 (E) or 3 (K); the browser engines get
// the document in a file. Engines A and I first refuse a document past
// their bounds (HtmlDocumentRefusal).
THtmlEngineResult RunHtmlEngine(TCardRun& run, QImage& surface, int engine, const THtmlRender& render,
                                TBrowserEngineCall call, bool keep, const TPictureOptions& options);

// A failed result said on the line and counted as a failed output of the
// build; false for any other result.
bool ReportHtmlFailure(TCardContext& context, const TDirectiveCall& call, const THtmlEngineResult& result);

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
