// The deck's picture options as the compositor takes them.
#pragma once

#include "images/PictureOptions.h"

class TDeck;

// IMAGEFILTER (filter, blend, mask), CHROMAKEY (mode, colours, levels),
// COLOR, TRANSFORM (used when a corner moved), the oversample factor as tile
// scale and the deck's random generator.
TPictureOptions PictureOptionsOf(TDeck& deck);
