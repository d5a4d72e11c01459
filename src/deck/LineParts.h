// A script line split at its first "=" into the directive or label name and
// its value, the way every validation pass reads lines, and the line
// handling several passes share.
#pragma once

#include "toolkit/Formatting.h"

class TDeck;

#include <QString>

#include <initializer_list>

struct TLineParts {
    QString Name;  // before the first "=" (the whole line without one)
    QString Value; // after it
    int Equals = 0; // 1-based position of the "="; 0 when there is none
};

// Both parts trimmed with TrimUnguarded.
inline TLineParts SplitLineParts(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {TrimUnguarded(line), QString(), 0};
    return {TrimUnguarded(line.left(equals)), TrimUnguarded(line.mid(equals + 1)), int(equals) + 1};
}

// The name upper-cased, as the passes compare it.
inline QString UpperName(const QString& line)
{
    return SplitLineParts(line).Name.toUpper();
}

// The name as SplitLineParts trims it, as a view into line.
QStringView LineNameView(const QString& line);
// UpperName(line) into name, whose buffer serves from line to line.
void UpperNameInto(const QString& line, QString& name);
// UpperName(line) == word (upper case ASCII), without copies for an ASCII
// name: the passes ask it of every line.
bool UpperNameIs(const QString& line, QLatin1String word);

// An IF, ELSEIF, ELSE, ENDIF, SELECT, CASE, CASEELSE or ENDSELECT line (name
// as the pass compares it) moves the deck's block stacks, its conditions
// evaluated without a card; false for any other line.
bool FollowBlockLine(TDeck& deck, const QString& name, const QString& value);
// The names FollowBlockLine follows.
bool IsBlockLineName(const QString& name);

// Whether a pass that drops comment lines and acts on the lines named one of
// words (upper case) would leave the working copy as it stands; with
// blanksAndInlineComments it also drops blank lines and cuts inline
// comments. Passes that would change nothing skip building a new copy.
bool LinesStayAsTheyAre(const TDeck& deck, std::initializer_list<QLatin1String> words,
                        bool blanksAndInlineComments);

// With inline comments on, the line cut before the doubled comment mark
// (inside quotes too), trimmed.
QString CutInlineComment(const TDeck& deck, const QString& line);
