// Card ranges: the set of cards a script line acts on, written as a comma
// list of items n, a-b (either way round), a#n (n cards from a) and "-1"
// (no card), optionally followed by "$" and a block pattern such as AB>BA.
// All operations are free functions on texts and keep no state.
//
// Operations that can meet a malformed range take an optional error text:
// on failure it receives the message and the result is the empty value
// (empty text or list, 0, false); nothing throws.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Most cards an operation expands into a list before it refuses the range.
inline constexpr int kMaxExpandedCards = 1000000;

// Whether card lies in range. Blanks never matter; the empty range holds
// every card from 1 to maxCard (never card 0, the canvas).
bool CardInRange(const QString& range, int card, int maxCard);

// The cards of the range item after item, as decimal texts; a span runs in
// its written direction, or from its smaller end when ascending. Items that
// are no spans (expressions in braces, "-1", odd texts) are kept as written.
QStringList ExpandRange(const QString& range, bool ascending, QString* error = nullptr);

// Entry index (from 0) of ExpandRange(range, ascending), found without
// building the list (dice with many faces pick this way); empty when index
// lies outside the list.
QString ExpandRangeEntry(const QString& range, bool ascending, qint64 index, QString* error = nullptr);

// Whether the decimal text of card is among ExpandRange(range).
bool InExpandedRange(const QString& range, int card);

// The number of entries of ExpandRange(range), duplicates counted.
int RangeCount(const QString& range, QString* error = nullptr);

// The items joined by ",", without quoting.
QString JoinWithCommas(const QStringList& items);

// The syntax check of the validator: digits, ",", "-", "#" and blanks, with
// the first "-" neither first nor last; the empty text, "-1" and every text
// holding braces or "$" pass.
bool IsValidRange(const QString& text);

// The block permutation: the cards of range, taken in blocks of the length
// of the pattern's left side, placed as its right side says ("1-6", "AB>BA"
// gives "2,1,4,3,6,5"). Without ">" the range is returned unchanged; with an
// empty side the result is empty.
QString PermuteRange(const QString& range, const QString& pattern, QString* error = nullptr);

// The range with its "$" pattern applied; a range without "$" unchanged.
QString ResolveRangePattern(const QString& range, QString* error = nullptr);

// The 1-based position of card among the range's cards sorted by number
// (duplicates counted: in 1-3,2 card 3 is fourth); 0 when absent.
int RangePosition(const QString& range, int card, QString* error = nullptr);

// The position rule of "|" sequences: RangePosition's, but blanks are
// removed first, a span part that does not read as an integer counts as 1,
// and nothing fails (0 when the range cannot be read).
int CardPositionInRange(const QString& range, int card);

// The union of two ranges as runs written with both ends: 1-2 and 4 give
// "1-2,4-4".
QString MergeRanges(const QString& range1, const QString& range2, QString* error = nullptr);

// The distinct cards, sorted, runs of consecutive cards written a-b and
// single cards bare: 5,1-3,3,8,7 gives "1-3,5,7-8".
QString CompactRange(const QString& range, QString* error = nullptr);

// a + "-" + b.
QString RangeText(int a, int b);

// parts slices of 1..total, each of total div parts cards, the last ending
// at total: 10 and 3 give 1-3, 4-6, 7-10. No slice for parts below 1.
QStringList SplitRangeEvenly(int total, int parts);

// Slices of 1..drawn.size() with about as many drawn cards each (drawn[k]
// true for card k + 1): the cards that are not drawn (copies another card
// gives) go with the slice they fall in, so that no slice is all copies.
// At most parts slices and no more than the drawn cards; evenly by
// position when no card is drawn.
QStringList SplitRangeByDrawnCards(const std::vector<bool>& drawn, int parts);

// count cards of the sorted range from position first (1-based; count 0:
// to the end), compacted.
QString SliceRange(const QString& range, int first, int count, QString* error = nullptr);

// Every card moved by offset ("-1" stays), compacted.
QString ShiftRange(const QString& range, int offset, QString* error = nullptr);

// The positions of the "1" characters as a compact range; "-1" when none.
QString MaskToRange(const QString& mask);

// True when the mask holds no "0".
bool MaskIsFull(const QString& mask);
