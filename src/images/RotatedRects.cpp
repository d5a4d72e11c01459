/*
 * Works out where a turned picture goes in a target rectangle. Both fitting functions first reduce
 * the turned source to its upright bounding box and from then on use only that box's width and
 * height, so the source's own position hardly matters. One fits the box's proportions inside the
 * target, the other starts from the size the resolutions give and may reach beyond it.
 */
#include "images/RotatedRects.h"

#include "images/ImageGeometry.h"
#include "images/PixelMath.h"

#include <algorithm>

TRect RotatedRectBounds(const TRect& rect, double angle)
{
    const double w = rect.Width();
    const double h = rect.Height();
    // Starting from 0 is sound because the corners are taken about the centre, which lies inside
    // the box.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    const double radians = DegreesToRadians(angle);
    for (const QPointF corner : {QPointF(w / 2, h / 2), QPointF(w / 2, -h / 2), QPointF(-w / 2, -h / 2),
                                 QPointF(-w / 2, h / 2)}) {
        const QPointF p = RotatePointF(corner, radians);
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Moves the box back from the centre to the rectangle's place. A 100 x 50 rectangle at (0,
    // 100) turned by 90 degrees gives 25, 75, 75, 175; the nudge keeps a 74.9999999999 from
    // truncating to 74.
    return {TruncInt(rect.Left + minX + w / 2 + 1e-9), TruncInt(rect.Top + minY + h / 2 + 1e-9),
            TruncInt(rect.Left + maxX + w / 2 + 1e-9), TruncInt(rect.Top + maxY + h / 2 + 1e-9)};
}

TRect ShiftRect(const TRect& rect, int dx, int dy)
{
    return {rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

TRect FitRotatedRect(const TRect& target, const TRect& source, double angle)
{
    const TRect box = RotatedRectBounds(source, angle);
    const double bw = box.Width();
    const double bh = box.Height();
    if (bh == 0 || target.Height() == 0)
        return {};
    TRect result = target;
    const double tw = target.Width();
    const double th = target.Height();
    // The spare length split in two, the odd pixel at the far edge.
    const auto trim = [](double e, int& near, int& far) {
        // For 5 spare pixels e is 2.5: near moves by 2 and far by 3, so the whole spare is used
        // up.
        near += TruncInt(e);
        far -= TruncInt(2 * e - TruncInt(e));
    };
    // A target wider in proportion than the box keeps its height and loses width: 200 x 100 with a
    // square box loses 50 on each side.
    if (tw / th > bw / bh)
        trim((tw - bw * th / bh) * 0.5 + 1e-9, result.Left, result.Right);
    else
        trim((th - bh * tw / bw) * 0.5 + 1e-9, result.Top, result.Bottom);
    return result;
}

// The flags come in the order left, bottom, right, top; as plain bools, swapped ones still
// compile.
TRect FitRotatedRectAtDpi(const TRect& target, const TRect& source, int sourceDpi, bool alignLeft, bool alignBottom,
                          bool alignRight, bool alignTop, int targetDpi, double angle)
{
    const TRect box = RotatedRectBounds(source, angle);
    const double bw = box.Width();
    const double bh = box.Height();
    // The excess of the natural size over the target, negative when it is smaller. A box 300 wide
    // at 300 dpi shown at 600 is 600 wide; over a target of 400, gx is 200 and each side moves out
    // by 100.
    const double gx = double(targetDpi) * bw / sourceDpi - target.Width();
    const double gy = double(targetDpi) * bh / sourceDpi - target.Height();
    TRect result{RoundHalfEvenInt(target.Left - gx / 2), RoundHalfEvenInt(target.Top - gy / 2),
                 RoundHalfEvenInt(target.Right + gx / 2), RoundHalfEvenInt(target.Bottom + gy / 2)};
    const double rw = result.Width();
    const double rh = result.Height();
    // Rounding the edges to whole pixels can upset the proportions, so the side that is now too
    // long is trimmed.
    if (rw / rh > bw / bh) {
        const double d = rh * bw / bh;
        result.Left += RoundHalfEvenInt((rw - d) * 0.5);
        result.Right -= RoundHalfEvenInt((rw - d) / 2);
    } else {
        const double d = rw * bh / bw;
        result.Top += RoundHalfEvenInt((rh - d) * 0.5);
        result.Bottom -= RoundHalfEvenInt((rh - d) / 2);
    }
    // Only moves the result, keeping its size; left wins over right, and top over bottom, when
    // both are set.
    if (alignLeft)
        result = ShiftRect(result, target.Left - result.Left, 0);
    else if (alignRight)
        result = ShiftRect(result, target.Right - result.Right, 0);
    if (alignTop)
        result = ShiftRect(result, 0, target.Top - result.Top);
    else if (alignBottom)
        result = ShiftRect(result, 0, target.Bottom - result.Bottom);
    return result;
}
