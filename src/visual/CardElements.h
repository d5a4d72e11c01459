// The elements of a built card as the preview and the visual editor find
// them, without a window: the script line whose element lies under a point
// of the card, the hint listing every element there, the preview rectangle
// of a line and its write-back into the line (units, percent, ORIGIN). The
// line's box is found through the parameter slot table: its x, y, width and
// height.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class TDeck;
struct TDeckCardSettings;
class TDeckScript;

// The 0-based editor line whose element box holds the card pixel (px, py)
// of card. The search starts after caretLine, wraps round and never looks at
// caretLine itself, so repeated clicks cycle through overlapping elements;
// -1 when no line's box holds the point. The run's counters and last
// element are kept as they were.
int FindLineAtPoint(TDeck& deck, const QStringList& lines, int caretLine, int card, int px, int py);

// The hint over the card: the coordinate text, then for every line (in
// script order) whose element box holds the pixel, "\r", its 1-based
// number, ") " and the directive name. Lines with functions, frame
// references or label items in their position are left out.
QString CardHintText(TDeck& deck, const QStringList& lines, int card, int px, int py, const QString& coordinates);

// ---- The preview rectangle ----

// Index of the x item among the line's comma items when the line shows a
// preview rectangle: a directive with the position group among its second
// to fourth parameter groups, or a frame definition "<name>=x,y,w,h" (index
// 0); -1 for any other line or one with a frame reference in its first
// items.
int PreviewRectXIndex(const QString& line);

// The element box of the line on an image of imageWidth x imageHeight, as
// the run places it now; a null rectangle when the line has too few items
// or the box is smaller than one image pixel.
QRect PreviewRectOnImage(TDeck& deck, const QString& line, int xIndex, int imageWidth, int imageHeight);

// How a write-back chooses between units and percent.
enum class TRectWriteMode {
    Keep,   // percent when the position items hold a "%", else units
    Switch, // the other way round
};

// The line with its four position items replaced by the rectangle (image
// pixels on an image of imageWidth x imageHeight): in the script unit less
// the ORIGIN offset, or in percent of the card, both scaled back by the
// ORIGIN percentages (and, in percent, the ORIGIN reference size). Numbers
// are written with "."; a line with too few items comes back unchanged.
QString PreviewRectToLine(const TDeckScript& script, const TDeckCardSettings& origin, const QString& line,
                          int xIndex, const QRect& rect, int imageWidth, int imageHeight, TRectWriteMode mode);
