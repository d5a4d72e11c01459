// The style letters of FONT, FONTRANGE and TEXTFONT: B, I, U and S style
// the canvas font; the other letters switch the deck's text switches on
// when present and off when absent; H, Q and E choose the part of the
// ellipse of circular text.
#pragma once

#include "deck/DeckDrawingState.h"

#include <QString>

// Which switches a line's letters set: FONT and FONTRANGE set all of them,
// TEXTFONT all but X, Y and L.
enum class TLetterSet { Font, TextFont };

// Clears the canvas font's style and applies the upper-cased letters.
void ApplyFontLetters(const QString& letters, TLetterSet set, TCanvasFont& font, TDeckFontStyle& style);
// H half, Q quarter, E three quarters (tested in that order, the last
// present wins); the whole ellipse without any.
quint8 ArcOfLetters(const QString& letters);
