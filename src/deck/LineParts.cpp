#include "deck/LineParts.h"

#include "deck/TDeck.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Formatting.h"
#include "toolkit/TarCounters.h"

bool FollowBlockLine(TDeck& deck, const QString& name, const QString& value)
{
    TarCounters counters = MakeEmptyCounters();
    if (name == QLatin1String("IF"))
        deck.Run.BeginIf(value, counters);
    else if (name == QLatin1String("ELSEIF"))
        deck.Run.ElseIf(value, counters);
    else if (name == QLatin1String("ELSE"))
        deck.Run.ElseBranch();
    else if (name == QLatin1String("ENDIF"))
        deck.Run.EndIf();
    else if (name == QLatin1String("SELECT"))
        deck.Run.BeginSelect(value);
    else if (name == QLatin1String("CASE"))
        deck.Run.CaseBranch(value, counters);
    else if (name == QLatin1String("CASEELSE"))
        deck.Run.CaseElse();
    else if (name == QLatin1String("ENDSELECT"))
        deck.Run.EndSelect();
    else
        return false;
    return true;
}

QString CutInlineComment(const TDeck& deck, const QString& line)
{
    if (deck.Script().InlineComments) {
        const QString mark = deck.Script().GetDoubleCommentPrefix();
        const qsizetype cut = mark.isEmpty() ? -1 : line.indexOf(mark);
        if (cut >= 0)
            return TrimUnguarded(line.left(cut));
    }
    // A sequence the label pass put at the end of a line keeps its end mark.
    return TrimUnguarded(line);
}
