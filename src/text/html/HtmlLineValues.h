// Parameter readings the HTML directives share: a sequence picked over the
// whole deck, braces expanded where written, font tags checked.
#pragma once

#include <QString>

class TCardContext;
struct TDirectiveCall;

// The card's value of a "|" sequence over the cards 1 to the deck's count.
QString DeckSeq(TCardContext& context, const TDirectiveCall& call, const QString& text);
// Expanded when the text holds "{" anywhere.
QString ExpandIfBrace(TCardContext& context, const QString& text);
// Expanded when the text holds both "{" and "}".
QString ExpandIfBraced(TCardContext& context, const QString& text);
// The tag when HTMLFONT defined it (or it is empty); otherwise the line's
// message "Font tag <tag> not found" and an empty tag.
QString KnownFontTag(TCardContext& context, const TDirectiveCall& call, const QString& tag);
// The same message, the tag kept.
QString CheckedFontTag(TCardContext& context, const TDirectiveCall& call, const QString& tag);
