// A list of rectangles gathered for their union (ICONS merges the cells of
// the icons it places so): each item a TRectData holding the rectangle's
// left and top, its right edge in Width and its bottom edge in Height.
#pragma once

#include "toolkit/TRect.h"
#include "toolkit/TStringListD.h"

// Appends an item (value 1, empty text) holding the rectangle.
void AddRectData(TStringListD& list, const TRect& rect);
// Widens rect to cover every item's rectangle, then empties the list.
void UnionRectList(TStringListD& list, TRect& rect);
