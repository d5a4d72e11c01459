#include "deck/TDeck.h"

void TDeck::ResetLastRect()
{
    LastX = 0;
    LastY = 0;
    LastWidth = CardWidthPx;
    LastHeight = CardHeightPx;
}
