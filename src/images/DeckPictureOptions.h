// The deck's picture options as the compositor takes them.
#pragma once

#include "images/PictureOptions.h"

class TCardContext;
class TDeck;
struct TDeckRunLayer;

// IMAGEFILTER (filter, blend, mask), CHROMAKEY (mode, colours, levels),
// COLOR, TRANSFORM (used when a corner moved), the oversample factor as tile
// scale and the deck's random generator.
TPictureOptions PictureOptionsOf(TDeckRunLayer& run, double oversample);
TPictureOptions PictureOptionsOf(TDeck& deck);
// Those of the deck a handler draws for.
TPictureOptions PictureOptionsOf(TCardContext& context);
