// The arithmetic the pixel rules are written in: truncation towards zero,
// bytes kept within 0..255, real remainders and MulDiv. Non-finite reals
// (a real division by zero raises nothing) truncate to 0.
#pragma once

#include "toolkit/NumberText.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

// Towards zero, clamped to the int range; NaN and the infinities give 0.
inline int TruncInt(double x)
{
    if (!std::isfinite(x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return int(x);
}

inline int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Rounded (ties to even), then kept within 0..255.
inline int RoundByte(double x)
{
    const qint64 r = RoundHalfEven(x);
    return r < 0 ? 0 : (r > 255 ? 255 : int(r));
}

// x - y * Trunc(x / y).
inline double FloatMod(double x, double y) { return x - y * std::trunc(x / y); }

// a * b / c rounded to the nearest; 0 when c is 0.
inline int MulDiv(int a, int b, int c)
{
    return c == 0 ? 0 : RoundHalfEvenInt(double(a) * double(b) / double(c));
}

// Adds 360 until the angle is not negative (NaN stays as it is).
inline double RaiseToPositiveDegrees(double a)
{
    if (!(a < 0))
        return a;
    if (a > -360.0 * 1e6) {
        while (a < 0)
            a += 360;
        return a;
    }
    // Far below zero the repeated additions would not end in time.
    return a + 360 * std::ceil(-a / 360);
}
