// Grey conversions of pictures and colour measures of an area: the share of
// pixels near a colour and the bounds of what differs from a colour (Lab
// distances, as tolerances in scripts mean them). The census of the most
// frequent colour is MostFrequentColor (deck/ColorCensus.h).
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QImage>

// Every pixel becomes Round(0.3 red + 0.59 green + 0.11 blue) grey (the
// 24-bit pictures' rule); alpha is kept.
void GrayscaleBitmap(QImage& picture);
// Every pixel becomes (61 red + 174 green + 21 blue) div 256 grey (the
// 32-bit pictures' rule); alpha is kept.
void GrayscaleBitmap32(QImage& picture);

// The share (0..1) of the pixels of the rectangle (clipped to the picture)
// whose Lab distance to the colour is at most the tolerance; 0 when no pixel
// is examined.
double ColorShareInRect(const QImage& picture, const TRect& rect, TColor colour, int tolerance);

// The bounds (inclusive) of the pixels of columns x0..x1 - 1 and rows
// y0..y1 - 1 whose Lab distance to the colour exceeds the threshold; when
// none does, the rectangle stays inverted: (x1, y1, x0, y0).
TRect ContentBoundsLab(const QImage& picture, int x0, int y0, int x1, int y1, int threshold, TColor colour);
