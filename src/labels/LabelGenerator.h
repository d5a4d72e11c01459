// The generated values of label definitions written flags[name]suffix: the
// flag letters and the suffix read, rotations, and the enumeration of
// combinations and permutations with the tests that accept or reject each
// candidate. The pass hands in the elements and reads back the value.
#pragma once

#include "toolkit/TRandom.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The flag letters before "[".
struct TLabelFlags {
    QString Kind;          // C, CR, P, PR, E, ER, F, B; empty for a plain label
    bool KindValid = true; // false: the letters left are no kind
    bool Shuffle = false;  // N
    bool SortUp = false;   // A
    bool SortDown = false; // Z
    bool Survive = false;  // I
    bool Vanish = false;   // O
    bool Distinct = false; // D
    bool Symbols = false;  // S
    int RotationStep = 0;  // the number of X
    int GridWidth = 0;     // the number of W
    int GridHeight = 0;    // the number of H
    bool Rotations = false, UpsideDown = false, Mirror = false, Diagonals = false; // G M V Q
    bool ShiftsAcross = false, ShiftsDown = false;                                  // U Y
    int Draws = 0;         // T: random draws instead of enumerating; 0 none
    int KeepAtMost = 0;    // K: stop after this many accepted; 0 no limit
    bool Plain() const { return Kind.isEmpty() && KindValid; }
};
// The letters (upper-cased) of a flags text.
TLabelFlags ParseLabelFlags(const QString& flags);

// pattern:range items of the suffix.
struct TCountFilter {
    QString Pattern;
    QString Range;
};

// The text after "]": n;pattern:range;...;SPOT:a,b.
struct TLabelSuffix {
    int Count = 1;
    QList<TCountFilter> Filters;
    bool Spot = false;
    int SpotWidth = 1;
    int SpotLimit = 1;
};
TLabelSuffix ParseLabelSuffix(const QString& suffix);

// A value's elements: split at "|" and "," outside double quotes.
QStringList LabelElements(const QString& value);

// F: for each start k the n elements from k on; B: the same backwards
// (k from the last down to the first, starting k - count + 1); cyclic,
// each rotation's elements concatenated, rotations joined by "|".
QString LabelRotations(const QStringList& elements, int n, bool backward);

// Bounds of one enumeration whatever its flags: tries, and the length of
// the value. Reaching one stops it with Stopped set.
inline constexpr qint64 kMaxLabelTries = 50000000;
inline constexpr qint64 kMaxLabelText = 1 << 24;
// The progress is reported after every this many tries.
inline constexpr qint64 kLabelProgressStep = 100000;

struct TLabelGeneration {
    QString Value;
    qint64 Accepted = 0;
    qint64 Tried = 0;
    bool Stopped = false; // a bound was reached
};

// The selections of n out of the elements of kind C, CR, P, PR, E or ER,
// each tested as the flags and filters say; progress(accepted, tried)
// after every kLabelProgressStep tries; maxTries bounds the tries.
TLabelGeneration GenerateLabelValue(const TLabelFlags& flags, const TLabelSuffix& suffix,
                                    const QStringList& elements, TRandom& random,
                                    const std::function<void(qint64, qint64)>& progress,
                                    qint64 maxTries = kMaxLabelTries);
