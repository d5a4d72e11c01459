// Small operations on the text of one script line: the syntax messages,
// top-level parameter splitting, the parameter under the editor's caret,
// comma-list items, "key=value" halves and tests for function calls.
// Positions are 1-based; 0 means "none".
#pragma once

#include "toolkit/TStringListD.h"

#include <QString>

// "Incorrect directive syntax <" + text + "> : ".
QString DirectiveSyntaxMsg(const QString& text);
// "Incorrect function  syntax <" + syntax + "> : ".
QString FuncSyntaxMsg(const QString& syntax);

// Items split at commas outside double quotes, parentheses and frame
// references (from a "<" outside parentheses to the next ">"), as the
// validation splits a line: a "<" or ">" of a comparison is no bracket;
// everything else, quotes and blanks included, stays in the items. Always at
// least one item.
TStringListD SplitOuterCommas(const QString& text);
// The items joined by ","; the first item gains "=" (in the list too) when it
// has none. Empty for an empty list.
QString JoinDirectiveLine(TStringListD& list);
// Item n (1-based) of SplitOuterCommas; empty when there is none.
QString OuterCommaItem(const QString& text, int n);
// Item n (0-based) of the text read as a comma list; empty when there is none.
QString CommaItem(const QString& text, int n);
// Item n (1-based) of the text split at delimiter (double quotes quote),
// trimmed; empty when there is none.
QString DelimItemTrim(const QString& text, QChar delimiter, int n);

// The text without blanks and control characters at both ends (the
// no-break space stays).
QString TrimBlanks(const QString& text);

// The trimmed parts before and after the first "="; without "=", the whole
// trimmed text is the key and the value is empty.
QString KeyPart(const QString& text);
QString ValuePart(const QString& text);

// Number of the parameter under the caret (1-based character position): 0
// while the caret is in the directive's name.
int ParamIndexAt(const QString& line, int caret);

struct ParamBounds {
    int start = 0; // 1-based first character
    int end = 0;   // 1-based last character (start - 1 for an empty parameter)
};
// Character span of parameter n, n = 0 being the name; {0, 0} when the line
// has no such parameter.
ParamBounds ParamSpan(const QString& line, int n);

// 0-based index of the first of the comma items first..last (1-based) that is
// written in angle brackets (a frame reference), commas inside the brackets
// not splitting; -1 when none is.
int FindAngledParam(const QString& text, int first, int last);

// Whether the text calls name: name followed by "(" anywhere, in any case.
bool ContainsCall(const QString& text, const QString& name);
// Whether the text starts with a call of a frame generator whose result is a
// list of frames.
bool IsFrameFunction(const QString& text);
// Whether text starts with word (upper-case ASCII) once its ASCII letters are
// upper-cased. For ASCII text only: other letters may upper-case into ASCII
// ones or into more characters, which QString::toUpper alone knows.
bool StartsWithUpperAscii(QStringView text, QLatin1String word);
