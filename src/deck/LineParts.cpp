#include "deck/LineParts.h"

#include "deck/TDeck.h"
#include "toolkit/AsciiText.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Formatting.h"
#include "toolkit/TarCounters.h"

#include <algorithm>
#include <iterator>

namespace {

// The block lines and how each moves the deck's stacks. Conditions are
// evaluated without a card: empty counters, made only for the lines that
// have one.
struct TBlockLine {
    QLatin1String Name;
    void (*Follow)(TDeck& deck, const QString& value);
};

const TBlockLine kBlockLines[] = {
    {QLatin1String("IF"), [](TDeck& deck, const QString& value) { deck.Run.BeginIf(value, MakeEmptyCounters()); }},
    {QLatin1String("ELSEIF"), [](TDeck& deck, const QString& value) { deck.Run.ElseIf(value, MakeEmptyCounters()); }},
    {QLatin1String("ELSE"), [](TDeck& deck, const QString&) { deck.Run.ElseBranch(); }},
    {QLatin1String("ENDIF"), [](TDeck& deck, const QString&) { deck.Run.EndIf(); }},
    {QLatin1String("SELECT"), [](TDeck& deck, const QString& value) { deck.Run.BeginSelect(value); }},
    {QLatin1String("CASE"), [](TDeck& deck, const QString& value) { deck.Run.CaseBranch(value, MakeEmptyCounters()); }},
    {QLatin1String("CASEELSE"), [](TDeck& deck, const QString&) { deck.Run.CaseElse(); }},
    {QLatin1String("ENDSELECT"), [](TDeck& deck, const QString&) { deck.Run.EndSelect(); }},
};

const TBlockLine* FindBlockLine(const QString& name)
{
    const auto found = std::find_if(std::begin(kBlockLines), std::end(kBlockLines),
                                    [&name](const TBlockLine& line) { return name == line.Name; });
    return found == std::end(kBlockLines) ? nullptr : found;
}

} // namespace

bool FollowBlockLine(TDeck& deck, const QString& name, const QString& value)
{
    const TBlockLine* line = FindBlockLine(name);
    if (!line)
        return false;
    line->Follow(deck, value);
    return true;
}

bool IsBlockLineName(const QString& name) { return FindBlockLine(name) != nullptr; }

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
    if (!IsAsciiText(view)) {
        name = view.toString().toUpper();
        return;
    }
    name.resize(view.size());
    CopyUpperAscii(view, name.data());
}

bool UpperNameIs(const QString& line, QLatin1String word)
{
    const QStringView name = LineNameView(line);
    if (!IsAsciiText(name))
        return name.toString().toUpper() == word;
    return name.size() == word.size() && StartsWithUpperAscii(name, word);
}

namespace {

// Where CutInlineComment cuts the line: the doubled comment mark; -1 when
// inline comments are off or the line has none.
qsizetype InlineCommentAt(const TDeck& deck, const QString& line)
{
    if (!deck.Script().InlineComments)
        return -1;
    // One character (nearly always) is looked for without making the mark.
    const QString prefix = deck.Script().GetCommentPrefix();
    if (prefix.size() == 1) {
        const QChar mark = prefix[0];
        for (qsizetype i = 0; i + 1 < line.size(); ++i)
            if (line[i] == mark && line[i + 1] == mark)
                return i;
        return -1;
    }
    return prefix.isEmpty() ? -1 : line.indexOf(prefix.repeated(2));
}

} // namespace

bool LinesStayAsTheyAre(const TDeck& deck, std::initializer_list<QLatin1String> words, bool blanksAndInlineComments)
{
    const TDeckScript& script = deck.Script();
    if (script.SourceLineNumbers.Count() != script.Lines.Count())
        return false;
    for (const TStringListD::Item& item : script.Lines) {
        const QString& line = item.text;
        // A cut line is shorter than the line, so any cut changes it.
        if (blanksAndInlineComments
            && (line.isEmpty() || InlineCommentAt(deck, line) >= 0 || !IsTrimmedUnguarded(line)))
            return false;
        if (script.IsCommentLine(line))
            return false;
        // The name is found once and compared with every word.
        const QStringView name = LineNameView(line);
        if (IsAsciiText(name)) {
            if (std::any_of(words.begin(), words.end(), [name](QLatin1String word) {
                    return name.size() == word.size() && StartsWithUpperAscii(name, word);
                }))
                return false;
        } else {
            const QString upper = name.toString().toUpper();
            if (std::any_of(words.begin(), words.end(), [&upper](QLatin1String word) { return upper == word; }))
                return false;
        }
    }
    return true;
}

QString CutInlineComment(const TDeck& deck, const QString& line)
{
    const qsizetype cut = InlineCommentAt(deck, line);
    if (cut >= 0)
        return TrimUnguarded(line.left(cut));
    // A sequence the label pass put at the end of a line keeps its end mark.
    return TrimUnguarded(line);
}
