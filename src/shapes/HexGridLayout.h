// The layout of HEXGRID: where its hexagons stand, and the labels it
// writes into them (the text from the flag letters, drawn as the text
// directives draw turned text, with the canvas font).
#pragma once

#include "text/TextMetrics.h"
#include "toolkit/TRect.h"

#include <QColor>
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

// The labels of one HEXGRID line: the card's canvas font and text colour
// (the first colour of a fill style), read once for all its hexagons.
class TGridLabels {
public:
    explicit TGridLabels(TCardContext& context);
    // The text centred in the rectangle (lines separated by "\n", broken
    // between words where too wide), turned by degrees about the
    // rectangle's centre, clipped to it when unturned.
    void Draw(QPainter& painter, const QString& text, const TRect& rect, double degrees) const;

private:
    TTextMetrics m_metrics;
    QColor m_colour;
};
