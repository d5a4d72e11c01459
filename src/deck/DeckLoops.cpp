#include "deck/DeckLoops.h"

#include "toolkit/CardRange.h"
#include "toolkit/ValueClasses.h"

#include <QHash>

namespace {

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
        if (const auto front = lastFront.constFind(card); front != lastFront.constEnd())
            SetFlipEntry(FlipPairs, int(p), card, k[*front % k.size()]);
        if (const auto back = lastBack.constFind(card); back != lastBack.constEnd())
            SetFlipEntry(FlipPairs, int(p), card, f[*back % f.size()]);
    }
}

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
