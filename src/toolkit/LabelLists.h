// Operations on the tab-separated rows of linked data, on label definitions
// (lines "name=value|value|...", one value per card) and on cell texts, for
// the LINK pass, the sheet import, the SECTION pass and the comparison of two
// versions of a deck.
#pragma once

#include "toolkit/LabelList.h"
#include "toolkit/TStringListD.h"

#include <QChar>
#include <QString>

#include <utility>

// Rows of linked data (row 0 is the header).

// Item column (0-based) of every row from 1 on (below limit unless limit is
// -1), each row split as plain lists split, joined by "|": rows without the
// column add nothing, and only row 1's item goes without a leading "|".
QString ColumnValues(const TStringListD& rows, int column, int limit, QChar delimiter);
// Drops the last item while it is empty or made only of character; returns
// the count left.
int DropTrailingRuns(TStringListD& list, QChar character);
// Regroups the cells of the rows after the header into rows as wide as the
// header: every row loses its trailing tabs and, when columns is not 0, is
// padded with empty cells to columns cells first. A last incomplete row is
// kept as it is.
void ReflowTabRows(TStringListD& list, int columns);

// Cell texts.

// Blanks at the end written as "\32\", so that trimming keeps them.
QString TrailingBlanksToCodes(const QString& text);
// The decoded text cut into lines of at most width characters, joined by
// "|" and encoded again. With atSeparator a line ends before the last
// separator that starts within the width; otherwise, or without one, after
// width characters, a separator starting exactly at the width ending the line
// before it. Separators that end lines are dropped. Escape codes of the
// double quote, comma, semicolon and codeSet are decoded first.
QString SplitAtWidth(const QString& text, const QString& separator, const QString& codeSet, bool atSeparator,
                     int width);
// Characters from 128 on written as "&#xHH;" (upper-case hexadecimal, at
// least two digits); a surrogate pair as one "&#x...;" of its code point; a
// first surrogate at the very end is dropped.
QString WideToHtmlEntities(const QString& text);
// The upper-cased text's leading letters A-Z and the digits after them
// ("ab12x" gives AB and 12).
std::pair<QString, QString> SplitLettersDigits(const QString& text);
// The text as fields of width characters, padded with padChar to
// width * index characters, with field index (1-based) replaced by value.
// An index below 1 leaves the text as it is.
QString SetFixedField(const QString& text, const QString& value, QChar padChar, int width, int index);

// Label definitions.

// Every label name (in list order) replaced in any case by its value, each
// on the result of the previous ones.
QString ReplaceByTable(const QString& text, const TLabelList& labels);
// Every line holding "=" keeps only the values whose 1-based positions lie
// in range; other lines stay. An empty range keeps every value.
QString FilterLabelValues(const QString& labels, const QString& range);
// The cards whose values changed: value k of each new label against value
// ((k - 1) mod count) + 1 of each old line starting with its name, as a
// compact range. Against an old label without values, every new value counts
// as changed.
QString ChangedCardRange(const QString& oldLabels, const QString& newLabels);
