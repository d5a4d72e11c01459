// The alpha of a picture from its draw record: linear gradients at any
// angle and the shaped ones (radial, elliptic, rectangular, rhombic, conic,
// star). Only pixels whose alpha is not 0 change, so keyed-out pixels stay
// clear. Pictures are Format_ARGB32.
#pragma once

#include "toolkit/DrawParams.h"

#include <QImage>
#include <QPoint>

class TRandom;

// The gradient values of the record: 9999 none, 360..364 and 401..500 shaped.
inline constexpr double kNoGradient = 9999.0;

// The record's gradient: the shaped kinds for 360..364 and 401..500, a
// linear gradient at (Distance + Rotation) degrees otherwise (solid at one
// side, faded at the other: 0 fades towards the right, 90 towards the
// bottom). Scatter draws its offsets from random (a fixed generator when
// none is given).
void ApplyDrawAlpha(QImage& picture, const TDrawParams& draw, TRandom* random);

// Faded (level endAlpha) at p1, solid (level alpha) at p2 and beyond.
void AlphaGradientLinear(QImage& picture, QPoint p1, QPoint p2, int alpha, int endAlpha, int percent,
                         bool invert, bool mirror, bool mirrorInvert);

// Solid at the centre, fading outwards. kind: 0 radial, 1 elliptic, 2
// rectangular, 3 rhombic, 4 conic, 5 star of points arms.
void AlphaGradientShaped(QImage& picture, const TDrawParams& draw, int points, int kind, TRandom* random);
