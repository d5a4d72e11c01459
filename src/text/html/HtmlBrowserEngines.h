// The HTML engines besides A: I lays the document out with QTextDocument at
// the zoom of a 300-dpi card; E loads it into the build thread's kept
// chromium, measures and photographs it; K has a fresh chromium write a
// screenshot from the command template. Each composites like engine A.
#pragma once

#include "text/html/HtmlEngine.h"

struct TBrowserEngineCall {
    QString File;             // the document written to a file (E, K)
    int WaitMs = 0;           // E: waited after the load
    bool ClearAfter = false;  // E: C
    bool NewInstance = false; // E: N, a page of its own
    QString CommandTemplate;  // K: empty for the default
};

// Engine I: no size is reported. A layout past the time limit
// (HtmlLayoutTimeLimitMs) stops, draws nothing and sets late.
void RenderHtmlRichText(QImage& target, const THtmlRender& render, const TPictureOptions& options,
                        QString* error = nullptr, bool* late = nullptr);

// Engine E: the content's scroll size in CSS pixels, also without Paint;
// an error text when the browser failed (nothing drawn, size 0, failed
// set) or the compositor did.
THtmlSize RenderHtmlInBrowser(QImage& target, const THtmlRender& render, const TBrowserEngineCall& call,
                              const TPictureOptions& options, QString* error = nullptr, bool* failed = nullptr);

// Engine K: false, with error, when no screenshot came back.
bool RenderHtmlExternal(QImage& target, const THtmlRender& render, const TBrowserEngineCall& call,
                        const TPictureOptions& options, QString* error = nullptr);

// The device scale of the browser engines: card pixels per CSS pixel.
double BrowserDeviceScale(double scale, int oversample);
