// Reading a TEXT or TEXTFONT line for the card being built: the text with
// its braces, escapes, line breaks and entities worked out, the box in
// pixels, the format from the two alignment words, the angle, the alpha,
// the outline and path values and the stretch factors. A TEXTFONT line also
// sets the canvas font, the deck's switches and colours it names.
#pragma once

#include "text/TextJob.h"

class TCardContext;
struct TDirectiveCall;

// The value of an expression for the card being built.
double EvaluateFor(TCardContext& context, const QString& text);
// A colour parameter's value, picked by the card number over the whole deck
// and brace-expanded.
QString DeckColourValue(TCardContext& context, const QString& text);

// The line's parameters after its range (already tested).
TTextJob ReadTextLine(TCardContext& context, const TDirectiveCall& call, bool textFont);
