// The frame functions that place a number of equal frames along a curve:
// FRAMECLOCK on a circle, an arc, a spiral or a spirograph curve, FRAMEBAR
// on a segment and FRAMEBEZIER on a cubic Bezier curve (the lines' own
// flattening, so frames and drawn curves agree point for point). All but
// FRAMEBEZIER without a schema give the directions in the "_ANG" label.
#pragma once

#include "frames/functions/FrameFunctions.h"

#include <QString>

bool FrameClockFunction(TFrameFunctionCall& call);
bool FrameBarFunction(TFrameFunctionCall& call);
bool FrameBezierFunction(TFrameFunctionCall& call);

// The even schema of n positions along a curve: Round(i x 100 / (n - 1))
// for i = 0 ... n - 1 joined by "-" (6 gives 0-20-40-60-80-100); "0" for
// one position.
QString EvenSchema(int n);

// Most frames one curve function makes.
inline constexpr int kMaxCurveFrames = 1000000;
