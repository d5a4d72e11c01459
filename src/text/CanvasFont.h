// The QFont a canvas font is drawn with, the same on every system and
// without a display: the family as fontconfig resolves the name, the size in
// points of the canvas turned into pixels at the fixed screen resolution, no
// hinting (the glyph metrics do not depend on the display's settings) and no
// kerning (the advances of a line add up as the layout counts them).
#pragma once

#include "deck/DeckDrawingState.h"

#include <QFont>
#include <QString>

// The largest character height drawn, in pixels; larger sizes are drawn at it.
inline constexpr int kMaxFontPixels = 4096;

// Points of the canvas in pixels (96 per inch, 72 points per inch), at
// least 1 and at most kMaxFontPixels.
int FontSizeToPixels(int size);
// The family fontconfig draws the name with (looked up once per name and
// thread); the name itself when fontconfig has no answer.
QString ResolvedFontFamily(const QString& name);
// The canvas font at its own size, or at size when it is given.
QFont CanvasQFont(const TCanvasFont& font, bool smoothing);
QFont CanvasQFont(const TCanvasFont& font, int size, bool smoothing);
