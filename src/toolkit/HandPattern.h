// Tests of drawn hands for the card-draw simulator and the virtual table:
// groups of equal values (pairs, three of a kind, ...) and runs (sorted
// values stepping by given gaps, as in a straight), the latter optionally
// after one substitution rule "a>b".
#pragma once

#include "toolkit/TStringListD.h"

#include <QString>
#include <utility>

// Group lists hold values with a TObjInt count each (an item without one
// counts 0). Sorts by count, largest first; equal counts keep their order.
void SortByCountDesc(TStringListD& list);
// Both lists sorted by count; then each required count must be met by the
// hand's count at the same place. An empty requirement is always met.
bool MeetsGroupCounts(TStringListD& required, TStringListD& hand);
// Every item is an integer text (true for an empty list).
bool AllIntegers(const TStringListD& list);
// The smallest and largest integer item; (INT_MAX, 0) when there is none.
std::pair<int, int> MinMaxInt(const TStringListD& list);
// Every integer item rewritten in decimal, padded with "0" on the left to width.
void PadIntegers(TStringListD& list, int width);
// The gaps between the hand's sorted values equal the pattern's items, as
// far as the pattern goes. False unless every item of both is an integer.
// The hand is left padded and sorted.
bool RunGapsMatch(const TStringListD& pattern, TStringListD& hand);
// RunGapsMatch, or else RunGapsMatch after one rule "a>b" (every item equal
// to a replaced by b, each rule tried alone on the hand as given; a rule
// without ">" is skipped).
bool MeetsRunPattern(const TStringListD& pattern, const TStringListD& hand, const TStringListD& rules);
// While text holds separator, the part after its last occurrence goes to
// list and text is cut before it; returns what remains ("p!r1!r2" gives "p"
// and the list r2, r1).
QString SplitTailItems(const QString& text, const QString& separator, TStringListD& list);
