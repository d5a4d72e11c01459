/*
 * Turns a script's deck entries into "|"-separated texts: names, ranges, backs and the offsets
 * that lead from a card number to its place on an image sheet. The plain lists go through
 * JoinDecks, which gives every entry an item, even an empty one. The offset texts are built entry
 * by entry with FirstCard and AppendOffset, because an entry without a usable first card adds
 * nothing.
 */
#include "table/DeckEntryTexts.h"

#include "toolkit/CardRange.h"
#include "toolkit/NumberRead.h"

#include <QStringList>

#include <optional>

namespace {

template <class Field>
QString JoinDecks(const std::vector<TTableDeckEntry>& decks, Field field)
{
    QStringList items;
    for (const TTableDeckEntry& deck : decks)
        items.append(field(deck));
    return items.join(QLatin1Char('|'));
}

// The first card of a range, its items in the order written.
std::optional<int> FirstCard(const QString& range)
{
    // Only entry 0 of the range is asked for, so a long range need not be expanded whole.
    const QString first = ExpandRangeEntry(range, false, 0);
    int card = 0;
    if (first.isEmpty() || !TryStrToInt(first, card))
        return std::nullopt;
    return card;
}

// Appends a number, with "|" before every one but the first entry's.
void AppendOffset(QString& text, int entry, int offset)
{
    if (entry > 0)
        text += QLatin1Char('|');
    text += QString::number(offset);
}

} // namespace

QString DeckNamesText(const std::vector<TTableDeckEntry>& decks)
{
    return JoinDecks(decks, [](const TTableDeckEntry& deck) { return deck.Name; });
}

QString DeckRangesText(const std::vector<TTableDeckEntry>& decks)
{
    return JoinDecks(decks, [](const TTableDeckEntry& deck) { return deck.Range; });
}

QString DeckBacksText(const std::vector<TTableDeckEntry>& decks)
{
    return JoinDecks(decks, [](const TTableDeckEntry& deck) {
        return deck.BackRange.isEmpty() ? QString::number(deck.BackCard) : deck.BackRange;
    });
}

QString DeckFrontOffsets(const std::vector<TTableDeckEntry>& decks)
{
    QString text;
    for (int i = 0; i < int(decks.size()); ++i) {
        // The offset brings the first card to index 1: a range starting at card 10 gives -9, and
        // 10 - 9 = 1.
        if (const std::optional<int> first = FirstCard(decks[size_t(i)].Range))
            AppendOffset(text, i, 1 - *first);
    }
    return text;
}

QString DeckBackOffsets(const std::vector<TTableDeckEntry>& decks,
                        const std::function<QString(const QString& name)>& displayRange)
{
    QString text;
    // Calling an empty std::function would throw.
    if (!displayRange)
        return text;
    for (int i = 0; i < int(decks.size()); ++i) {
        const TTableDeckEntry& deck = decks[size_t(i)];
        const std::optional<int> back = deck.BackRange.isEmpty() ? std::optional<int>(deck.BackCard)
                                                                 : FirstCard(deck.BackRange);
        const QString sheet = displayRange(deck.Name);
        // The count is checked before the sheet is expanded, so a huge range never becomes a list.
        if (!back || sheet.isEmpty() || RangeCount(sheet) > 100000)
            continue;
        // place counts from 0, hence the + 1 below: on a sheet of cards 5, 6, 7, back 6 is at
        // place 1 and gets 1 - 6 + 1 = -4, so 6 - 4 = 2, the second image.
        const qsizetype place = ExpandRange(sheet, false).indexOf(QString::number(*back));
        if (place >= 0)
            AppendOffset(text, i, int(place) - *back + 1);
    }
    return text;
}
