// The layout of HEXGRID: where its hexagons stand, and the labels it
// writes into them (the text from the flag letters, and a small drawing of
// it that stands in for the text directives' rotated text until those land
// here).
#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class TCardContext;

// Hexagons of a walk at most: far beyond the pixels of any card.
inline constexpr qint64 kMaxHexagons = 1000000;

// The honeycomb of flat-topped hexagons of side s (pixels) in the box, in
// the order they are drawn: each hexagon's box corner (x, top; the box is
// 2 s square), its sequence number, column and row. Columns stand 1.5 s
// apart, rows s * sqrt 3, every second column half a row lower; the first
// row's top sides lie on y0. A column or row starts while its box fits;
// the first hexagon always. s must be above 0.
void WalkHexagons(double x0, double y0, double width, double height, double s,
                  const std::function<void(double x, double top, int seq, int col, int row)>& visit);

struct THexLabelStyle {
    QString Parts;      // the label letters L, N, P, C, 2, E in the order given
    QChar Separator;    // between column and row for C and 2; null: none
    QString MaskRC;     // zeros, one per digit of a column or row
    QString MaskP;      // zeros, one per digit of a sequence number
};

// The flags' label letters and separator (the last of ".", "-", "_").
THexLabelStyle HexLabelStyle(const QString& flags);
// The digits of the larger of the two numbers, as a mask of zeros.
QString ZeroMask(qint64 a, qint64 b = 0);
// The label of hexagon seq at column col, row row: one line per part.
QString HexLabelText(const THexLabelStyle& style, int seq, int col, int row);

// Draws the text centred in the rectangle with the card's text colour and
// a default face (lines separated by "\n"), turned by degrees about the
// rectangle's centre.
void DrawGridLabel(TCardContext& context, QPainter& painter, const QString& text, const QRect& rect, double degrees);
