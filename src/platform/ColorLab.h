// CIE L*a*b* values of sRGB colours (D65 white) and their distance: the
// colour distance that tolerances in scripts refer to.
#pragma once

#include <QtGlobal>

struct TLab {
    float L = 0;
    float A = 0;
    float B = 0;
};

// sRGB linearised, to XYZ, divided by the white 95.047, 100, 108.883, to
// L*a*b*, in single precision.
TLab RgbToLab(int red, int green, int blue);

// The same from a table of all colours, filled as colours are asked for;
// safe to use from several threads.
TLab CachedRgbToLab(int red, int green, int blue);

// The Euclidean distance, rounded to the nearest integer.
int ColorTripleDistance(const TLab& a, const TLab& b);
