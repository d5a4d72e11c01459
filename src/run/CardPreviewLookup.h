// What the card preview asks of a built deck, without a window: the
// coordinate text of a point, the step over identical cards, the card
// filter of the log window's traces and the name of a saved card picture;
// the elements under a point and the preview rectangle are the visual
// model's (visual/CardElements.h). The preview, the preview window and the
// log window call these; tests and benchmarks call them the same way.
#pragma once

#include "visual/CardElements.h"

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
