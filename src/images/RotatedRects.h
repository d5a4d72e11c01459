// The rectangle geometry of turned pictures: the bounding box of a turned
// rectangle and the fitting of a turned picture into a target, with or
// without its natural size at a resolution. Angles in degrees.
#pragma once

#include "toolkit/TRect.h"

// The box of the rectangle turned about its centre (edges truncated
// towards zero after a 1e-9 nudge).
TRect RotatedRectBounds(const TRect& rect, double angle);
TRect ShiftRect(const TRect& rect, int dx, int dy);
// The largest part of the target with the proportions of the turned
// source's box, centred along the spare side; empty when either has no height.
TRect FitRotatedRect(const TRect& target, const TRect& source, double angle);
// The turned source's box at its natural size (source dpi shown at target
// dpi) about the target's centre, shrunk to the box's proportions, then
// moved to the target's left or right and top or bottom edge when asked.
TRect FitRotatedRectAtDpi(const TRect& target, const TRect& source, int sourceDpi, bool alignLeft, bool alignBottom,
                          bool alignRight, bool alignTop, int targetDpi, double angle);
