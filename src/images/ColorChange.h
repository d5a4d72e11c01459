// The colour replacement of COLORCHANGE: within a rectangle of a card
// surface, every pixel near enough to one of the source colours takes the
// matching destination colour (solid, or keeping its offsets from the
// source in RGB or in HSL), through an optional PNG mask and rounded
// corners.
#pragma once

#include "toolkit/Color.h"

#include <QImage>

#include <vector>

struct TPngMask;

enum TColorChangeMode { kChangeSolid, kChangeVariableRgb, kChangeVariableHsl };

struct TColorChange {
    // The pixels X1 <= x < X2, Y1 <= y < Y2 (clamped to the picture).
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    // The tolerance: RGB the largest channel difference (0..255); HSL the
    // largest rounded difference of the fractions 0..1 (0 or 1).
    int Level = 0;
    int CornerRadius = 0;
    bool UseRgb = true;
    std::vector<TColor> Sources;
    std::vector<TColor> Destinations; // source i takes destination i mod count
    int Mode = kChangeSolid;
    const TPngMask* Mask = nullptr; // its alpha mixes source and destination
};

// A pixel's nearest source is the one of the smallest sum of differences
// (RGB: channel differences; HSL: rounded fraction differences, each 0 or
// 1); a tie keeps the earlier source. It is replaced when it is within
// the level of that source and not cut off by the rounded corners.
void ColorChangeArea(QImage& picture, const TColorChange& change);
