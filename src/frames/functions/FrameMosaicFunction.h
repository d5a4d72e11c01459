// FRAMEMOSAIC: the pictures of a folder packed onto sheets the size of an
// area of the card (the packing MOSAIC uses), and the frames of one sheet's
// pictures defined; the label name + "PAGES" gets the number of sheets.
#pragma once

#include "frames/functions/FrameFunctions.h"

bool FrameMosaicFunction(TFrameFunctionCall& call);
