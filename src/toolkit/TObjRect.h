// One area of the BACKGROUND blend and of the tiling drawings: a rectangle
// in pixels with all four edges inclusive, drawn as the rectangle or as its
// inscribed circle, in its own colour or in colours read from the card.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QPoint>
#include <utility>

struct TObjRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool OwnColour = false;
    bool Circle = false;
    double Weight = 0.0;
    TColor Colour = 0;

    TObjRect() = default;
    TObjRect(const TRect& r, bool ownColour, bool circle, double weight, TColor colour)
        : Left(r.Left), Top(r.Top), Right(r.Right), Bottom(r.Bottom),
          OwnColour(ownColour), Circle(circle), Weight(weight), Colour(colour) {}

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // The centre, each coordinate rounded half to even.
    QPoint Centre() const;
    // The ends of side 1 (top), 2 (right), 3 (bottom) or 4 (left), clockwise;
    // two zero points for any other side.
    std::pair<QPoint, QPoint> SideCorners(int side) const;
    // Inside the rectangle, borders included.
    bool Contains(QPoint p) const;
    // Closer to the centre than half the smaller of width and height.
    bool InsideInscribedCircle(QPoint p) const;
    // Each side moved outwards by factor times the width (left, right) or the
    // height (top, bottom), rounded.
    TRect Inflated(double factor) const;
};
