#include "engine/ParallelCards.h"

#include "deck/TDeck.h"
#include "engine/TWorkLine.h"
#include "shell/TDMBase.h"
#include "toolkit/CardRange.h"
#include "toolkit/CopyPlans.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveInfo.h"
#include "toolkit/Sequence.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

// How a directive's lines stand between cards.
enum class TCarry {
    Nothing,  // draws, or sets what every card starts without
    Setting,  // sets what later cards find (fonts, tags, pictures) anew each card
    Refused,  // carries something else, or is not known to carry nothing
};

// Draws on the card alone (or writes it, SAVE), for the cards of its range.
bool DrawsOnTheCard(int id)
{
    switch (id) {
    case Cmd::BACKGROUND: case Cmd::BEZIER: case Cmd::BEZIERS: case Cmd::CIRCLE: case Cmd::ELLIPSE: case Cmd::FILL:
    case Cmd::GRID: case Cmd::HEXGRID: case Cmd::HTMLTEXT: case Cmd::ICONS: case Cmd::IMAGE: case Cmd::LINE:
    case Cmd::LINERECT: case Cmd::MANDALA: case Cmd::PATTERN: case Cmd::PIE: case Cmd::POLY: case Cmd::POLYGON:
    case Cmd::QRCODE: case Cmd::RECTANGLE: case Cmd::RHOMBUS: case Cmd::ROUNDRECT: case Cmd::RTFTEXT: case Cmd::SAVE:
    case Cmd::STAR: case Cmd::SYMBOL: case Cmd::TEXT: case Cmd::TRACK: case Cmd::TRACKRECT: case Cmd::TRIANGLE:
    case Cmd::VORONOI:
        return true;
    default:
        return false;
    }
}

TCarry CarryOf(int id)
{
    if (DrawsOnTheCard(id))
        return TCarry::Nothing;
    switch (id) {
    // Settings every card starts from anew.
    case Cmd::BASERANGE: case Cmd::BRUSH: case Cmd::CHROMAKEY: case Cmd::CMYK: case Cmd::COLOR: case Cmd::CORRECTION:
    case Cmd::DEPTH: case Cmd::EDGE: case Cmd::FLAGS: case Cmd::GRADIENTS: case Cmd::HTMLFONTSTEP: case Cmd::ICON:
    case Cmd::ICONCASE: case Cmd::IMAGEFILTER: case Cmd::ORIGIN: case Cmd::PNGCOMP: case Cmd::STORE:
    case Cmd::TRANSFORM:
    // The blocks choose per card; the copies are made after the cards.
    case Cmd::IF: case Cmd::ELSE: case Cmd::ELSEIF: case Cmd::ENDIF: case Cmd::SELECT: case Cmd::CASE:
    case Cmd::CASEELSE: case Cmd::ENDSELECT: case Cmd::COPYCARD: case Cmd::DUPLEX: case Cmd::FOLD:
        return TCarry::Nothing;
    case Cmd::FONT: case Cmd::FONTRANGE: case Cmd::TEXTFONT: case Cmd::HTMLFONT: case Cmd::HTMLBORDER:
    case Cmd::HTMLMARGINS: case Cmd::HTMLIMAGE: case Cmd::HTMLKEY:
        return TCarry::Setting;
    default:
        return DirectiveInfo(id).Kind == TBuildKind::None ? TCarry::Nothing : TCarry::Refused;
    }
}

bool ChoosesOrRepeats(int id)
{
    switch (id) {
    case Cmd::IF: case Cmd::ELSE: case Cmd::ELSEIF: case Cmd::ENDIF: case Cmd::SELECT: case Cmd::CASE:
    case Cmd::CASEELSE: case Cmd::ENDSELECT: case Cmd::FOR: case Cmd::NEXT:
        return true;
    default:
        return false;
    }
}

bool OpensBlock(int id)
{
    return id == Cmd::IF || id == Cmd::SELECT;
}

bool ClosesBlock(int id)
{
    return id == Cmd::ENDIF || id == Cmd::ENDSELECT;
}

// The item of a prepared line; empty beyond its items.
QString Item(const TWorkLine& line, int n)
{
    return n < line.Split.Count() ? line.Split[n] : QString();
}

// A name every card gives alike: no sequence, braces or inline function.
bool SameName(const QString& text)
{
    return !text.contains(QLatin1Char('|')) && !text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char(';'));
}

// Whether a range item covers every card of the deck.
bool CoversEveryCard(const TWorkLine& line, int cards)
{
    if (line.RangeNeedsResolving)
        return false;
    for (int card = 1; card <= cards; ++card)
        if (!CardInRange(line.Range, card, cards))
            return false;
    return true;
}

// The setting line's way of carrying from card to card: empty when the
// cards set the same things each time, else why not. HTMLIMAGE and HTMLKEY
// may run for some cards only, each key set by one line.
QString SettingReason(const TWorkLine& line, int cards, bool inBlock, QStringList& keys)
{
    if (inBlock)
        return QStringLiteral("sets what later cards find inside a condition");
    switch (line.Id) {
    case Cmd::FONT:
        return QString();
    case Cmd::HTMLFONT: case Cmd::HTMLBORDER: case Cmd::HTMLMARGINS:
        return SameName(Item(line, 0)) ? QString() : QStringLiteral("names its tag differently from card to card");
    case Cmd::HTMLIMAGE: case Cmd::HTMLKEY: {
        const QString key = Item(line, 1).trimmed();
        if (line.RangeNeedsResolving || !SameName(key))
            return QStringLiteral("names its key differently from card to card");
        const QString named = QString::number(line.Id) + QLatin1Char(' ') + key.toUpper();
        if (keys.contains(named))
            return QStringLiteral("sets a key another line sets too");
        keys << named;
        return QString();
    }
    default:
        // FONTRANGE and TEXTFONT set the one font FONT sets too.
        return CoversEveryCard(line, cards) ? QString()
                                            : QStringLiteral("sets what later cards find for some cards only");
    }
}

// By card: the last card up to it the line runs for; empty when that is
// every card.
std::vector<int> LastRuns(const TWorkLine& line, int cards)
{
    if ((line.Id != Cmd::HTMLIMAGE && line.Id != Cmd::HTMLKEY) || CoversEveryCard(line, cards))
        return {};
    std::vector<int> last(size_t(cards) + 1, 0);
    for (int card = 1; card <= cards; ++card)
        last[size_t(card)] = CardInRange(line.Range, card, cards) ? card : last[size_t(card) - 1];
    return last;
}

// Whether a colour in the text takes the colour parsed last (the letters L
// and I in place of hex digits), which the card before may have parsed.
bool UsesLastColour(const QString& text)
{
    for (qsizetype at = text.indexOf(QLatin1Char('#')); at >= 0; at = text.indexOf(QLatin1Char('#'), at + 1)) {
        for (qsizetype i = at + 1; i <= at + 6 && i < text.size(); ++i) {
            const QChar c = text[i].toUpper();
            if (c == QLatin1Char('L') || c == QLatin1Char('I'))
                return true;
        }
    }
    return false;
}

// The cards in the order they are dealt: those whose HTML texts are the
// same (by the lines' prepared values) together, the texts in the order of
// their first card; without such lines, or when the cards may not be drawn
// apart, the cards in order.
std::vector<int> CardsInDealOrder(const std::vector<TWorkLine>& lines, int lastLine, int cards, bool apart)
{
    std::vector<int> order(size_t(qMax(cards, 0)));
    for (int card = 1; card <= cards; ++card)
        order[size_t(card - 1)] = card;
    std::vector<const TWorkLine*> texts;
    for (int index = 0; apart && index <= lastLine && index < int(lines.size()); ++index) {
        const TWorkLine& line = lines[size_t(index)];
        if (!line.Skip && line.Id == Cmd::HTMLTEXT && line.SplitReady && line.Sequences.size() > 1
            && line.Sequences[1].Sequence())
            texts.push_back(&line);
    }
    if (texts.empty())
        return order;
    std::map<QString, size_t> groupOf;
    std::vector<std::vector<int>> groups;
    for (const int card : order) {
        QString key;
        for (const TWorkLine* line : texts) {
            const QString range = line->RangeNeedsResolving ? QString() : line->Range;
            key += line->Sequences[1].At(SequencePosition(range, card, false)) + QChar(0x1F);
        }
        const auto [at, added] = groupOf.emplace(key, groups.size());
        if (added)
            groups.emplace_back();
        groups[at->second].push_back(card);
    }
    order.clear();
    for (const std::vector<int>& group : groups)
        order.insert(order.end(), group.begin(), group.end());
    return order;
}

// The cards in that order cut into at most parts slices with about as many
// drawn cards each (as SplitRangeByDrawnCards cuts 1..cards), each written
// as a compact range.
QStringList DealSlices(const std::vector<int>& order, const std::vector<bool>& drawn, int parts)
{
    const qint64 count = std::count(drawn.begin(), drawn.end(), true);
    if (count == 0 || parts < 1)
        return SplitRangeByDrawnCards(drawn, parts);
    const qint64 slices = qMin<qint64>(parts, count);
    QStringList out;
    QStringList slice;
    qint64 seen = 0;
    for (size_t at = 0; at < order.size() && out.size() < slices; ++at) {
        const int card = order[at];
        if (drawn[size_t(card - 1)])
            ++seen;
        slice << QString::number(card);
        // The slice ends at its share of the drawn cards; the last one at the end.
        const qint64 share = count * (out.size() + 1) / slices;
        if ((out.size() + 1 < slices && seen == share) || at + 1 == order.size()) {
            out.append(CompactRange(JoinWithCommas(slice)));
            slice.clear();
        }
    }
    return out;
}

} // namespace

TParallelPlan PlanParallelCards(const TDeck& deck, const std::vector<TWorkLine>& lines, int lastLine,
                                const TDMBase& settings, bool dealtRange)
{
    TParallelPlan plan;
    const TDeckScript& script = deck.Script();
    const int cards = script.CardCount;
    const auto refuse = [&plan](const QString& why) {
        plan.Reason = why;
        plan.Settings.clear();
        return plan;
    };
    if (!script.Batches.empty())
        return refuse(QStringLiteral("BATCH runs its programs card after card"));
    if (!script.CanvasRange.isEmpty() || !script.CanvasWorkRange.isEmpty())
        return refuse(QStringLiteral("the cards are drawn from the canvas"));
    if (deck.Window.StoreLoaded)
        return refuse(QStringLiteral("the cards are drawn over a loaded store"));
    if ((!script.RenderRange.isEmpty() && !dealtRange) || script.RenderEntries.Count() > 0)
        return refuse(QStringLiteral("RENDER leaves cards out"));
    if (script.LightBuild || settings.Main.LightBuild)
        return refuse(QStringLiteral("a light build draws no card"));
    if (settings.Main.StoreAdjust)
        return refuse(QStringLiteral("the setting store_adjust starts a fitted text from the card before"));
    if (script.CardRowCount() == cards
        && std::any_of(script.CardRows.begin(), script.CardRows.end(),
                       [](const QString& row) { return row != QLatin1String("-1"); }))
        return refuse(QStringLiteral("cards are copies of other cards' rows"));

    int depth = 0;
    QStringList keys;
    for (int index = 0; index <= lastLine && index < int(lines.size()); ++index) {
        const TWorkLine& line = lines[size_t(index)];
        if (line.Skip)
            continue;
        const QString where = QStringLiteral("line ") + script.GetSourceLineNumber(index) + QStringLiteral(" (")
            + line.Name.toUpper() + QStringLiteral(") ");
        if (line.HasFunction)
            return refuse(where + QStringLiteral("calls inline functions"));
        if (UsesLastColour(line.Params))
            return refuse(where + QStringLiteral("takes a colour from the colour parsed before"));
        if (OpensBlock(line.Id))
            ++depth;
        else if (ClosesBlock(line.Id))
            depth = std::max(0, depth - 1);
        const TCarry carry = CarryOf(line.Id);
        if (carry == TCarry::Refused)
            return refuse(where + QStringLiteral("carries its work from card to card"));
        if (!line.SplitReady && (carry == TCarry::Setting || line.Id == Cmd::SAVE || line.Id == Cmd::HTMLTEXT
                                 || line.Id == Cmd::FLAGS))
            return refuse(where + QStringLiteral("is worked out anew for every card"));
        if (carry == TCarry::Setting) {
            const QString why = SettingReason(line, cards, depth > 0, keys);
            if (!why.isEmpty())
                return refuse(where + why);
            plan.Settings.push_back({index, LastRuns(line, cards)});
        }
        if (line.Id == Cmd::HTMLTEXT && Item(line, 8).contains(QLatin1Char('S'), Qt::CaseInsensitive))
            return refuse(where + QStringLiteral("starts each card's fitting from the card before (flag S)"));
        if (line.Id == Cmd::FLAGS && line.Params.contains(QStringLiteral("HTMLTEXT"), Qt::CaseInsensitive))
            return refuse(where + QStringLiteral("sets the flags of HTMLTEXT"));
        // A file name without the card's number may be one file for several cards.
        if (line.Id == Cmd::SAVE) {
            const QString name = Item(line, 1);
            if (!name.contains(QLatin1Char('{')) || !name.contains(script.SpecialCardNumber))
                return refuse(where + QStringLiteral("may write one file for several cards"));
        }
    }
    return plan;
}

std::vector<bool> PlanUndrawnCopies(const TDeck& deck, const std::vector<TWorkLine>& lines, int lastLine,
                                    const std::vector<qint32>& copyMap, bool copyPassNeeded, int firstSource,
                                    int lastSource)
{
    const TDeckScript& script = deck.Script();
    if (!script.Batches.empty() || !script.CanvasRange.isEmpty() || deck.Window.StoreLoaded)
        return {};
    std::vector<bool> undrawn(copyMap.size(), false);
    const std::vector<qint32> sources = ResolveCopySources(copyMap);
    bool any = false;
    for (size_t k = 0; k < copyMap.size(); ++k) {
        const qint32 source = sources[k];
        undrawn[k] = copyMap[k] != 0 && source >= qMax(firstSource, 1) && source <= lastSource
            && size_t(source) <= copyMap.size() && copyMap[size_t(source - 1)] == 0;
        any = any || undrawn[k];
    }
    if (!any)
        return {};
    bool copiesMade = copyPassNeeded;
    for (int index = 0; index <= lastLine && index < int(lines.size()); ++index) {
        const TWorkLine& line = lines[size_t(index)];
        if (line.Skip)
            continue;
        // Lines whose cards are worked out per card, blocks and loops may
        // reach any card.
        if (line.HasFunction || line.HasFrameName || !line.FrameMarker.isEmpty() || line.HasSemicolon
            || CarryOf(line.Id) == TCarry::Refused || ChoosesOrRepeats(line.Id))
            return {};
        if (line.Id == Cmd::COPYCARD || line.Id == Cmd::DUPLEX || line.Id == Cmd::FOLD)
            copiesMade = true;
        if (!DrawsOnTheCard(line.Id))
            continue;
        if (line.RangeNeedsResolving || line.Range.trimmed().isEmpty())
            return {};
        for (size_t k = 0; k < undrawn.size(); ++k)
            if (undrawn[k] && CardInRange(line.Range, int(k) + 1, std::numeric_limits<int>::max()))
                undrawn[k] = false;
    }
    if (!copiesMade)
        return {};
    return undrawn;
}

bool LineMissesCard(const TWorkLine& line, int card)
{
    if (line.Skip)
        return true;
    if (!DrawsOnTheCard(line.Id) || line.HasFunction || line.HasFrameName || !line.FrameMarker.isEmpty()
        || line.HasSemicolon || line.RangeNeedsResolving || line.Range.trimmed().isEmpty())
        return false;
    return !CardInRange(line.Range, card, std::numeric_limits<int>::max());
}

QStringList DealCards(const std::vector<TWorkLine>& lines, int lastLine, const std::vector<bool>& drawn, int parts,
                      bool apart)
{
    return DealSlices(CardsInDealOrder(lines, lastLine, int(drawn.size()), apart), drawn, parts);
}
