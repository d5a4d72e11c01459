#include "engine/TWorkLine.h"

#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "toolkit/Catalogue.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <algorithm>

namespace {

// A text the build passes on unchanged for every card: no braces, escape
// codes, label guillemets, segment marks or hidden blanks.
bool SameForEveryCard(const QString& text)
{
    for (QChar c : text) {
        switch (c.unicode()) {
        case '{': case '}': case '\\': case 0x00AB: case 0x00BB: case 1: case 2: case 7:
        case 0x201C: case 0x201D:
            return false;
        default:
            break;
        }
    }
    return true;
}

// The parameters a piece of a comma-joined text gives, the piece holding no
// quote: split alone it gives what it gives within the whole text, except
// that a piece of blanks (or nothing) is still one empty parameter there.
QStringList PiecesOf(const QString& piece)
{
    QStringList pieces = SplitDelimited(piece);
    if (pieces.isEmpty())
        pieces.append(QString());
    return pieces;
}

} // namespace

void SemicolonParams(const TWorkLine& line, int position, TStringListD& params)
{
    QStringList values;
    values.reserve(std::max(line.Split.Count() - 1, 0));
    bool quoted = false;
    for (int i = 1; i < line.Split.Count(); ++i) {
        values.append(ReplaceOutsideQuotes(line.Sequences[size_t(i)].At(position), u';', u','));
        quoted = quoted || values.back().contains(u'"');
    }
    params.Clear();
    if (quoted) {
        // A quoted value may reach over the commas after it.
        params.SetCommaText(line.Range + QLatin1Char(',') + values.join(QLatin1Char(',')));
        return;
    }
    for (const QString& item : line.RangeParams)
        params.Add(item);
    for (const QString& value : values) {
        // A plain value is one parameter as it stands; blanks or segment
        // marks at its ends, or commas, are left to the split.
        if (!value.contains(u',') && !value.isEmpty() && value.front().unicode() > 32
            && value.back() != kSegmentEnd) {
            params.Add(value);
            continue;
        }
        for (const QString& item : PiecesOf(value))
            params.Add(item);
    }
}

TWorkLine PrepareWorkLine(TDeck& deck, const QString& text)
{
    TWorkLine line;
    if (text.trimmed().isEmpty() || deck.Script().IsCommentLine(text))
        return line;
    line.Skip = false;
    const TLineParts parts = SplitLineParts(text);
    line.Name = parts.Name;
    line.Params = parts.Value;
    line.Id = CommandId(line.Name);
    const bool guarded = line.Name.contains(u'[') || line.Name.contains(u']') || line.Name.contains(u'<')
        || line.Name.contains(u'>');
    line.HasFunction = !guarded && deck.Script().ContainsFunction(line.Params, true);
    line.HasSemicolon = HasUnquotedSemicolon(line.Params);
    line.HasFrameName = text.contains(deck.Script().SpecialFrameName);
    line.FrameMarker = deck.Run.FrameExpansion.MarkerIn(text);
    line.HasLabelRange = text.contains(QStringLiteral("LABELRANGE("), Qt::CaseInsensitive);
    line.NumbersFromOne = CountOccurrences(QStringLiteral(" 000 "), text) == 2;
    const bool sameText = !line.HasFunction && !line.HasFrameName && line.FrameMarker.isEmpty();
    line.SplitReady = sameText && !line.HasSemicolon;
    line.SemicolonReady = sameText && line.HasSemicolon;
    if (line.SplitReady || line.SemicolonReady) {
        line.Split.SetCommaText(line.Params);
        line.Sequences.reserve(size_t(line.Split.Count()));
        for (int i = 0; i < line.Split.Count(); ++i)
            line.Sequences.emplace_back(line.Split[i]);
        line.Range = line.Split.IsEmpty() ? QString() : line.Split[0];
        line.RangeNeedsResolving = !SameForEveryCard(line.Range);
    }
    if (line.SemicolonReady) {
        line.RangeParams = PiecesOf(line.Range);
        // A quote in the range item would join it with the values after it.
        line.SemicolonReady = !line.Range.contains(u'"');
    }
    if ((line.Id == Cmd::IF || line.Id == Cmd::ELSEIF) && !line.HasFunction && !line.HasFrameName
        && line.FrameMarker.isEmpty())
        line.Condition = TConditionProgram::Compile(line.Params);
    return line;
}

std::vector<TWorkLine> PrepareWorkLines(TDeck& deck)
{
    std::vector<TWorkLine> lines;
    lines.reserve(size_t(deck.Script().Lines.Count()));
    for (int i = 0; i < deck.Script().Lines.Count(); ++i)
        lines.push_back(PrepareWorkLine(deck, deck.Script().Lines[i]));
    return lines;
}
