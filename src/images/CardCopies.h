// Copies of what is already on a card: a rectangle stretched (and mirrored)
// onto another, the copies COPY keeps for other cards, and the bleed that
// extends the edge colours of a rectangle outwards.
#pragma once

#include "toolkit/TRect.h"

#include <QImage>

#include <vector>

struct TCopyArea;

// The area of the card as a picture of width x height (nearest pixels; what
// lies beyond the card is black), Format_RGB32; null when either size is
// not above 0 or beyond the bitmap limit.
QImage CopyCardArea(const QImage& card, const TRect& area, int width, int height);

// The source part of the picture stretched onto the destination rectangle
// of the target by nearest pixels, replacing it (clipped to the target). A
// source whose left lies right of its right (top below its bottom) comes
// out mirrored; so does a destination given that way.
void StretchCopy(const QImage& picture, TRect source, QImage& target, TRect dest);

// The picture at the destination's size, taken from the source part.
QImage CopyForArea(const QImage& picture, const TRect& source, const TRect& dest);

// Every stored copy whose cards hold the card, in the order stored.
void PasteCopyAreas(QImage& card, const std::vector<TCopyArea>& areas, int cardNumber, int cardCount);

// Every pixel between the inner and the outer rectangle takes the colour of
// the nearest edge pixel of the inner one: rows left and right first, then
// whole columns up and down, so the corners take the inner corners' colours.
void BleedEdges(QImage& card, const TRect& inner, const TRect& outer);
