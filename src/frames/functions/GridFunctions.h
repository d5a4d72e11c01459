// FRAMEBOX and FRAMEHEX as rows of the frame-function table: their
// parameters read through the host, their grids made by GridFrames and
// defined.
#pragma once

#include "frames/functions/FrameFunctions.h"

bool FrameBoxFunction(TFrameFunctionCall& call);
bool FrameHexFunction(TFrameFunctionCall& call);
