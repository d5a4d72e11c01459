/*
 * Keeps the state behind loops, card partners and the light build. NextLoopStep advances the
 * innermost entry of ForStack and answers with a line index, while FindMatchingNext searches the
 * script text without using that stack. PairRanges resolves range texts and leaves the pairing to
 * PairRangeItems; RecordFlipPairs fills FlipPairs, which FlipPartner later searches.
 * UpdateLightBuild compares the script with the remembered lines before it replaces them.
 */
#include "deck/DeckLoops.h"

#include "deck/TDeck.h"
#include "deck/TDeckView.h"
#include "shell/TDMBase.h"
#include "toolkit/NumberRead.h"
#include "toolkit/ScriptCompare.h"

#include "toolkit/CardRange.h"
#include "toolkit/ValueClasses.h"

#include <QHash>

#include <limits>

namespace {

// Pads the list with empty fillers until position exists; a second call for the same position
// replaces both the card and its partner.
void SetFlipEntry(TStringListD& pairs, int position, const QString& card, const QString& partner)
{
    while (pairs.Count() <= position)
        pairs.AddObject(QString(), TObjString());
    pairs.Put(position, card);
    pairs.SetObject(position, TObjString(partner));
}

} // namespace

void TDeckLoops::RecordFlipPairs(const std::vector<int>& copyTable, const QString& fronts, const QString& backs)
{
    const QStringList f = ExpandRange(fronts, false);
    const QStringList k = ExpandRange(backs, false);
    // An empty side leaves nothing to pair and would make the modulo below divide by zero.
    if (f.isEmpty() || k.isEmpty())
        return;
    // Of equal cards in a list the last one wins, as a later match overwrites.
    QHash<QString, int> lastFront;
    QHash<QString, int> lastBack;
    for (int j = 0; j < f.size(); ++j)
        lastFront.insert(f[j], j);
    for (int j = 0; j < k.size(); ++j)
        lastBack.insert(k[j], j);
    for (size_t p = 0; p < copyTable.size(); ++p) {
        if (copyTable[p] == 0)
            continue;
        const QString card = QString::number(copyTable[p]);
        // With fronts 1,2,3 and backs 4,5, card 3 has index 2 and gets k[2 % 2], which is 4. A
        // card in both lists keeps the partner from the back lookup, which runs second.
        if (const auto front = lastFront.constFind(card); front != lastFront.constEnd())
            SetFlipEntry(FlipPairs, int(p), card, k[*front % k.size()]);
        if (const auto back = lastBack.constFind(card); back != lastBack.constEnd())
            SetFlipEntry(FlipPairs, int(p), card, f[*back % f.size()]);
    }
}

// Goes from position to partner card and back to a position: with card 5 first (partner 9) and
// card 9 second, FlipPartner(1) reads 9, finds it at index 1 and returns 2. Of several copies of
// the partner the first is taken.
int TDeckLoops::FlipPartner(int card) const
{
    if (card < 1 || FlipPairs.Count() < card)
        return 0;
    const TObjString* entry = FlipPairs.ObjectAs<TObjString>(card - 1);
    if (!entry || entry->Value.isEmpty())
        return 0;
    for (int i = 0; i < FlipPairs.Count(); ++i) {
        if (FlipPairs[i] == entry->Value)
            return i + 1;
    }
    return 0;
}

std::pair<QString, QString> PairRangeItems(const QStringList& rangesA, const QStringList& rangesB,
                                           const QStringList& copies)
{
    QStringList left;
    QStringList right;
    if (rangesB.isEmpty())
        return {};
    for (int i = 0; i < rangesA.size(); ++i) {
        const QStringList a = ExpandRange(rangesA[i], false);
        const QStringList b = ExpandRange(rangesB[i % rangesB.size()], false);
        if (a.isEmpty() || b.isEmpty())
            continue; // no pairs for this item
        // A count of 0 or less adds no pairs, because the inner loop then does not run.
        int times = 1;
        if (!copies.isEmpty() && !TryStrToInt(copies[i % copies.size()], times))
            times = 1;
        // The longer side sets the count; the shorter one cycles.
        const QStringList& longer = b.size() < a.size() ? a : b;
        // For a = 1,2,3 and b = 4,5 with times 1 the pairs are 1-4, 2-5 and 3-4.
        for (int j = 0; j < longer.size(); ++j) {
            for (int k = 0; k < times; ++k) {
                if (left.size() >= kMaxExpandedCards)
                    return {JoinWithCommas(left), JoinWithCommas(right)};
                left.append(a[j % a.size()]);
                right.append(b[j % b.size()]);
            }
        }
    }
    return {JoinWithCommas(left), JoinWithCommas(right)};
}

// ---- The deck's loops and change detection ----

namespace {

// A line's directive: the upper-cased text before its first "=", trimmed.
QString LineName(const QString& line)
{
    const QString upper = line.toUpper();
    const qsizetype eq = upper.indexOf(QLatin1Char('='));
    return (eq >= 0 ? upper.left(eq) : upper).trimmed();
}

} // namespace

// Returns the FOR line's index to repeat the loop, or the given line when the loop has ended, none
// is open or its entry cannot be read. An unreadable entry stays on the stack and changes no
// counter.
int TCardRun::NextLoopStep(int line)
{
    if (ForStack.isEmpty())
        return line;
    const QStringList parts = ForStack.last().split(QLatin1Char('|'));
    int limit = 0;
    int step = 0;
    int forLine = 0;
    if (parts.size() != 4 || parts[0].isEmpty() || !TryStrToInt(parts[1], limit) || !TryStrToInt(parts[2], step)
        || !TryStrToInt(parts[3], forLine))
        return line;
    const QChar letter = parts[0][0].toUpper();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('J'))
        return line;
    int& value = Counters.IntCounters[size_t(letter.unicode() - u'A')].Value;
    // The end test uses this unclamped sum: with limit 2147483647 and step 1 it reaches 2147483648
    // and ends the loop, where the clamped counter would stay equal to the limit and repeat.
    const qint64 next = qint64(value) + step;
    value = int(qBound(qint64(std::numeric_limits<int>::min()), next, qint64(std::numeric_limits<int>::max())));
    int result = line;
    // For the entry A|10|1|5 with A at 10 the sum 11 passes the limit, so the loop closes and A
    // stays at 11.
    const bool done = step >= 0 ? next > limit : next < limit;
    if (done)
        ForStack.removeLast();
    else
        result = forLine;
    ++LoopCount;
    return result;
}

// Nested FOR lines raise depth and their NEXT lowers it, so the NEXT met at depth 0 is the match.
// Returns the given line when there is none.
int TDeckScript::FindMatchingNext(int line) const
{
    int depth = 0;
    for (int i = qMax(line + 1, 0); i < Lines.Count(); ++i) {
        const QString& text = Lines[i];
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        const QString name = (eq >= 0 ? text.left(eq) : text).trimmed();
        if (name == QLatin1String("FOR")) {
            ++depth;
        } else if (name == QLatin1String("NEXT")) {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return line;
}

std::pair<QString, QString> TCardRun::PairRanges(const QString& rangesA, const QString& rangesB, const QString& copies)
{
    const auto resolved = [this](const QString& ranges) {
        QStringList items = ranges.split(QLatin1Char('|'));
        for (QString& item : items)
            item = ResolveRange(item);
        return items;
    };
    return PairRangeItems(resolved(rangesA), resolved(rangesB), copies.split(QLatin1Char('|')));
}

void TDeckScript::RememberScript()
{
    const QStringList lines = Lines.ToStringList();
    if (lines != PreviousLines)
        PreviousLines = lines;
}

bool TCardRun::ChangesAreDeckCommandsOnly() const
{
    if (Script().PreviousLines.isEmpty())
        return false;
    QStringList reports;
    CompareScripts(Script().PreviousLines, Script().Lines.ToStringList(), reports, true, false);
    QStringList names;
    for (const QString& report : reports) {
        // code|line(s)|number: the code before the first "|" and the number
        // after the last, so that lines holding "|" themselves stay whole.
        const qsizetype first = report.indexOf(QLatin1Char('|'));
        const qsizetype last = report.lastIndexOf(QLatin1Char('|'));
        if (report.isEmpty())
            continue;
        const QString code = first < 0 ? report : report.left(first);
        if (code != QLatin1String("MOD") && code != QLatin1String("REM") && code != QLatin1String("ADD"))
            return false;
        if (first < 0 || last <= first)
            continue;
        const QString middle = report.mid(first + 1, last - first - 1);
        if (code != QLatin1String("MOD")) {
            names.append(LineName(middle));
            continue;
        }
        // MOD|old|new|old line number: the old line is known by its number.
        int number = 0;
        QString oldLine;
        if (TryStrToInt(report.mid(last + 1), number) && number >= 1 && number <= Script().PreviousLines.size())
            oldLine = Script().PreviousLines[number - 1];
        // With the old line A=1|2, the text A=1|2|A=1|3 splits after the whole old line and leaves
        // A=1|3; cutting at the first bar would leave 2|A=1|3.
        if (!oldLine.isNull() && middle.startsWith(oldLine + QLatin1Char('|'))) {
            names.append(LineName(oldLine));
            names.append(LineName(middle.mid(oldLine.size() + 1)));
        } else {
            const qsizetype bar = middle.indexOf(QLatin1Char('|'));
            if (bar < 0)
                continue;
            names.append(LineName(middle.left(bar)));
            names.append(LineName(middle.mid(bar + 1)));
        }
    }
    // A modified line gives both its old and its new name, so both must be deck commands. With no
    // names collected the answer is true.
    for (const QString& name : names) {
        if (!Settings().IsDeckCommand(name))
            return false;
    }
    return true;
}

void TDeck::UpdateLightBuild()
{
    if (!Settings().Main.LightBuild) {
        EditScript({}).LightBuild = false;
        return;
    }
    // The comparison has to come before RememberScript, or the script would be compared with
    // itself.
    EditScript({}).LightBuild = Run.ChangesAreDeckCommandsOnly();
    EditScript({}).RememberScript();
}

