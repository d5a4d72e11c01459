// Counting the colours of an area of a picture: the most frequent one
// within a band of brightness (COLORS reads a card's dominant colour so).
#pragma once

#include "toolkit/Color.h"

#include <QImage>

// The brightness of a colour in percent: its largest channel, rounded.
int ColorBrightness(TColor colour);

// The colour met most often in the columns x0..x1 - 1 and rows y0..y1 - 1
// (clipped to the picture) among those whose brightness lies within
// minimum..maximum; of equal counts the one that reached it first. White
// when no pixel qualifies.
TColor MostFrequentColor(const QImage& picture, int x0, int y0, int x1, int y1, int minimum, int maximum);
