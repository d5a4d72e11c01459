// The front and back ranges of a FOLD or DUPLEX, checked alike by the
// DUPLEX line and by the FOLD lines joined after the last line.
#pragma once

#include "engine/validation/ValidationState.h"

#include <QString>

// Both ranges go through the range check (raising the run's largest card),
// then an empty or wrong one is reported on the line (a wrong one thus
// twice). The larger card count of the two, each resolved for the deck and
// its "$" pattern applied, when both are right; -1 otherwise.
int CheckPairedRanges(ValidationState& state, int lineIndex, const QString& fronts, const QString& backs);

// Before "|" lists of ranges are paired card by card: each item of either
// list that is no range is reported once (pairing would drop it without a
// word or pass it on); false when there was one.
bool CheckRangeItems(ValidationState& state, int lineIndex, const QString& fronts, const QString& backs);

// value + add, kept within 0 .. the largest int: extra card counts never
// wrap around or go below 0.
int AddCards(int value, qint64 add);

// A deck holds at most kMaxExpandedCards cards: each count the lines asked
// for so far (CARDS, the largest card a range names, the extra cards of
// DUPLEX) beyond it is refused on line lineIndex and kept at the bound, so
// nothing later sizes a table by it.
void RefuseTooManyCards(ValidationState& state, int lineIndex);
