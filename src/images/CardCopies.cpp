/*
 * Copies rectangles between pictures and a card by nearest pixels, and spreads edge colours
 * outwards. StretchCopy does the clipping, scaling and mirroring for two others: CopyForArea uses
 * it to make a copy at the destination's size, and PasteCopyAreas to put stored copies on a card.
 * CopyCardArea has its own path, which keeps the parts beyond the card as black, and BleedEdges
 * changes the card in place.
 */
#include "images/CardCopies.h"

#include "deck/DeckRunRegistries.h"
#include "images/ArgbPixels.h"
#include "images/PlacedPictures.h"
#include "images/StretchFilters.h"
#include "platform/BitmapLimits.h"
#include "toolkit/CardRange.h"
#include "toolkit/NumberText.h"

#include <QRect>

#include <algorithm>
#include <utility>

QImage CopyCardArea(const QImage& card, const TRect& area, int width, int height)
{
    if (width <= 0 || height <= 0 || BitmapTooLarge(width, height))
        return QImage();
    QImage copy(width, height, QImage::Format_RGB32);
    if (copy.isNull())
        return copy;
    copy.fill(kOpaque);
    // An empty or reversed area gives a black picture of the asked size, not a null one.
    if (area.Width() <= 0 || area.Height() <= 0 || BitmapTooLarge(area.Width(), area.Height()))
        return copy;
    // The card's pixels of the area, black beyond the card.
    QImage part(area.Width(), area.Height(), QImage::Format_RGB32);
    part.fill(kOpaque);
    // The overhang stays in part, so the stretch uses the scale of the whole area: for an area
    // from -10 to 90 the card's column 0 lands in column 10.
    const QRect inside = QRect(area.Left, area.Top, area.Width(), area.Height()) & card.rect();
    if (!inside.isEmpty()) {
        const QImage from = card.copy(inside).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < from.height(); ++y)
            std::copy_n(reinterpret_cast<const quint32*>(from.constScanLine(y)), from.width(),
                        reinterpret_cast<quint32*>(part.scanLine(y + inside.top() - area.Top)) + inside.left() - area.Left);
    }
    DrawBitmap32Rect(part, copy, 0, part.width(), 0, part.height(), 0, width, 0, height, kFilterNearest);
    return copy;
}

void StretchCopy(const QImage& picture, TRect source, QImage& target, TRect dest)
{
    // Each reversed side toggles its flag, so a source and a destination both reversed cancel out.
    bool mirrorH = false;
    bool mirrorV = false;
    if (source.Left > source.Right) {
        std::swap(source.Left, source.Right);
        mirrorH = !mirrorH;
    }
    if (source.Top > source.Bottom) {
        std::swap(source.Top, source.Bottom);
        mirrorV = !mirrorV;
    }
    if (dest.Left > dest.Right) {
        std::swap(dest.Left, dest.Right);
        mirrorH = !mirrorH;
    }
    if (dest.Top > dest.Bottom) {
        std::swap(dest.Top, dest.Bottom);
        mirrorV = !mirrorV;
    }
    const QRect part = QRect(source.Left, source.Top, source.Width(), source.Height()) & picture.rect();
    if (part.isEmpty() || dest.Width() <= 0 || dest.Height() <= 0)
        return;
    // Mirroring the part mirrors where it lands inside the destination too.
    QImage piece = picture.copy(part).convertToFormat(QImage::Format_RGB32);
    piece = piece.mirrored(mirrorH, mirrorV);
    // Offsets count from the unclipped source: for one from 0 to 100 on a picture 60 wide, left is
    // 0, or 40 when mirrored. Stretched to a width of 200, the mirrored part then covers 80 to
    // 200.
    const int left = mirrorH ? source.Right - (part.left() + part.width()) : part.left() - source.Left;
    const int top = mirrorV ? source.Bottom - (part.top() + part.height()) : part.top() - source.Top;
    const double sx = double(dest.Width()) / source.Width();
    const double sy = double(dest.Height()) / source.Height();
    // Both edges are rounded from their own positions, so an unclipped part ends on dest's far
    // edge.
    DrawBitmap32Rect(piece, target, 0, piece.width(), 0, piece.height(), dest.Left + RoundHalfEvenInt(left * sx),
                     dest.Left + RoundHalfEvenInt((left + piece.width()) * sx), dest.Top + RoundHalfEvenInt(top * sy),
                     dest.Top + RoundHalfEvenInt((top + piece.height()) * sy), kFilterNearest);
}

QImage CopyForArea(const QImage& picture, const TRect& source, const TRect& dest)
{
    const int width = std::abs(dest.Width());
    const int height = std::abs(dest.Height());
    if (width == 0 || height == 0 || BitmapTooLarge(width, height))
        return QImage();
    QImage copy(width, height, QImage::Format_RGB32);
    copy.fill(kOpaque);
    TRect whole{0, 0, width, height};
    // A reversed whole makes StretchCopy mirror, so the copy itself already holds the mirrored
    // pixels.
    if (dest.Left > dest.Right)
        std::swap(whole.Left, whole.Right);
    if (dest.Top > dest.Bottom)
        std::swap(whole.Top, whole.Bottom);
    StretchCopy(picture, source, copy, whole);
    return copy;
}

void PasteCopyAreas(QImage& card, const std::vector<TCopyArea>& areas, int cardNumber, int cardCount)
{
    for (const TCopyArea& area : areas) {
        if (area.Bitmap.isNull() || !CardInRange(area.Cards, cardNumber, cardCount))
            continue;
        // Sorted edges keep StretchCopy from mirroring a second time what CopyForArea has already
        // mirrored.
        const TRect dest{std::min(area.Dest.Left, area.Dest.Right), std::min(area.Dest.Top, area.Dest.Bottom),
                         std::max(area.Dest.Left, area.Dest.Right), std::max(area.Dest.Top, area.Dest.Bottom)};
        StretchCopy(area.Bitmap, TRect{0, 0, area.Bitmap.width(), area.Bitmap.height()}, card, dest);
    }
}

namespace {

quint32* Row(QImage& card, int y)
{
    return reinterpret_cast<quint32*>(card.scanLine(y));
}

// Fills [from, to) of the row (or column) with the pixel, within the card.
void FillRow(QImage& card, int y, int from, int to, quint32 pixel)
{
    if (y < 0 || y >= card.height())
        return;
    from = std::max(from, 0);
    to = std::min(to, card.width());
    // The min leaves an empty range when from lies past to: on a card 100 wide, 120 to 130 becomes
    // 100 to 100.
    std::fill(Row(card, y) + std::min(from, to), Row(card, y) + to, pixel);
}

void FillColumn(QImage& card, int x, int from, int to, quint32 pixel)
{
    if (x < 0 || x >= card.width())
        return;
    for (int y = std::max(from, 0); y < std::min(to, card.height()); ++y)
        Row(card, y)[x] = pixel;
}

bool Inside(const QImage& card, int x, int y)
{
    return x >= 0 && y >= 0 && x < card.width() && y < card.height();
}

} // namespace

void BleedEdges(QImage& card, const TRect& inner, const TRect& outer)
{
    // Row reads pixels as 32-bit words, so a card whose format IsPixelFormat rejects stays
    // unchanged.
    if (!IsPixelFormat(card.format()))
        return;
    for (int y = std::max(inner.Top, 0); y < std::min(inner.Bottom, card.height()); ++y) {
        // An edge pixel off the card has no colour to spread, so that side is skipped for this
        // row.
        if (Inside(card, inner.Left, y))
            FillRow(card, y, outer.Left, inner.Left, Row(card, y)[inner.Left]);
        if (Inside(card, inner.Right - 1, y))
            FillRow(card, y, inner.Right, outer.Right, Row(card, y)[inner.Right - 1]);
    }
    // Has to follow the rows: this loop runs over the full outer width and reads the inner top and
    // bottom rows, which the first loop has widened. With inner starting at (10, 10) and outer at
    // (0, 0), pixel (0, 0) takes (0, 10), which took (10, 10).
    for (int x = std::max(outer.Left, 0); x < std::min(outer.Right, card.width()); ++x) {
        if (Inside(card, x, inner.Top))
            FillColumn(card, x, outer.Top, inner.Top, Row(card, inner.Top)[x]);
        if (Inside(card, x, inner.Bottom - 1))
            FillColumn(card, x, inner.Bottom, outer.Bottom, Row(card, inner.Bottom - 1)[x]);
    }
}
