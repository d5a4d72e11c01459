#include "deck/PageGrid.h"

#include "platform/SystemHelpers.h"

int CardsAlong(const TPageAxis& axis)
{
    double nearSide = axis.NearMargin;
    double farSide = axis.FarMargin;
    if (axis.Centred) {
        nearSide = farSide = 0;
    } else {
        if (nearSide == -1)
            nearSide = 1;
        if (farSide == -1)
            farSide = 1;
    }
    // The gap after the last card takes the place of the far margin.
    if (axis.Gap > 0)
        farSide = axis.Gap > farSide ? 0 : farSide - axis.Gap;
    int count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const double length = axis.SheetSize - (nearSide + farSide);
        if (!(length > 0))
            return 1;
        count = FitCount(nearSide != 0, farSide == 0, axis.CardSize, axis.Gap, length);
        // Margins wider than what the cards leave: both take the larger one,
        // and a second count with them is the last.
        const double left = axis.SheetSize - count * (axis.CardSize + axis.Gap) + axis.Gap + 1e-9;
        if (pass == 0 && axis.NearMargin + axis.FarMargin > left)
            nearSide = farSide = qMax(axis.NearMargin, axis.FarMargin);
        else
            break;
    }
    return qMax(count, 1);
}

TPageGrid MakePageGrid(const TPageAxis& across, const TPageAxis& down)
{
    return {CardsAlong(across), CardsAlong(down)};
}
