// Picking, counting, reordering and generating the values of sequences
// ("|" lists) and token lists (texts split at a chosen delimiter with the
// quote-aware list rules), for the token, case, string-label and index
// functions, label definitions and the frame and track code.
// Positions are 1-based; 0 means "not found".
#pragma once

#include "toolkit/TRandom.h"
#include "toolkit/TStringListD.h"

#include <QChar>
#include <QString>

// Tokens.

// Token index (0-based) of the text split at delimiter; index -1 gives every
// token joined by "|", any other index outside the tokens gives def. An empty
// text gives the empty text.
QString TokenAt(const QString& text, const QString& def, int index, QChar delimiter);
// For each value v of the numbers sequence, token (v - 1) mod count of the
// text; a value that is no integer above 0 gives an empty element. The
// elements joined by "|"; an empty text gives the empty text.
QString TokensByNumbers(const QString& text, const QString& numbers, QChar delimiter);
// Token index of each value of the sequence (def where it has none), joined
// by "|" and put in double quotes when that holds a blank, "," or ";". An
// empty sequence gives the empty text.
QString SeqTokenAt(const QString& sequence, const QString& def, int index, QChar delimiter);
// For value i of the sequence, token (n - 1) mod count, n being value
// i mod count of the numbers (nothing when n is no integer above 0); joined
// and quoted as SeqTokenAt.
QString SeqTokensByNumbers(const QString& sequence, const QString& numbers, QChar delimiter);

// Texts.

// The first character and every one after a blank or "|" upper-cased, the
// others lower-cased.
QString TitleCase(const QString& text);
// The text cut into pieces of n characters joined by "|" (n below 1 counts as 1).
QString ChunkSeq(const QString& text, int n);
// Two elements for each value v of the sequence, (first ? v : empty) and
// (second ? v : empty), joined by "|": a|b gives a|a|b|b, or a||b| with
// only first.
QString SeqDoubleFields(const QString& sequence, bool first, bool second);
// Non-overlapping occurrences of sub in text, in any case; 0 for an empty sub.
int CountOccurrencesCI(const QString& sub, const QString& text);
// Position of the n-th occurrence of sub (n 0 counts as 1), occurrences may
// overlap; a negative n counts from the end of the text. 0 when there are
// fewer occurrences or sub is empty.
int NthPos(const QString& sub, const QString& text, int n);
// The characters of text kept by the selected masks ("0"/"1" texts): mask i
// is selected when selector i is "0" or the number index + 1; selected
// masks are combined position by position ("1" only where all have "1",
// beyond a shorter mask "0") and repeat over the text. Without a selected
// mask the text is returned unchanged.
QString MaskedChars(const QString& text, int index, const TStringListD& masks, const TStringListD& selectors);
// n random letters "a".."z" from the deck's generator.
QString RandomLowerLetters(int n, TRandom& random);
// count numbers from 0 to 100 in equal steps, each rounded, joined by
// separator; count 1 gives "0", a count below 1 the empty text.
QString PercentSteps(int count, const QString& separator);

// Lists.

// The most "|" values any "key=value" item of the list has; 0 for none.
int MaxSeqLength(const TStringListD& list);
// Item (n - 1) mod count read as an integer; 1 when it is none or the list
// is empty.
int CyclicIntItem(const TStringListD& list, int n);
// Whether the items at every position both lists have differ; true when
// either list is empty.
bool AllDiffer(const TStringListD& list1, const TStringListD& list2);
// Inserts count copies of item index (with its value object) before it.
void DuplicateItem(TStringListD& list, int index, int count);
// Expands an item "A08..A11" in place into A08, A09, A10, A11 (zero padding
// kept when either number is written with a leading zero); "B3..B1" removes
// the item; anything else (different prefixes, no numbers, no "..", more than
// kMaxExpandedCards numbers) leaves it.
void ExpandNumberedItem(TStringListD& list, int index);
// Whether no item of the sequence (split as plain lists split) matches the
// pattern's pieces of chunk characters more than maximum times, counting
// every piece at every position 1, 1 + chunk, ... of the item.
bool MaxRepeatOK(const QString& sequence, const QString& pattern, int chunk, int maximum);
