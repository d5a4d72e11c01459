// The deck's picture options as the compositor takes them.
#pragma once

#include "images/PictureOptions.h"

class TCardContext;
class TCardRun;

// The run's picture style (IMAGEFILTER, CHROMAKEY, COLOR) as it keeps it,
// TRANSFORM (used when a corner moved), the script's oversample factor as
// tile scale and the run's random generator.
TPictureOptions PictureOptionsOf(TCardRun& run);
// Those of the deck a handler draws for.
TPictureOptions PictureOptionsOf(TCardContext& context);
