// The punctuation script parameters carry: double quotes around texts,
// square brackets around label names, braces around expressions, angle
// brackets around keys, parentheses around counts. Tests, adding and
// removing of these enclosures and searches outside quoted parts.
// Positions are 1-based; 0 means "not found".
#pragma once

#include <QChar>
#include <QString>

// Enclosed: at least 2 characters, starting with the opener and ending with
// the closer.
bool IsQuoted(const QString& text);
bool IsAngled(const QString& text);
bool IsBracketed(const QString& text);
bool IsBraced(const QString& text);
bool IsParenthesized(const QString& text);
bool StartsWithAngle(const QString& text);

bool HasBrackets(const QString& text);   // both "[" and "]"
bool HasBraces(const QString& text);     // both "{" and "}": needs expanding per card
bool HasSquareBracket(const QString& text); // "[" or "]"
bool HasBraceChar(const QString& text);  // "{" or "}"
bool HasAngleChar(const QString& text);  // "<" or ">"
bool NeedsQuotes(const QString& text);   // a blank, "," or ";"
bool HasUnquotedSemicolon(const QString& text);

// Adds the opener unless the text starts with it and the closer unless it
// ends with it; a text of fewer than 2 characters gets both.
QString AddQuotes(const QString& text);
QString AddBrackets(const QString& text);
QString AddAngles(const QString& text);
QString EnsureBracketed(const QString& text);
QString QuoteIfNeeded(const QString& text);
// For values read from linked data: quoted when they hold "," or ";", both
// "[" and "]", or start or end with a blank.
QString QuoteLinkValue(const QString& text);
// Between single quotes, or between "&quot;" when the text holds one.
QString QuoteHtmlAttr(const QString& text);

// For texts of 2 or more characters: one leading opener and one trailing
// closer removed, each when present.
QString Unquote(const QString& text);
// Every character from outside double quotes replaced by to.
QString ReplaceOutsideQuotes(const QString& text, QChar from, QChar to);
QString UnquoteAny(const QString& text); // double or single quotes at each end
QString Unbracket(const QString& text);
QString Unbrace(const QString& text);
// Both ends removed only when both are present.
QString Unangle(const QString& text);
QString Unparenthesize(const QString& text);

QString GuillemetsToBrackets(const QString& text);
QString BracketsToGuillemets(const QString& text);
// Every character from a "[" up to the next "]" upper-cased.
QString UpperInBrackets(const QString& text);
// The text without its double-quoted parts, every remaining c replaced.
QString StripQuotedReplace(const QString& text, QChar c, const QString& replacement);

// The first position where sub starts outside double-quoted parts.
int PosOutsideQuotes(const QString& sub, const QString& text);
// The first position from start on where c occurs outside the parts between
// quote characters.
int PosOutsideQuoteFrom(QChar c, const QString& text, QChar quote, int start);
// The ")" that closes the first "(" outside double quotes.
int MatchingParenPos(const QString& text);
// Whether text[start..end] lies inside an opening/closing pair: an unmatched
// opener before start and an unmatched closer after end.
bool IsInsidePair(const QString& text, int start, int end, QChar opening, QChar closing);
int CountCharOutsideQuotes(const QString& text, QChar c);
// Occurrences of c outside double quotes and outside (), [], {} and <>.
int CountTopLevelChar(const QString& text, QChar c);
