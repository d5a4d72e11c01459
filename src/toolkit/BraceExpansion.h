// The expansion of brace groups inside a parameter for one card, on state
// handed in by the caller: the deck expands its own lines with it and the
// frame list the braces of frame definitions. Groups are expanded innermost
// first:
//   {name?index}        value index of the label's sequence (-1 the last)
//   {text:from,length}  a substring ({text:from} one character)
//   {exprZmask}         the value formatted by a digit mask
//   {textXcount}        the text repeated
//   {expr}              the value, with "." as decimal point
// anything else stays as the escaped braces \123\ ... \125\. Then escape
// codes are decoded (when asked), every «name» becomes the label's whole
// value, and the empty mask places become blanks.
#pragma once

#include "toolkit/LabelList.h"
#include "toolkit/TRandom.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TarCounters.h"

#include <QChar>
#include <QString>

// Longest text an expansion may add to its input (repeats, label values).
inline constexpr int kMaxBraceGrowth = 1 << 20;
// Most groups and «» pairs one expansion replaces.
inline constexpr int kMaxBracePasses = 10000;

// The expansion for the card and frame of counters. specialChars are the
// extra characters an expression may hold (the deck's special characters);
// cardChar and frameChar stand for the card and frame number. labels are
// the deck's (names upper case, in square brackets); without them the label
// forms are skipped. Reading a counter or a die in
// an expression advances it.
//
// A text that keeps growing (a label that refers to itself, a huge repeat)
// or needs more than kMaxBracePasses replacements gives the empty text and,
// when error is given, a message; a failing expression counts as 0 and its
// message is passed on.
QString ExpandBracesWith(const QString& text, const QString& specialChars, QChar cardChar, QChar frameChar,
                         TarCounters& counters, TRandom& random, const TLabelList* labels, bool decode,
                         QString* error = nullptr);

// Every "(NAME)" of a label [NAME] replaced by the number of its values
// (unless its value is another label's name in brackets); with insideOnly
// only inside braces. The text is expected upper-cased. Empty without labels.
QString ReplaceLabelCounts(const QString& text, const TLabelList* labels, bool insideOnly);

// x in the standard form laid over a digit mask: "0" takes a digit or
// writes 0, "#" takes a digit or leaves an empty place (character #7), any
// other character is copied. Integer digits are taken from the right (the
// ones that do not fit are dropped), decimals from the left (cut, not
// rounded): 3.14159 with 0.00 gives 3.14, 5 with 000 gives 005.
QString FormatFloatMask(const QString& mask, double x);

// The text count times; empty for a count below 1 or a result longer than
// kMaxBraceGrowth.
QString RepeatStr(const QString& text, int count);
