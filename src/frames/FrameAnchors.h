// The anchor codes of frame references as formulas over a frame's texts:
// rectangles aligned in the frame or stacked against a side, points of the
// frame and of the hexagons inscribed in it, triangles and lines made of
// those points. Results are expression texts in card units with the frame's
// own texts in place of x, y, w and h, so the drawing directives parse them
// like coordinates written by hand. Which codes exist and their groups is
// the catalogue's anchor table; the tables here hold one formula per code.
#pragma once

#include "toolkit/TFrame.h"

#include <QString>
#include <QStringList>

// The sides snapped elements stack on, as the snap sums number them.
enum TSnapKind { SnapNone = -1, SnapTop = 0, SnapRight = 1, SnapBottom = 2, SnapLeft = 3 };

// A rectangle anchor: the four parts of the result as templates in which x,
// y, w, h stand for the frame's texts, W and H for the width and height
// terms and O for the snap offset.
struct TRectAnchor {
    const char16_t* Code;
    const char16_t* X;
    const char16_t* Y;
    const char16_t* W;
    const char16_t* H;
    TSnapKind Snap;  // the sum the element is added to; SnapNone: none
    bool Stacked;    // placed after what is already stacked (O), a 0 size takes the rest
};

// The rectangle anchor of a code (upper case); the frame itself ("x, y, w,
// h") for an empty or unknown code.
const TRectAnchor& RectAnchorByCode(const QString& code);
// The rectangle text "X,Y,W,H" of the anchor.
QString RectAnchorText(const TRectAnchor& anchor, const TFrame& frame, const QString& widthTerm,
                       const QString& heightTerm, const QString& offset, bool percent);

// The text with "%" appended when percent is on.
QString WithPercent(const QString& text, bool percent);

// "px,py" of point anchor number 1..29 (PTL .. HP6, the catalogue's order),
// or of a point code; empty for any other number or code.
QString PointAnchorCoords(int number, const TFrame& frame, bool percent);
QString PointAnchorByCode(const QString& code, const TFrame& frame, bool percent);
// "x1,y1,x2,y2,x3,y3" of a triangle code, "x1,y1,x2,y2" of a line code;
// empty for any other code.
QString TriangleAnchorText(const QString& code, const TFrame& frame, bool percent);
QString LineAnchorText(const QString& code, const TFrame& frame, bool percent);

// Every code of the anchor formula tables, for checking them against the
// catalogue.
QStringList AnchorFormulaCodes();
