// The grid of cards on a printed sheet: how many cards fit across and down.
// The validation needs it for the extra cards of DUPLEX and FOLD; the page
// layout of the output places the cards by the same rule.
#pragma once

#include <QtGlobal>

// One axis of the sheet, all in centimetres.
struct TPageAxis {
    double NearMargin = -1; // left or top; exactly -1: not given (1 cm)
    double FarMargin = -1;  // right or bottom; the gap is taken from it
    bool Centred = false;   // the cards are centred: the margins count as 0
    double Gap = 0;
    double CardSize = 0;
    double SheetSize = 0;   // the sheet as oriented (landscape turns it)
};

// Cards that fit along the axis; at least 1, also for a sheet narrower than
// one card or a card of no size.
int CardsAlong(const TPageAxis& axis);

struct TPageGrid {
    int Columns = 1;
    int Rows = 1;

    qint64 CardsPerPage() const { return qint64(Columns) * Rows; }
};

// The grid of two axes: across (columns) and down (rows).
TPageGrid MakePageGrid(const TPageAxis& across, const TPageAxis& down);
