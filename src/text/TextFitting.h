// The font size at which a text fits its box: of the sizes from the canvas
// font's down by one, the first that fits, found by measuring only. Since
// the room a text needs shrinks with its size, the first size that fits is
// the one below the last that does not: the search tries the size the first
// measure suggests and its neighbour, then halves what is left, so it
// measures a handful of sizes (about log2 of the start) instead of each.
#pragma once

#include <functional>

// How well the text fits at a size: 1 or more when it fits, otherwise the
// share of the room it needs that it has (0.5: twice too large).
using TFitMeasure = std::function<double(int size)>;

// The first size from start downwards at which the text fits; 0 when none
// from 1 up does. A start below 1 is given back as it is.
int FitFontSize(int start, const TFitMeasure& measure);
