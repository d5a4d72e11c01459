// CIE L*a*b* values of sRGB colours (D65 white) and the perceptual colour
// distance that tolerances in scripts refer to. Every Lab value the picture
// code uses comes from one process-wide cache, filled on first use of a
// colour and safe to use from several build threads at once.
#pragma once

#include <QtGlobal>

struct TLab {
    float L = 0;
    float A = 0;
    float B = 0;
    friend bool operator==(const TLab&, const TLab&) = default;
};

// Computed in single precision, as the cached values are.
TLab RgbToLab(int red, int green, int blue);

// The Lab value of a colour from the process-wide cache.
TLab CachedRgbToLab(quint8 red, quint8 green, quint8 blue);

// The Euclidean distance of two Lab values, rounded (ties to even).
int ColorTripleDistance(const TLab& a, const TLab& b);
