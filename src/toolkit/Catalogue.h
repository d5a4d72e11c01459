// Lookups over the command catalogue: directive and function names, the
// directive syntax lines, parameter positions and defaults, flag legends,
// visual-editor box tools and the anchor-code list.
#pragma once

#include "toolkit/CatalogueTables.h"

#include <QString>
#include <QStringList>

// Directive id (1..192) of a name in any case; 0 when it is no directive.
// One hash lookup: this is the lookup of every line of every card.
int CommandId(const QString& name);

// Row of a name compared exactly (case-sensitive); the last equal row wins;
// 0 when none. Linear: for menus and wizards only.
int FindKeyword(const QString& name);
int FindFunction(const QString& name);

// The syntax line of directive id, "NAME=p1, p2, {opt1, opt2}", as quoted by
// the "Incorrect directive syntax" message; empty outside 1..192.
QString CommandSyntax(int id);

// 1-based position, among a directive's parameter values, of the first value
// of template slot n (1 for n <= 1).
int ParamValueIndex(int id, int n);

// The defaults of every value of the directive, slot after slot.
QStringList CommandDefaultValues(int id);

// The directive's flag legend when its flags parameter uses templateId,
// else empty.
QString KeywordFlagLegend(int id, quint16 templateId);

// "Error NAME" for every directive whose flags slot and legend disagree (one
// set without the other); empty for a sound table.
QStringList KeywordFlagErrors();

// 0-based row of the first visual-editor tool for the directive whose
// geometry is a box (1) or a line with a box (3); 0 when there is none.
int FindBoxTool(const QString& directive);

// All anchor codes in table order, joined by ",".
QString AnchorCodeList();

// The line with its card-range parameter (the first value of the last range
// template) replaced by card, when the line reaches that parameter; the name
// is trimmed and upper-cased and always followed by "=".
QString SetLineRange(const QString& line, int card);
