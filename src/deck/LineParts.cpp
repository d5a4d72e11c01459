#include "deck/LineParts.h"

#include "deck/TDeck.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Formatting.h"
#include "toolkit/TarCounters.h"

#include <algorithm>
#include <iterator>

bool FollowBlockLine(TDeck& deck, const QString& name, const QString& value)
{
    // Conditions are evaluated without a card: empty counters, made only
    // for the lines that have one.
    if (name == QLatin1String("IF")) {
        deck.Run.BeginIf(value, MakeEmptyCounters());
    } else if (name == QLatin1String("ELSEIF")) {
        deck.Run.ElseIf(value, MakeEmptyCounters());
    } else if (name == QLatin1String("ELSE")) {
        deck.Run.ElseBranch();
    } else if (name == QLatin1String("ENDIF")) {
        deck.Run.EndIf();
    } else if (name == QLatin1String("SELECT")) {
        deck.Run.BeginSelect(value);
    } else if (name == QLatin1String("CASE")) {
        deck.Run.CaseBranch(value, MakeEmptyCounters());
    } else if (name == QLatin1String("CASEELSE")) {
        deck.Run.CaseElse();
    } else if (name == QLatin1String("ENDSELECT")) {
        deck.Run.EndSelect();
    } else {
        return false;
    }
    return true;
}

bool IsBlockLineName(const QString& name)
{
    static const QLatin1String kNames[] = {QLatin1String("IF"),     QLatin1String("ELSEIF"),   QLatin1String("ELSE"),
                                           QLatin1String("ENDIF"),  QLatin1String("SELECT"),   QLatin1String("CASE"),
                                           QLatin1String("CASEELSE"), QLatin1String("ENDSELECT")};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](QLatin1String word) { return name == word; });
}

QStringView LineNameView(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    const QStringView text = equals < 0 ? QStringView(line) : QStringView(line).left(equals);
    // As TrimUnguarded: the segment marks keep the blanks beside them.
    qsizetype first = 0;
    qsizetype last = text.size();
    if (!text.startsWith(QChar(1))) {
        while (first < last && text[first].unicode() <= 32)
            ++first;
    }
    if (!text.endsWith(QChar(2))) {
        while (last > first && text[last - 1].unicode() <= 32)
            --last;
    }
    return text.mid(first, last - first);
}

void UpperNameInto(const QString& line, QString& name)
{
    const QStringView view = LineNameView(line);
    if (!std::all_of(view.begin(), view.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        name = view.toString().toUpper();
        return;
    }
    name.resize(view.size());
    QChar* out = name.data();
    for (const QChar c : view)
        *out++ = (c >= u'a' && c <= u'z') ? QChar(char16_t(c.unicode() - (u'a' - u'A'))) : c;
}

bool UpperNameIs(const QString& line, QLatin1String word)
{
    const QStringView name = LineNameView(line);
    if (!std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return name.toString().toUpper() == word;
    return name.size() == word.size() && StartsWithUpperAscii(name, word);
}

bool LinesStayAsTheyAre(const TDeck& deck, std::initializer_list<QLatin1String> words, bool blanksAndInlineComments)
{
    const TDeckScript& script = deck.Script();
    if (script.SourceLineNumbers.Count() != script.Lines.Count())
        return false;
    for (const TStringListD::Item& item : script.Lines) {
        const QString& line = item.text;
        if (blanksAndInlineComments
            && (line.isEmpty() || CutInlineComment(deck, line).size() != line.size()))
            return false;
        if (script.IsCommentLine(line)
            || std::any_of(words.begin(), words.end(), [&line](QLatin1String word) { return UpperNameIs(line, word); }))
            return false;
    }
    return true;
}

QString CutInlineComment(const TDeck& deck, const QString& line)
{
    if (deck.Script().InlineComments) {
        // The doubled comment mark; one character (nearly always) is looked
        // for without making the mark.
        const QString prefix = deck.Script().GetCommentPrefix();
        qsizetype cut = -1;
        if (prefix.size() == 1) {
            const QChar mark = prefix[0];
            for (qsizetype i = 0; i + 1 < line.size() && cut < 0; ++i)
                if (line[i] == mark && line[i + 1] == mark)
                    cut = i;
        } else if (!prefix.isEmpty()) {
            cut = line.indexOf(prefix.repeated(2));
        }
        if (cut >= 0)
            return TrimUnguarded(line.left(cut));
    }
    // A sequence the label pass put at the end of a line keeps its end mark.
    return TrimUnguarded(line);
}
