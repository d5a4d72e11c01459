// The icons drawn on the card being built, each with its key and rectangle
// in pixels, and the anchors COOICON reads from them: the union of the
// rectangles of one or more keys, or a part of it, in card units. The list
// is the run's (emptied before every card), so only icons of the current
// card drawn before the asking line count.
#pragma once

#include "toolkit/TRect.h"

#include <QString>

class TCardRun;
class TDeckScript;

// Records the rectangle under the key (trimmed), unless the key is a
// placeholder; its occurrence number is the count of records of the same
// key (upper-cased, trimmed) plus one.
void AddIconRect(TCardRun& run, const QString& key, const TRect& rect);
// Empty, or only "<", only ">", only "_" or only "+".
bool IsPlaceholderIconKey(const QString& key);
int CountIconRects(const TCardRun& run, const QString& key);

// The area of the icons of the keys (several keys of one length may be run
// together) as an anchor text in card units, numbers with ".". Type is an
// anchor code (an "O" in it asks for the original areas of proportionally
// drawn icons); the percentages size the rectangle types; index 0 takes
// every occurrence, n the n-th. Far off the card when no icon matches.
QString CooIconAnchors(const TCardRun& run, const TDeckScript& script, const QString& keys, const QString& type,
                       const QString& widthPercent, const QString& heightPercent, int index);
