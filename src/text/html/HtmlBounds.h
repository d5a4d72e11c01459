// What the in-process HTML engines (A and I) are given to lay out at most,
// and how long they may take. Their layouts descend the document's nesting
// on the stack and lay tables out again for every table around them (each
// level some 2.4 times the one inside), so deep markup would end the
// program or never end; a document past a bound is refused before layout,
// with what passed it.
#pragma once

#include "text/CanvasFont.h"
#include "text/html/HtmlScreen.h"

#include <QDeadlineTimer>
#include <QString>

inline constexpr int kMaxHtmlDepth = 256;           // elements open at once
inline constexpr int kMaxHtmlTableDepth = 8;        // tables open at once
inline constexpr int kMaxHtmlElements = 100000;     // start tags
inline constexpr qsizetype kMaxHtmlChars = 1048576; // characters of the document
// An HTML file larger than this is not read for engines A and I.
inline constexpr qint64 kMaxLaidOutHtmlFileBytes = 4 * 1048576;
// The largest font engine A lays out and draws, in CSS pixels: as high as
// the largest character drawn (kMaxFontPixels) on a 300-dpi card. A larger
// size is drawn at it, as TEXT draws its own (Qt makes no face above 65535
// pixels at all).
inline constexpr int kMaxHtmlFontPixels = int(kMaxFontPixels / kHtmlScreenFactor);

// Empty when the document may be laid out; otherwise why not ("HTML nested
// deeper than 256 elements", ...). Nesting is counted as an HTML parser
// nests: void elements, comments and the text of script and style open
// nothing, a closing tag closes what lies above its element, and an li, p,
// dt, dd, tr, td, th or option closes the one of its kind still open.
QString HtmlDocumentRefusal(const QString& html);

// How long one layout of engine A or I may take (30 s, as the browser
// engines); a test sets a shorter one. 0 or less: the default again.
void SetHtmlLayoutTimeLimit(int ms);
int HtmlLayoutTimeLimitMs();
// The message of a layout stopped at the time limit.
QString HtmlLayoutLateMessage();

// The time limit of one layout: the deadline it must end by, and whether it
// ran past it (the layout then stopped and drew nothing).
struct THtmlTimeLimit {
    QDeadlineTimer Deadline;
    bool Late = false;
};
