// FRAMEMAZE: a grid of edge frames (FRAMEPER of a FRAMEBOX) turned into a
// maze: the edges that stay walls, the start and end cells and their exit
// edges, and with flags the solution and the carving order, as frames.
#pragma once

#include "frames/functions/FrameFunctions.h"

bool FrameMazeFunction(TFrameFunctionCall& call);
