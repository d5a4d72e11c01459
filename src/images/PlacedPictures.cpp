/*
 * Splits each axis into two source-to-destination spans, draws their four combinations onto a
 * cleared canvas, then repeats strips into the gap a cut leaves. PlacePicture drives this: an
 * optional crop and resize, LayoutAxis once per axis, DrawBitmap32Rect for the pieces and FillGap
 * last. DrawBitmap32Rect does the clipping and stretching, and CopyBitmap32Rect reuses it within
 * one bitmap by way of a temporary copy. Gap filling reads pixels already on the canvas, so it has
 * to follow the drawing.
 */
#include "images/PlacedPictures.h"

#include "images/ArgbPixels.h"
#include "images/StretchFilters.h"
#include "platform/BitmapLimits.h"
#include "toolkit/NumberText.h"

#include <QRect>

#include <algorithm>
#include <cstring>

namespace {

// A span of one axis: source [SrcFrom, SrcTo) onto destination [DstFrom, DstTo).
struct TSpan {
    int SrcFrom = 0;
    int SrcTo = 0;
    int DstFrom = 0;
    int DstTo = 0;
};

// The two spans of an axis of the picture (length n) on the canvas (length
// length), and where the cut is (-1 when the picture is positioned).
struct TAxisLayout {
    TSpan First;
    TSpan Second;
    int Cut = -1;
};

// With loc -25, n 200 and length 300, s is 50: source 0..50 stays at 0..50 and 50..200 moves to
// 150..300, leaving 50..150 open. With loc 50, n 100 and length 300, the centre c is 150 and the
// halves land on 100..150 and 150..200. A loc of 0 counts as a position, not a cut.
TAxisLayout LayoutAxis(double loc, int n, int length)
{
    TAxisLayout layout;
    if (loc < 0) {
        const int s = RoundHalfEvenInt(-loc * n / 100);
        layout.First = {0, s, 0, s};
        // At loc -100 or below, s reaches n and this span has no source left; ClipSource then
        // rejects it and nothing is drawn.
        layout.Second = {s, n, length - (n - s), length};
        layout.Cut = s;
    } else {
        const int c = RoundHalfEvenInt(loc * length / 100);
        const int half = RoundHalfEvenInt(n / 2.0);
        layout.First = {0, half, RoundHalfEvenInt(c - n / 2.0), c};
        layout.Second = {half, n, c, RoundHalfEvenInt(n / 2.0 + c)};
    }
    return layout;
}

// One column (row) copy of the gap fill: source [from, to) onto [dFrom, dTo).
using TCopy = void (*)(QImage& canvas, int from, int to, int dFrom, int dTo, int filter);

void CopyColumns(QImage& canvas, int from, int to, int dFrom, int dTo, int filter)
{
    CopyBitmap32Rect(canvas, from, to, 0, canvas.height(), dFrom, dTo, 0, canvas.height(), filter);
}

void CopyRows(QImage& canvas, int from, int to, int dFrom, int dTo, int filter)
{
    CopyBitmap32Rect(canvas, 0, canvas.width(), from, to, 0, canvas.width(), dFrom, dTo, filter);
}

// The gap between the two parts of a cut axis filled from both sides with
// strips taken next to the cut.
void FillGap(QImage& canvas, int n, int length, int cut, double copy, int filter, TCopy copyStrip)
{
    const double fraction = copy > 0 ? copy : 10;
    // A strip that rounds to nothing would never fill the gap.
    const int strip = std::max(1, RoundHalfEvenInt(n * fraction / 100));
    // Each side fills one half. A picture as long as the canvas or longer gives no positive gap,
    // so neither loop runs.
    const int gap = (length - n) / 2;
    int k = cut;
    for (int left = gap; left > 0;) {
        if (strip < left) {
            // Each copy reads the strip laid just before it, so the pattern repeats: with cut 50
            // and strip 20, 30..50 goes to 50..70, then 50..70 to 70..90.
            copyStrip(canvas, k - strip, k, k, k + strip, filter);
            k += strip;
            left -= strip;
        } else {
            // The last piece runs one pixel past its half. With n 200, length 301, cut 50 and
            // strip 20, both halves are 50 and pixel 100 belongs to neither; this copy takes
            // 70..81 to 90..101 and covers it.
            copyStrip(canvas, k - strip, k + left - strip + 1, k, k + left + 1, filter);
            break;
        }
    }
    // The second pass starts at the left edge of the second part and works back towards the cut.
    k = length - (n - cut);
    for (int left = gap; left > 0;) {
        if (strip < left) {
            copyStrip(canvas, k, k + strip, k - strip, k, filter);
            k -= strip;
            left -= strip;
        } else {
            copyStrip(canvas, k + strip - left, k + strip, k - left, k, filter);
            break;
        }
    }
}

// Clips a source span to [0, limit) and moves the destination with it in
// proportion.
bool ClipSource(int& from, int& to, int& dFrom, int& dTo, int limit)
{
    if (from >= to || dFrom >= dTo)
        return false;
    // Taken before either end moves, so both are shifted at the same rate. Source -10..90 onto
    // 0..200 with limit 80 has scale 2 and becomes 0..80 onto 20..180.
    const double scale = double(dTo - dFrom) / double(to - from);
    if (from < 0) {
        dFrom += RoundHalfEvenInt(-from * scale);
        from = 0;
    }
    if (to > limit) {
        dTo -= RoundHalfEvenInt((to - limit) * scale);
        to = limit;
    }
    return from < to && dFrom < dTo;
}

} // namespace

void DrawBitmap32Rect(const QImage& src, QImage& dst, int srcLeft, int srcRight, int srcTop, int srcBottom,
                      int dstLeft, int dstRight, int dstTop, int dstBottom, int filter)
{
    if (!ClipSource(srcLeft, srcRight, dstLeft, dstRight, src.width())
        || !ClipSource(srcTop, srcBottom, dstTop, dstBottom, src.height()))
        return;
    const int destW = dstRight - dstLeft;
    const int destH = dstBottom - dstTop;
    // The part of the destination that lies inside dst, in coordinates relative to the
    // destination's corner. Only this window is cut down; destW and destH keep the full size, so
    // clipping does not change the scale.
    const QRect window = QRect(0, 0, destW, destH) & dst.rect().translated(-dstLeft, -dstTop);
    if (window.isEmpty())
        return;
    const QImage source = src.format() == QImage::Format_ARGB32 || src.format() == QImage::Format_RGB32
        ? src
        : src.convertToFormat(QImage::Format_ARGB32);
    TStretchRows rows(source, QRect(srcLeft, srcTop, srcRight - srcLeft, srcBottom - srcTop), false, destW, destH,
                      filter, window);
    for (int y = window.top(); y <= window.bottom(); ++y) {
        auto* out = reinterpret_cast<quint32*>(dst.scanLine(dstTop + y)) + dstLeft + window.left();
        std::memcpy(out, rows.Row(y), size_t(window.width()) * sizeof(quint32));
    }
}

void CopyBitmap32Rect(QImage& bitmap, int srcLeft, int srcRight, int srcTop, int srcBottom, int dstLeft,
                      int dstRight, int dstTop, int dstBottom, int filter)
{
    // The part is read as it was before any of it is written.
    const QRect part = QRect(QPoint(srcLeft, srcTop), QPoint(srcRight - 1, srcBottom - 1)) & bitmap.rect();
    if (part.isEmpty())
        return;
    const QImage copy = bitmap.copy(part);
    // The offsets are relative to the copied part. A source edge that lay outside the bitmap stays
    // outside the copy too, and ClipSource trims the destination to match.
    DrawBitmap32Rect(copy, bitmap, srcLeft - part.left(), srcRight - part.left(), srcTop - part.top(),
                     srcBottom - part.top(), dstLeft, dstRight, dstTop, dstBottom, filter);
}

QImage PlacePicture(const QImage& picture, const TPlacement& p)
{
    if (p.Width <= 0 || p.Height <= 0 || BitmapTooLarge(p.Width, p.Height) || picture.isNull())
        return QImage();
    QImage scaled = ToStraightArgb(picture);
    if (p.ImgWidth > 0 && p.ImgHeight > 0 && !BitmapTooLarge(p.ImgWidth, p.ImgHeight)) {
        const int w = picture.width();
        const int h = picture.height();
        QRect from(0, 0, w, h);
        if (p.Crop) {
            const int left = RoundHalfEvenInt(w * p.CropLeft / 100);
            const int top = RoundHalfEvenInt(h * p.CropTop / 100);
            // QRect's corner constructor includes its bottom-right point, hence the -1 here and
            // the +1 when drawing: a crop of 25 to 75 percent of 200 pixels is 50..149.
            from = QRect(QPoint(left, top),
                         QPoint(RoundHalfEvenInt(w * p.CropRight / 100) - 1, RoundHalfEvenInt(h * p.CropBottom / 100) - 1));
        }
        QImage resized(p.ImgWidth, p.ImgHeight, QImage::Format_ARGB32);
        if (resized.isNull())
            return QImage();
        resized.fill(0);
        DrawBitmap32Rect(scaled, resized, from.left(), from.right() + 1, from.top(), from.bottom() + 1, 0, p.ImgWidth,
                         0, p.ImgHeight, p.Filter);
        scaled = resized;
    }
    const int w = scaled.width();
    const int h = scaled.height();
    QImage canvas(p.Width, p.Height, QImage::Format_ARGB32);
    if (canvas.isNull())
        return QImage();
    canvas.fill(0);
    const TAxisLayout across = LayoutAxis(p.LocX, w, p.Width);
    const TAxisLayout down = LayoutAxis(p.LocY, h, p.Height);
    for (const TSpan& x : {across.First, across.Second}) {
        for (const TSpan& y : {down.First, down.Second})
            DrawBitmap32Rect(scaled, canvas, x.SrcFrom, x.SrcTo, y.SrcFrom, y.SrcTo, x.DstFrom, x.DstTo, y.DstFrom,
                             y.DstTo, p.Filter);
    }
    // Columns go first over the full canvas height. The row fill below then copies full-width
    // strips that already contain the filled columns, which also closes the area where both gaps
    // cross.
    if (across.Cut >= 0 && -p.LocX < 100)
        FillGap(canvas, w, p.Width, across.Cut, p.CopyX, p.Filter, CopyColumns);
    if (down.Cut >= 0 && -p.LocY < 100)
        FillGap(canvas, h, p.Height, down.Cut, p.CopyY, p.Filter, CopyRows);
    return canvas;
}
