// The 1,106 named colours of the colour picker and of the new-deck wizard's
// colour labels, in table order (sorted by name without regard to case).
// Names and values are unique. They are not part of the colour syntax of
// scripts: a script uses them only through label lines.
#pragma once

#include <QString>
#include <QStringList>

#include <span>

struct TDefaultColor {
    const char16_t* Name;
    const char* Value; // "#RRGGBB", upper-case hexadecimal digits
};

std::span<const TDefaultColor> NamedColorTable();

// The value of the name (exact, case-sensitive); empty when no row has it.
QString NamedColorValue(const QString& name);
// The name of the first row whose value equals hex exactly (so "#0048ba"
// finds nothing); empty when none.
QString NamedColorName(const QString& hex);
// One label line per row, "[" + name + "]=" + value, then one empty line:
// the start of a new script that uses the names as labels.
QStringList NamedColorLabelLines();
