// FRAMEBOX and FRAMEHEX as rows of the frame-function table: their
// parameters read through the host, their grids made by GridFrames and
// defined.
#pragma once

#include "frames/functions/FrameFunctions.h"

#include <vector>

bool FrameBoxFunction(TFrameFunctionCall& call);
bool FrameHexFunction(TFrameFunctionCall& call);

// A real written with "." (braces worked out first); fallback when the text
// reads as no number.
double ReadFrameReal(TFrameFunctionHost& host, const QString& text, double fallback);
// A zoom sequence: its "|" items as percentages, 100 for an item that reads
// as no number.
std::vector<double> ReadZoomSequence(TFrameFunctionHost& host, const QString& text);
