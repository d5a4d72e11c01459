// Numbers written as the texts scripts, HTML, CSS and the settings file use,
// small number rules (angles, percentages, levels) and character-level text
// transformations. Numbers always come out with "." as decimal point.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>

// Numbers to text.

// The standard real-to-text form (FloatToStr): "." whatever the locale.
QString FloatToDotStr(double x);
// Numbers written into CSS: the same form.
inline QString CssNumber(double x) { return FloatToDotStr(x); }
// "0" for |x| < 1e-9 (so rounding noise never shows as "1E-12").
QString CoordToText(double x);
// x as a percentage of total: rounded to an integer (ties to even) or in the
// standard form, with "%" when withSign. A total of 0 counts as 0 percent.
QString PercentText(double total, bool withSign, bool rounded, double x);
// The same for the product y * x.
QString PercentText2(double total, bool withSign, bool rounded, double x, double y);
// The number in text (with "." as decimal point) times factor, in the
// standard form; a text that is no number comes back unchanged.
QString ScaleNumberText(const QString& text, double factor);
// n in decimal, left-padded with "0" to 8 characters, so that list texts
// sort in numeric order; longer texts stay as they are.
QString IntToSortKey(qint64 n);
QString PadSortKey(const QString& text);
// Decimal digits of the integer part of |x|; 1 for 0 (and for NaN or an infinity).
int IntDigits(double x);
// Decimals the fractional part of |x| needs at 15 decimals, trailing zeros dropped.
int DecimalsOf(double x);
// Characters after the decimal point in FloatToDotStr(x); 0 when it has none.
int DecimalCount(double x);
// Local date and time as yyyyMMddhhmmsszzz (17 digits).
QString TimeStamp17();
// "(Left)(Top)(Right)(Bottom)".
QString RectToText(const TRect& rect);

// Numbers.

// The smallest integer not below x (clamped to int; non-finite gives 0).
int RoundUp(double x);
// Greatest common divisor of |a| and |b|; Gcd(a, 0) is |a|, Gcd(0, 0) is 0.
int Gcd(int a, int b);
// x limited to 0..100 (NaN gives 0).
double ClampPercent(double x);
// The angle brought into 0..360 by whole turns; 360 itself (and 720) stays
// 360, a negative whole turn gives 0. NaN and infinities give 0.
double NormalizeAngle(double x);
// Slope of (dx, dy) in degrees: upward atan(dy / dx), otherwise
// atan(-dy / dx) + 360; a dx of 0 gives 90 (or -90 for a negative numerator).
double SlopeAngle(double dx, double dy, bool upward);
// The level of pattern character n mod length: "0".."9" give 0..90 and
// "A".."K" 100..200 in steps of 10; -1 for another character or an empty pattern.
int PatternLevel(const QString& pattern, int n);
// The largest value of the colour channel named by its letter: R, G, B 255,
// H 360, S and L 100, anything else 0.
int ChannelMax(QStringView letter);

// The engines that render HTML texts, numbered as the html_engine setting
// stores them.
enum class HtmlEngine { RichText = 0, Library = 1, Browser = 2, ExternalBrowser = 3 };
// A stored value other than 1, 2 or 3 reads as the rich-text engine.
HtmlEngine HtmlEngineFromInt(int n);
int HtmlEngineToInt(HtmlEngine engine);

// Colours.

// Red, green and blue each replaced by 255 minus itself.
TColor InvertColor(TColor colour);

// "0".."9" and "A".."E" give the digit of 15 minus their value; anything
// else ("F" and lower-case letters included) gives "0".
QChar InvertHexDigit(QChar c);
// Colour n (cycling, from 0) of a text of "#RRGGBB" pieces written one
// after another; a last piece shorter than 7 characters is ignored; black
// when there is none.
TColor PickListColor(const QString& text, int n);

// Texts.

// Blanks removed, upper-cased.
QString UpperNoBlanks(const QString& text);
// Leading blanks and control characters removed unless the text begins with
// #1, trailing ones unless it ends with #2 (marks of nested segments).
QString TrimUnguarded(const QString& text);
// TrimUnguarded as a view into the text.
QStringView TrimmedUnguarded(QStringView text);
// TrimUnguarded would give the text back as it is.
bool IsTrimmedUnguarded(QStringView text);
// Leading blanks and control characters replaced by one "&nbsp;" each.
QString NbspIndent(const QString& text);
// Every character's low byte raised by n modulo 256 (the high byte kept, so
// Latin-1 texts behave as byte strings and other texts stay reversible).
QString ShiftChars(const QString& text, int n);
// Every character of set, in its order, written as "\" + code + "\".
QString EscapeChars(const QString& text, const QString& set);
// Double quotes written as \" and back.
QString EscapeQuotes(const QString& text);
QString UnescapeQuotes(const QString& text);
// "#LINE#BREAK#", then "\13\", then "<br>" (any case) replaced.
QString ReplaceLineBreakMarks(const QString& text, const QString& replacement);
// The simple HTML tags (<b>, </b>, <i>, ... any case) removed, but only
// from a text holding both "<" and ">".
QString StripHtmlTags(const QString& text);
// The text without suffix when it ends with it.
QString StripSuffix(const QString& text, const QString& suffix);
// Whether tag, without ending when it ends with it, occurs in text.
bool ContainsTagStart(const QString& tag, const QString& text, const QString& ending);
// A file parameter made safe: trimmed, "*", "?", double quotes, "<" and ">"
// removed, "\" turned into "/".
QString SafePath(const QString& text);
// "&#n;", "&amp;", "&lt;", "&gt;", "&nbsp;" and "&quot;" decoded; any other
// "&" stays with what follows it. An entity without ";" runs to the end.
QString HtmlEntitiesToText(const QString& text);
// Empties all twelve strings.
void ClearStrings12(std::array<QString, 12>& strings);
