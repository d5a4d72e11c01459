// What the card preview asks of a built deck, without a window: the script
// line whose element lies under a point of the card, the hint listing every
// element there, the preview rectangle of a line and its write-back into the
// line (units, percent, ORIGIN), the step over identical cards, the card
// filter of the log window's traces and the name of a saved card picture.
// The preview, the preview window and the log window call these; tests and
// benchmarks call them the same way.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TDeck;
class TDMData;
struct TDeckCardSettings;
class TDeckScript;

// ---- Points of the card ----

// A point of the shown image (X, Y) as the coordinate text of the hint and
// of Alt+click: each number "0.00"; as percentages of the image, each
// followed by "%", or in the deck's unit; joined by ",".
QString CardPointText(const TDeckScript& script, double x, double y, double imageWidth, double imageHeight,
                      bool percent);

// A number with two decimals, "." as separator, ties to even.
QString FixedTwo(double value);

// The card pixel under a point of an image of that size: round(X * W / w).
int ImageToCardPixel(double x, double imageSize, int cardSize);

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

// ---- Highlight ----

// F7 on editor line (1-based): the key (upper case, no blanks) of the
// working line that came from it, or empty when none did or when current
// already is that key (the highlight then goes off).
QString ToggledHighlightKey(const TDeckScript& script, int editorLine, const QString& current);

// ---- Card flip over the tag list ----

// Entry n of the tag list stands for card n. Ctrl+E on the selected entry
// (rightButton false), or the right button on the entry of card entry
// (rightButton true, which must lie in the store's filter range): the entry
// and card to go to, 0 for no move. The deck's flip origin (its selected
// tag) is set when a flip starts and cleared when it returns there.
int CardFlipTarget(TDeck& deck, int entry, int selected, bool rightButton);

// The card number an entry of the tag list ends with (the text after its
// last blank); 0 when that is no whole number.
int TagEntryCard(const QString& entry);

// ---- The store ----

// Moves the store count records on (negative: back), stopping at either end.
void StepStore(TDMData& store, int count);

// What the navigation buttons allow: First and Prior unless at the first
// card, Next and Last unless at the last; none for an empty or no store.
struct TNavigationState {
    bool AtFirst = true;
    bool AtLast = true;
};
TNavigationState NavigationState(const TDMData* store);

// Moves the store back (or on) until its beginning (end) or the first card
// whose picture differs from the one shown at the start; the card reached.
int SkipIdenticalCards(TDMData& store, bool forward);

// ---- The log window ----

// The lines of a trace whose text before the first ")" is the integer card;
// each kept line ends with "\n".
QString TraceLinesOfCard(const QString& trace, int card);

// The entries of the zip of a script with the files it used: (entry name,
// file), the script first, each file once; a file inside the script's
// folder under its path relative to that folder, any other under its name
// alone. Files that no longer exist are left out, as are later files whose
// entry name is already taken.
std::vector<std::pair<QString, QString>> ScriptZipEntries(const QString& scriptFile, const QStringList& usedFiles);
// The archive beside the script: its name with the extension ".zip".
QString ScriptZipName(const QString& scriptFile);

// ---- Saved pictures ----

// Where "Save as..." proposes to write: the desktop, or home when there is
// none.
QString PictureSaveFolder();
// folder + "Clipboard" + n + ".png" with the smallest n from 1 that names
// no file.
QString FreeClipboardName(const QString& folder);
