// FILTER(sequence, filter1, filter2, ...): the elements of a sequence whose
// key passes wildcard filters. The first argument holds the sequence with
// the flag signs (anywhere), the key rules at its start and one trailing
// part; each rule of the chain adds its result to the key. The evaluation
// works on plain texts, so that the function handler only hands over its
// arguments.
#pragma once

#include <QString>
#include <QStringList>

// Most wildcard filters one FILTER may hold after its FOR= families.
inline constexpr int kMaxFilterPatterns = 100000;

struct TFilterOutcome {
    QString Result;
    QString Error; // not empty: the evaluation stopped at a bound
};

// The arguments as FILTER receives them: split at commas, braces expanded,
// enclosing double quotes removed.
TFilterOutcome RunFilter(const QStringList& arguments);
