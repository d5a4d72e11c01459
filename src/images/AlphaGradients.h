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

// The value of a shaped gradient at a pixel, before any shaping: the
// distance from the centre (radial, elliptic, rectangular, rhombic; the
// last three turned by Rotation), the direction (conic) or the star of
// Points arms, times Scale. With Scatter every angle used takes a fresh
// random offset within +-Scatter per pixel (radial uses none). The alpha
// gradients and the gradient fills of shapes share it.
struct TShapedValue {
    int Kind = 0;    // 0 radial, 1 elliptic, 2 rectangular, 3 rhombic, 4 conic, 5 star
    int Points = 1;  // arms of the star
    int CentreX = 0;
    int CentreY = 0;
    double Scale = 1;
    double Kx = 1;   // aspect factors
    double Ky = 1;
    double Rotation = 0; // degrees
    double Factor = 0;
    double Twist = 0;
    double Scatter = 0;

    // (Kx, Ky) = (h / w, 1) when w < h, else (1, w / h).
    void SetAspect(double width, double height);
    double At(int x, int y, TRandom& random) const;
};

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
