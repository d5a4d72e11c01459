#include "table/TTableModel.h"

#include "deck/TDeckScript.h"
#include "toolkit/CardRange.h"
#include "toolkit/TRandom.h"

#include <algorithm>

namespace {

// Cards one pile holds at the most: far beyond any deck a table shows.
constexpr int kMaxPileCards = 100000;

// The cards of a deck entry's range, in its order; every card of the
// script for an empty range. Entries that are no card number are left out.
std::vector<int> RangeCards(const QString& range, int cardCount)
{
    std::vector<int> cards;
    if (range.trimmed().isEmpty()) {
        for (int card = 1; card <= std::min(cardCount, kMaxPileCards); ++card)
            cards.push_back(card);
        return cards;
    }
    if (RangeCount(range) > kMaxPileCards)
        return cards;
    for (const QString& item : ExpandRange(range, false)) {
        bool ok = false;
        const int card = item.toInt(&ok);
        if (ok)
            cards.push_back(card);
    }
    return cards;
}

// Each card taken at a random place of those left (Fisher-Yates from the
// front), so that a seed gives the same order.
void ShuffleCards(std::vector<int>& cards, TRandom& random)
{
    for (size_t i = 0; i + 1 < cards.size(); ++i) {
        const size_t pick = i + size_t(random.Below(int(cards.size() - i)));
        std::swap(cards[i], cards[pick]);
    }
}

} // namespace

void TTableModel::ClearEntries()
{
    m_entries.Decks.clear();
    m_entries.Tokens.clear();
    m_entries.Draws.clear();
    m_entries.Settings.clear();
}

void TTableModel::TakeEntries(const TDeckTableEntries& entries, int cardCount)
{
    m_entries = entries;
    m_cardCount = cardCount;
    for (const TTableSetting& setting : entries.Settings) {
        if (setting.CardsPerDoubleClick)
            m_options.CardsPerDoubleClick = *setting.CardsPerDoubleClick;
        if (!setting.Options)
            continue;
        const int cards = m_options.CardsPerDoubleClick;
        const quint8 position = m_options.DrawPosition;
        m_options = *setting.Options;
        m_options.CardsPerDoubleClick = cards;
        if (m_options.DrawPosition == kDrawPositionKept)
            m_options.DrawPosition = position;
    }
}

void TTableModel::TakeEntries()
{
    if (m_script)
        TakeEntries(m_script->Table, m_script->CardCount);
}

void TTableModel::Reset(TRandom& random)
{
    m_piles.clear();
    m_cards.clear();
    m_tokens.clear();
    if (m_entries.Decks.empty() && m_cardCount >= 1) {
        MakePile(TTableDeckEntry(), -1, random);
    }
    for (int index = 0; index < int(m_entries.Decks.size()); ++index)
        MakePile(m_entries.Decks[size_t(index)], index, random);
    for (int index = 0; index < int(m_entries.Tokens.size()); ++index) {
        // A token whose number is below 1 lays none.
        for (int k = 0; k < m_entries.Tokens[size_t(index)].Number; ++k)
            m_tokens.push_back(TTableToken{index, std::nullopt, 0, 1});
    }
    for (const TTableDrawEntry& draw : m_entries.Draws)
        RunDraw(draw);
}

void TTableModel::MakePile(const TTableDeckEntry& entry, int index, TRandom& random)
{
    TTablePile pile;
    pile.Name = entry.Name;
    pile.Entry = index;
    pile.FaceUp = entry.FaceUp;
    pile.Cards = RangeCards(entry.Range, m_cardCount);
    if (entry.Shuffled)
        ShuffleCards(pile.Cards, random);
    m_piles.push_back(std::move(pile));
}

void TTableModel::RunDraw(const TTableDrawEntry& draw)
{
    // A draw that names no pile on the table draws nothing.
    const int from = PileNamed(draw.DeckName);
    if (from < 0 || draw.Number <= 0)
        return;
    if (draw.NewDeckName.isEmpty()) {
        DrawCards(from, draw.Number, draw.FaceUp);
        return;
    }
    // A new pile, face down and in the order drawn.
    TTablePile pile;
    pile.Name = draw.NewDeckName;
    pile.Cards = TakeTop(from, draw.Number);
    m_piles.push_back(std::move(pile));
}

int TTableModel::PileNamed(const QString& name) const
{
    for (int index = 0; index < int(m_piles.size()); ++index) {
        if (m_piles[size_t(index)].Name.compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

std::vector<int> TTableModel::TakeTop(int pile, int count)
{
    if (pile < 0 || pile >= int(m_piles.size()) || count <= 0)
        return {};
    std::vector<int>& cards = m_piles[size_t(pile)].Cards;
    const size_t taken = std::min(size_t(count), cards.size());
    std::vector<int> drawn(cards.begin(), cards.begin() + qsizetype(taken));
    cards.erase(cards.begin(), cards.begin() + qsizetype(taken));
    return drawn;
}

std::vector<int> TTableModel::DrawCards(int pile, int count, bool faceUp)
{
    const std::vector<int> drawn = TakeTop(pile, count);
    for (int card : drawn)
        m_cards.push_back(TTableCard{card, pile, faceUp, 0});
    return drawn;
}

void TTableModel::Shuffle(int pile, TRandom& random)
{
    if (pile >= 0 && pile < int(m_piles.size()))
        ShuffleCards(m_piles[size_t(pile)].Cards, random);
}

void TTableModel::MoveToken(int token, const QPointF& place)
{
    if (token >= 0 && token < int(m_tokens.size()))
        m_tokens[size_t(token)].Place = place;
}

void TTableModel::StepTokenRotation(int token)
{
    if (token < 0 || token >= int(m_tokens.size()))
        return;
    TTableToken& placed = m_tokens[size_t(token)];
    const bool sixty = m_entries.Tokens[size_t(placed.Entry)].SixtyDegreeSteps;
    placed.Rotation = (placed.Rotation + 1) % (sixty ? 6 : 4);
}
