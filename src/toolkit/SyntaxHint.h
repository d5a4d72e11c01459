// What the syntax line under the editor and the data preview beside the log
// show for the caret's line, as plain text work: the parameter under the
// caret (bold) and the optional ones (italics) of a syntax line, the word a
// data preview looks at, and the flag letters of a directive line with the
// rewrite of a line when flags are ticked. Carets are 0-based character
// indices into the line.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How many times c occurs outside double quotes and outside round, square,
// angle and curly brackets.
int CountOuterChar(QStringView text, QChar c);

// One piece of a written syntax line.
struct TSyntaxRun {
    QString Text;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const TSyntaxRun&) const = default;
};

// The syntax text cut into runs. Without a bold span (boldFrom < 0) the part
// between "{" and "}" is italic; with one, the items after "=" (split at
// every comma, joined by ", ") with index boldFrom..boldTo are bold and the
// items from the one starting with "{" on are italic.
QList<TSyntaxRun> SyntaxRuns(const QString& syntax, int boldFrom, int boldTo);

// The parameter span a syntax line shows in bold for the caret on a
// directive or macro line: -1 (none) on the name, else the parameter index,
// widened to the four position values when the caret is on a frame
// reference that stands for them, and moved past them after one.
struct TBoldSpan {
    int From = -1;
    int To = -1;
    bool operator==(const TBoldSpan&) const = default;
};
TBoldSpan SyntaxBoldSpan(const QString& line, int caret);

// The syntax line and bold span for the caret line: a directive's (id) or a
// macro's (macroSyntax, when id is 0) with the span, else a function's
// syntax hint (functionId) without one; empty when the line is none of them.
struct TSyntaxLine {
    QString Syntax;
    TBoldSpan Bold;
};
TSyntaxLine SyntaxLineAt(const QString& line, int caret, int directiveId, const QString& macroSyntax,
                         int functionId);

// The word under the caret that the data preview looks up: leftwards to just
// after a double quote, ",", "=" or "|" (or including a "["), rightwards to
// just before one of them (or including a "]"), trimmed.
QString PreviewWordAt(const QString& line, int caret);

// The flag legend items of a directive ("B) Bold", ...); empty when its row
// has no flags parameter.
QStringList FlagLegendItems(int directiveId);
// The 0-based item of SplitOuterCommas holding the flags of the line (three
// earlier when a frame reference stands for the four position values); -1
// when the directive has no flags.
int FlagItemIndex(int directiveId, const QString& line);
// The flags written in the line, upper-cased; empty when the line does not
// reach them.
QString FlagsOfLine(int directiveId, const QString& line);
// The line with its flags item set to letters: missing items before it are
// filled with the directive's defaults (or left empty).
QString RewriteLineFlags(int directiveId, const QString& line, const QString& letters);

// Check-list items sorted: checked first, each group in character-code order.
struct TCheckItem {
    QString Text;
    bool Checked = false;
    bool operator==(const TCheckItem&) const = default;
};
void SortCheckItems(QList<TCheckItem>& items);
// The legend items checked by the letters of flags (any case).
QList<TCheckItem> FlagCheckItems(const QStringList& legend, const QString& flags);
// The first letters of the checked items, in list order.
QString CheckedFlagLetters(const QList<TCheckItem>& items);
