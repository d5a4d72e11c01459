// Comparing two texts of label lines ("name=v1|v2|...") value by value:
// which positions changed, and a text cut down to some positions. The
// version list of linked data makes its differences with them.
#pragma once

#include <QString>

// The 1-based positions n at which a "|" value of a line of b differs from
// the value of the line of a that begins with the same name, a's values
// taken cyclically (an empty value list is one empty value); as a compact
// range ("2-3,7"). Lines without "=" are passed over.
QString ChangedPositions(const QString& a, const QString& b);

// The text with every line holding "=" rebuilt as its name, "=" and only
// the values at the positions of the range, in their order; an empty range
// leaves "name=". Lines without "=" stay as they are.
QString KeepPositions(const QString& text, const QString& range);
