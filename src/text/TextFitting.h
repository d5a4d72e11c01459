// The font size at which a text fits its box: the sizes from the canvas
// font's down by one, the first that fits, found by measuring only. The
// search starts near the size the first measure suggests (the room a text
// needs shrinks with its size) and walks from there, so that it measures a
// few sizes rather than every one; it never tries more sizes than it starts
// from.
#pragma once

#include <functional>

// How well the text fits at a size: 1 or more when it fits, otherwise the
// share of the room it needs that it has (0.5: twice too large).
using TFitMeasure = std::function<double(int size)>;

// The first size from start downwards at which the text fits; 0 when none
// from 1 up does. A start below 1 is given back as it is.
int FitFontSize(int start, const TFitMeasure& measure);
