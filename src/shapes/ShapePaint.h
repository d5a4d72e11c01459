// Turning the deck's BRUSH state into a Qt brush, and the brush picture
// BRUSH loads: the pattern that fills the insides of the following shapes.
#pragma once

#include "deck/DeckDrawingState.h"
#include "toolkit/Color.h"

#include <QBrush>
#include <QImage>
#include <QString>

// The fill colour with the deck's brush style (solid or a hatch), or its
// picture when it has one (whose own colours then show).
QBrush ShapeBrush(TColor colour, const TDeckBrush& brush);

// The picture of file stretched into width x height (the height from the
// picture's proportions when proportional or 0), on the background colour;
// transparent: the chroma-key colour of the picture (as CHROMAKEY chooses
// it) becomes the background. A null picture when the file cannot be read
// or the size is unusable.
QImage MakeBrushImage(const QString& file, int width, TColor background, bool proportional, bool transparent,
                      int height, const TDeckDrawingState& state);
