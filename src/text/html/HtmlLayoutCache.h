// The layouts and paintings of engine A kept for the same document at the
// same size: a fitted text lays its document out again and again at each
// font size, and the same text in the same box on many cards gives the same
// documents every time. One cache for the program, bounded, which the
// threads of a build share; an entry holds while the program's fonts and
// the picture files its document read (their size and time of change, or
// their absence) are as they were.
#pragma once

#include "toolkit/Color.h"

#include <QImage>
#include <QString>

struct THtmlSize;
struct THtmlTimeLimit;

// MeasureLitehtmlDocument through the cache; a layout stopped at the limit
// is not kept.
THtmlSize CachedLitehtmlMeasure(const QString& html, double layoutWidth, THtmlTimeLimit* limit = nullptr);

// PaintLitehtmlDocument through the cache. A null picture (the module could
// not be opened, the limit was reached) is not kept.
QImage CachedLitehtmlPaint(const QString& html, int width, int height, double canvasScale, TColor backColor,
                           THtmlSize* size, THtmlTimeLimit* limit = nullptr);

// The cache's figures on the calling thread, for tests: lookups that found
// their entry, and those that did not.
struct THtmlLayoutCacheCounts {
    int Hits = 0;
    int Misses = 0;
};
THtmlLayoutCacheCounts HtmlLayoutCacheCounts();
