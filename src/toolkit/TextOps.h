// Small, general text and number operations: padding, counting, searching
// from the end, character filters, line breaks, spreadsheet column letters,
// number texts with separators and padding, binary texts and the grouping
// of a text into a near-square block. Positions are 1-based, 0 = not found.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <initializer_list>
#include <utility>

// Text.

// The decimal separator of the current locale, as a one-character text.
QString DecimalSepStr();
// The position of the last occurrence of sub in text; 0 when none (or sub is empty).
int LastPos(const QString& sub, const QString& text);
// ch repeated in front of (after) text until it is width long; longer texts unchanged.
QString PadLeft(const QString& text, int width, QChar ch);
QString PadRight(const QString& text, int width, QChar ch);
// A card's number as image files carry it: padded on the left with "0" to
// the number of digits of the card count.
QString PaddedCardNumber(int card, int cardCount);
// The file name without its extension (the last "." after the last "/" or "\").
QString StripExt(const QString& fileName);
// Every carriage return and line feed removed.
QString StripCRLF(const QString& text);
// Every CR LF replaced by "<br>" CR LF.
QString LineBreaksToHtml(const QString& text);
// The characters of text that are (are not) in set, in order.
QString KeepChars(const QString& text, const QString& set);
QString DropChars(const QString& text, const QString& set);
int CountChar(const QString& text, QChar ch);
// The index of the trimmed, upper-cased value among the words; -1 for none.
int IndexOfWord(const QString& value, std::initializer_list<const char*> words);
// More than one "#": a colour gradient rather than one colour.
bool HasManyHashes(const QString& text);
// Non-overlapping occurrences, by the length the text loses when all are
// removed; 0 for an empty pattern.
int CountPattern(const QString& text, const QString& pattern);
// Non-overlapping occurrences of sub in text (note the argument order).
int CountOccurrences(const QString& sub, const QString& text);
// Every position where sub starts, overlaps counted ("xx" twice in "xxx").
int CountSubstrOverlapping(const QString& text, const QString& sub);
// Position of the second occurrence (searched from the character after the
// first one's start) minus that of the first; 0 with fewer than two.
int SecondOccurrenceGap(const QString& text, const QString& sub);
// Each distinct character replaced, in order of first appearance, by the
// characters 127, 128, ...: texts with the same pattern of repeats match.
QString SymbolPattern(const QString& text);
// The part before (after) the first "/"; empty when there is none.
QString PrefixBeforeSlash(const QString& text);
QString SuffixAfterSlash(const QString& text);
// A linked-data row is disabled when it starts with ";" (after one optional
// leading double quote).
bool IsDisabledRow(const QString& row);
// The key with its character at position (1-based, its last) increased by
// one; but when keyRun (keys of the same length, one after another) holds
// the key and the key is not the last of them in sorted order, the key that
// follows it in that order.
QString NextKey(const QString& key, int position, const QString& keyRun);
inline int IfThenInt(bool condition, int ifTrue, int ifFalse) { return condition ? ifTrue : ifFalse; }
inline double IfThenFloat(bool condition, double ifTrue, double ifFalse) { return condition ? ifTrue : ifFalse; }
inline QString IfThenStr(bool condition, const QString& ifTrue, const QString& ifFalse)
{
    return condition ? ifTrue : ifFalse;
}
inline QPoint MakePoint(int x, int y) { return QPoint(x, y); }

// Comma texts.

// The classic list comma text: items joined by ",", an item holding a blank,
// a control character, a comma or a double quote written between double
// quotes with its inner quotes doubled; a single empty item gives "".
QString ListCommaText(const QStringList& items);

// Numbers.

// A real written with "." (surrounding blanks allowed); false for anything
// else, infinities and NaN included.
bool TryDotStrToFloat(QStringView text, double& value);
// The first four items of a comma list as integers (an item that is no
// integer gives 0); all four 0 when the list has fewer than four items.
std::array<int, 4> ParseIntRect(const QString& list);
QString IntRectText(int a, int b, int c, int d);
// Exactly four items read as reals with "." (an item that does not read
// gives 0); all four 0 for any other number of items.
std::array<double, 4> ParseFloatRect(const QString& list);
// The value rounded (half to even) and written with the current locale's
// thousand separators.
QString FormatThousands(qint64 value);
QString FormatThousandsF(double value);
// The integer part of |value| padded with zeros to width, then "." and the
// decimals the value has (at most 15); "-" in front of a negative value.
QString PadNumber(int width, double value);
// The low 8 bits as "0"/"1", most significant first.
QString ByteToBits(int value);
// The value of a "0"/"1" text, last character least significant (any
// character other than "1" counts as 0).
int BitsToInt(const QString& bits);
bool HasUtf8Bom(const QByteArray& bytes);
// Spreadsheet column letters: 1 A, 26 Z, 27 AA, 702 ZZ, 703 AAA (up to four
// letters); empty below 1.
QString ColumnLetters(int column);
// The inverse, without regard to case; 0 when any character is no letter A-Z.
int ColumnNumber(const QString& letters);
// The factor pair a x b = n with a >= b closest to each other; 1 x 1 up to 1.
std::pair<int, int> NearSquareFactors(int n);
// The text broken into lines forming a near-square block, joined by "<br>"
// (html) or CR LF; wideFirst makes the block wider than high.
QString SquareWrapText(const QString& text, bool wideFirst, bool html);

// The family (1 to 6) of a frame anchor code (exact comparison); 0 for an
// unknown code.
int FrameCodeGroup(const QString& code);
